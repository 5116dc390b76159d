// Combat on one client without a room: shots, throws, blasts, areas, the
// hit intake of the local player, the chicken. What crosses the relay (who
// reports, what the victim's client accepts) is tested over MatchRig.

#include <gtest/gtest.h>

#include "combat/bullet.h"
#include "combat/obstacle_bomb.h"
#include "foundation/data/records/weapon_data.h"
#include "match/network_view.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "profile/ability_manager.h"
#include "tests/combat/offline_field.h"
#include "world/ai_player.h"
#include "world/zombie.h"

namespace combattest {
namespace {

// Adds walls, zombies and further characters to OfflineField's local player. The harness runs 64
// steps to a second, so step counts in the tests read as times: 20 steps are about 0.3 s.
class CombatField : public OfflineField {
protected:
    static engine::GameObject* Wall(glm::vec3 at, glm::vec3 size) {
        engine::GameObject* o = engine::GameObject::Create("Wall");
        o->transform()->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }
    static Zombie* MakeZombie(glm::vec3 at) {
        engine::GameObject* o = engine::GameObject::Create("Zombie");
        o->SetLayer(engine::LayerMask::kUnit);
        o->transform()->SetPosition(at);
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        auto* z = o->AddComponent<Zombie>();
        z->Initialize(UNIT_TYPE::ZOMBIE);
        return z;
    }
    static const WeaponData* W(const char* name) {
        const WeaponData* w = DataManager::GetWeaponData(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Projectiles in flight.
    static size_t Flying() { return engine::FindObjectsOfType<Bullet>().size(); }
    // Effects of a template shown now (effects are particle puffs).
    static size_t Shown(std::string_view name) {
        // Matches the name of the live object, so tests ask for the instantiated copy, such as
        // FX_Hit(Clone), not the template's own name.
        size_t n = 0;
        for (engine::ParticleSystem* ps : engine::FindObjectsOfType<engine::ParticleSystem>())
            if (ps->gameObject()->name() == name) ++n;
        return n;
    }
    // Another character of the match under a view id (not the local player).
    template <typename T = TestPlayer>
    T* Other(int viewId, glm::vec3 at) {
        static int n = 0;
        const std::string path = "Test/Other" + std::to_string(++n);
        engine::Resources::RegisterTemplate(path, [](engine::GameObject& root) {
            BuildCharacter(root, [](engine::GameObject& o) { return o.AddComponent<T>(); });
        });
        engine::GameObject* o =
            engine::Instantiate(engine::Resources::Load<engine::Template>(path), at);
        // Integer division takes the owner from the view id: 1001 belongs to 1, 2001 to 2, and a
        // bot's 501 to 0. Bind comes before the step, so the first frame already runs under that
        // id.
        relay::NetworkObject object;
        object.viewId = viewId;
        object.owner = viewId / 1000;
        o->GetComponent<NetworkView>()->Bind(object);
        h.Step();
        return o->GetComponent<T>();
    }
    // Steps until no projectile flies, at most `frames`.
    void Land(int frames = 400) {
        // 400 frames are 6.25 s. Running out of frames is not reported here, so a test that relies
        // on the landing has to check Flying or the result itself.
        h.StepUntil([] { return Flying() == 0; }, frames);
    }
};

TEST_F(CombatField, EveryTemplateOfTheWeaponsAndEffectsResolves) {
    std::vector<std::string> missing;
    for (const auto& entry : DataManager::GetWeaponDic()) {
        const WeaponData& w = entry.value;
        // An empty reference means the weapon has no such template and is skipped; a path that
        // resolves to nothing counts as missing.
        for (const TemplateRef* ref :
             {&w._prefab, &w._flash, &w._bullet, &w._trail, &w._damageEffect})
            if (!ref->empty() && !ref->get()) missing.push_back(w._name + ": " + ref->path());
    }
    for (const char* path :
         {Bullet::TEMPLATE, Bullet::HIT_EFFECT, "Prefab/Effect/Block", "Prefab/Effect/Critical",
          "Prefab/Effect/HeadShot", "Prefab/Effect/FX_Dash", "Prefab/Effect/FX_Heart_ZP_Area",
          "Prefab/Effect/FX_Heart_ZP"})
        if (!engine::Resources::Load<engine::Template>(path)) missing.push_back(path);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(CombatField, AShotStopsAtAWallAndSpendsItsCooldown) {
    TestPlayer* p = Spawn();
    Wall({0, 1, 6}, {4, 4, 0.5f});
    const WeaponData* pistol = p->GetWeaponData();
    ASSERT_NE(pistol, nullptr);
    // No step is run before the next three checks, so the bullet is still in flight, the cooldown
    // stands at its full length and the magazine is one short of full.
    p->RpcShot(p->transform()->position(), {0, 0, 1}, 0.0f, 0);
    EXPECT_EQ(Flying(), 1u);
    EXPECT_FLOAT_EQ(p->GetCurrentShotDelay(), p->GetShotDelay());
    EXPECT_EQ(p->GetMountedWeapon()->_ammo, pistol->_bulletNum - 1);
    Land();
    EXPECT_EQ(Flying(), 0u);
    // It struck before its target point: the plain hit effect shows.
    EXPECT_EQ(Shown("FX_Hit(Clone)"), 1u);
}

TEST_F(CombatField, AShotInTheOpenEndsAtItsReachWithoutAHitEffect) {
    TestPlayer* p = Spawn();
    p->RpcShot(p->transform()->position(), {0, 0, 1}, 0.0f, 0);
    Land();
    EXPECT_EQ(Flying(), 0u);
    // The bullet is gone here too, so the effect depends on striking something, not on the
    // projectile ending.
    EXPECT_EQ(Shown("FX_Hit(Clone)"), 0u);
}

TEST_F(CombatField, AFanAndABurst) {
    TestPlayer* p = Spawn();
    const WeaponData* shotgun = DataManager::GetBaseWeaponData(WEAPON_DETAIL::SG);
    ASSERT_NE(shotgun, nullptr);
    ASSERT_GE(shotgun->_count, 2);
    p->PickupWeapon(shotgun, 20);
    // A gap of zero launches the whole fan within the call. With a gap the bullets would come over
    // time and the count below, taken without a step, would be too low.
    ASSERT_EQ(shotgun->_gap, 0.0f);
    p->RpcShot(p->transform()->position(), {0, 0, 1}, 3.0f, 0);
    EXPECT_EQ(Flying(), static_cast<size_t>(shotgun->_count));
    // A fan costs one round, however many bullets it launches.
    EXPECT_EQ(p->GetMainWeapon()->_ammo, 19);
}

TEST_F(CombatField, TheLastRoundOfTheMainWeaponPutsTheHandgunBack) {
    TestPlayer* p = Spawn();
    const WeaponData* rifle = DataManager::GetBaseWeaponData(WEAPON_DETAIL::AR);
    p->PickupWeapon(rifle, 1);
    ASSERT_EQ(p->GetMountWeaponSlot(), Player::MAIN_WEAPON_SLOT);
    p->RpcShot(p->transform()->position(), {0, 0, 1}, 0.0f, 0);
    // A burst with a gap is spread over frames, so it gets 120 steps, just under 2 s, to finish
    // before the slot is checked.
    if (rifle->_gap > 0.0f) h.Step(120);
    EXPECT_EQ(p->GetMainWeaponData(), nullptr);
    EXPECT_EQ(p->GetMountWeaponSlot(), Player::SUB_WEAPON_SLOT);
}

TEST_F(CombatField, AGrenadeHurtsWhatItSeesAndNotWhatIsBehindAWall) {
    TestPlayer* p = Spawn();
    const WeaponData* grenade = W("Grenade");
    // Both zombies stand within 3 of the landing point, 1 and 1.5 away, so distance does not
    // explain the spared one. The hidden capsule reaches to x = -1.1, clear of the wall around x =
    // -0.75.
    Zombie* open = MakeZombie({1, 0, 10});
    Zombie* hidden = MakeZombie({-1.5f, 0, 10});
    Wall({-0.75f, 1, 10}, {0.3f, 4, 4});  // between the blast and the hidden one
    h.Step();
    const float hp = open->GetCurrentHP();
    ASSERT_GT(hp, 0.0f);
    p->RpcGrenade({0, 0, 10}, p->GetID(), grenade->_id, 3.0f);
    EXPECT_TRUE(p->GetShot());  // the controls wait during the wind-up
    // The wind-up has to end between 20 and 40 steps, roughly 0.3 to 0.6 s; changing its length
    // beyond that means moving these checks.
    h.Step(20);
    EXPECT_TRUE(p->GetShot());
    h.Step(20);
    EXPECT_FALSE(p->GetShot());  // thrown: the flag is down whatever the animation does
    Land();
    EXPECT_LT(open->GetCurrentHP(), hp);
    EXPECT_FLOAT_EQ(hidden->GetCurrentHP(), hp);
}

TEST_F(CombatField, AThrowGivenUpStillFreesTheControls) {
    TestPlayer* p = Spawn();
    p->RpcGrenade({0, 0, 10}, p->GetID(), W("Grenade")->_id, 3.0f);
    ASSERT_TRUE(p->GetShot());
    p->gameObject()->SetActive(false);  // the wind-up is lost with the object
    // No step is run after the object is switched off, so the flag must be down at once, not when
    // the lost wind-up would have ended.
    EXPECT_FALSE(p->GetShot());
    // An unknown weapon throws nothing and holds nothing.
    p->gameObject()->SetActive(true);
    p->RpcGrenade({0, 0, 10}, p->GetID(), 999999, 3.0f);
    EXPECT_FALSE(p->GetShot());
}

TEST_F(CombatField, TheAimMarkerStaysWithinTheThrowDistance) {
    TestPlayer* p = Spawn();
    const float reach = p->GetBombDistance();
    p->SetBombAreaPosition({0, 0, reach + 10});
    EXPECT_NEAR(p->GetBombAreaPosition().z, reach, 1e-4f);
    p->SetBombAreaPosition({0, 0, reach / 2});
    EXPECT_NEAR(p->GetBombAreaPosition().z, reach / 2, 1e-4f);
}

TEST_F(CombatField, HoneyHoldsUntilEveryAreaLetsGo) {
    TestPlayer* p = Spawn();
    const WeaponData* honey = W("HoneyBomb");
    // The areas overlap in the middle, with centres at x = 1 and -1 and radius 3. At x = -3.5 the
    // distances are 4.5 and 2.5, so one still holds; at -6 they are 7 and 5, so neither does. A
    // plain flag cleared on leaving the first area would fail the middle check.
    ObstacleBomb* a = ObstacleBomb::Create(honey, 3.0f, {1, 0, 0}, p->GetID());
    ObstacleBomb* b = ObstacleBomb::Create(honey, 3.0f, {-1, 0, 0}, p->GetID());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    h.Step(10);
    EXPECT_TRUE(p->InHoney());
    // Out of one area but still in the other: still slowed.
    p->Warp({-3.5f, 0, 0}, glm::quat(1, 0, 0, 0));
    h.Step(10);
    EXPECT_TRUE(p->InHoney());
    // Out of both.
    p->Warp({-6, 0, 0}, glm::quat(1, 0, 0, 0));
    h.Step(10);
    EXPECT_FALSE(p->InHoney());
    // Standing on raised ground above an area is standing in it.
    p->Warp({1, 3, 0}, glm::quat(1, 0, 0, 0));
    h.Step(10);
    EXPECT_TRUE(p->InHoney());
    // When the areas end the player is let go.
    h.Step(static_cast<int>((honey->_time + 1.0f) * 64));
    // The player never walked out, so the release has to come from the areas ending, not from an
    // exit.
    EXPECT_FALSE(p->InHoney());
}

TEST_F(CombatField, FireBurnsEveryTenthOfASecond) {
    const WeaponData* fire = W("FireBomb");
    Spawn({20, 0, 20});  // a zombie takes hits only once the local player is there
    Zombie* z = MakeZombie({0, 0, 0});
    ObstacleBomb::Create(fire, 3.0f, {0, 0, 0}, 0);
    h.Step();
    const float before = z->GetCurrentHP();
    h.Step(64);  // one second
    const float burnt = before - z->GetCurrentHP();
    EXPECT_GT(burnt, 0.0f);
    // A tenth of a second is 6.4 steps, so burns cannot fall exactly on steps and fewer than ten
    // may fit; hence a ceiling rather than an exact sum.
    EXPECT_LE(burnt, fire->_power * 10.0f + 1e-3f);
}

TEST_F(CombatField, TheLocalPlayerTakesHits) {
    struct Case {
        const char* what;
        std::function<void(TestPlayer&)> setup;
        std::function<void(TestPlayer&)> hit;
        float hpLeft;
    };
    const Case cases[] = {
        {"a body hit", [](TestPlayer&) {}, [](TestPlayer& p) { p.Damage(30.0f, false, 5, 2101); },
         70},
        {"protection blocks everything", [](TestPlayer& p) { p.SetInvincibilityTime(2.0f); },
         [](TestPlayer& p) { p.Damage(30.0f, false, 5, 2101); }, 100},
        {"a blast at 1.5 deals its full amount",
         [](TestPlayer&) { AbilityManager::SetLevel(ABILITY::EXPLOSION_DETECT, 4); },
         [](TestPlayer& p) {
             // 1.5 lies inside the inner distance of 2, where nothing falls off, so level 4 of the
             // ability changes nothing.
             p.Damage(50.0f, 10.0f, p.transform()->position() + glm::vec3(1.5f, 0, 0), 5, 2601);
         },
         50},
        {"a blast at 6 of 10 falls off by EXPLOSION_DETECT",
         [](TestPlayer&) { AbilityManager::SetLevel(ABILITY::EXPLOSION_DETECT, 4); },
         [](TestPlayer& p) {
             // Falloff runs from 2 out to the range of 10: (6 - 2) / (10 - 2) = 4/8. Level 4 takes
             // off 40% at the rim, here half of that, so 40 of the 50 land.
             p.Damage(50.0f, 10.0f, p.transform()->position() + glm::vec3(6, 0, 0), 5, 2601);
         },
         60},  // 50 x (1 - 4/8 x 40%)
        {"a blast of range 2 does not fall off",
         [](TestPlayer&) { AbilityManager::SetLevel(ABILITY::EXPLOSION_DETECT, 4); },
         [](TestPlayer& p) {
             // Range 2 makes the falloff span 2 - 2 = 0, which must not be divided by. The amount
             // is still dealt at distance 6: this call does not refuse a victim outside the range.
             p.Damage(50.0f, 2.0f, p.transform()->position() + glm::vec3(6, 0, 0), 5, 2601);
         },
         50},
        {"an amount that is no number changes nothing", [](TestPlayer&) {},
         [](TestPlayer& p) { p.Damage(std::nanf(""), false, 5, 2101); }, 100},
    };
    float x = 0;
    for (const Case& c : cases) {
        TestPlayer* p = Spawn({x, 0, 0});
        x += 30;
        // Cleared before setup runs, because the protection case sets its own 2 s there; the other
        // way round it would be wiped and the hit would land.
        p->SetInvincibilityTime(0.0f);
        p->SetHP(100.0f, 100.0f);
        c.setup(*p);
        c.hit(*p);
        EXPECT_NEAR(p->GetCurrentHP(), c.hpLeft, 1e-3f) << c.what;
        // The level is kept in AbilityManager, not in the player, so it would carry over into the
        // next case. The check above is an EXPECT, so a failure still gets to this reset.
        AbilityManager::SetLevel(ABILITY::EXPLOSION_DETECT, 0);
    }
}

TEST_F(CombatField, OnlyTheHitThatTakesTheLastHpAnnouncesTheDeath) {
    TestPlayer* p = Spawn();
    p->SetInvincibilityTime(0.0f);
    p->SetHP(20.0f, 100.0f);
    p->Damage(20.0f, false, 7, 2101);
    EXPECT_EQ(p->GetStatus(), UNIT_STATUS::DIE);
    EXPECT_EQ(p->GetKillerID(), 7);
    // Another hit on the dead body credits nobody else.
    p->Damage(20.0f, false, 9, 2101);
    EXPECT_EQ(p->GetKillerID(), 7);
}

TEST_F(CombatField, TheChickenIsCarriedAndDelivered) {
    TestPlayer* p = Spawn();
    const WeaponData* chicken = W("Chicken");
    ASSERT_TRUE(p->MountChicken());
    EXPECT_TRUE(p->HaveChicken());
    EXPECT_EQ(p->GetMainWeaponData(), chicken);
    EXPECT_EQ(p->GetMountWeaponSlot(), Player::SUB_WEAPON_SLOT);  // the hands stay on the gun
    const glm::vec3 start = p->transform()->position();
    // 64 steps are one second, so the distance covered can be compared directly with the carrying
    // speed.
    for (int i = 0; i < 64; ++i) {
        ObjectManager::PlayerMove({0, 0, 1}, 0.0f);
        h.Step();
    }
    EXPECT_NEAR(glm::length(p->transform()->position() - start), MovementRules::CHICKEN_SPEEED,
                0.15f);

    testsupport::LogCapture log;
    RpcInfo info;
    p->RpcChickenScore(p->GetID(), info);
    EXPECT_FALSE(p->HaveChicken());
    EXPECT_EQ(p->GetMainWeaponData(), nullptr);
    EXPECT_EQ(p->GetCarryCount(), 1);
    // A second delivery of a chicken no longer held is refused.
    p->RpcChickenScore(p->GetID(), info);
    EXPECT_EQ(p->GetCarryCount(), 1);
    // One line in total: the second call was refused, and the accepted first one logged no
    // refusal.
    EXPECT_EQ(log.Count("RpcChickenScore dropped"), 1u);

    // Mounted again and dropped (at death, or leaving): nothing carried,
    // the slot empty, the handgun in hand.
    ASSERT_TRUE(p->MountChicken());
    p->DropChecken();
    EXPECT_FALSE(p->HaveChicken());
    EXPECT_EQ(p->GetMainWeaponData(), nullptr);
    EXPECT_EQ(p->GetMountWeaponSlot(), Player::SUB_WEAPON_SLOT);
    // Dropping is not delivering, so the count stays at 1.
    EXPECT_EQ(p->GetCarryCount(), 1);
}

TEST_F(CombatField, TheLowestViewIdKeepsTheChickenBotsIncluded) {
    TestPlayer* a = Other(1001, {0, 0, 0});
    TestPlayer* b = Other(2001, {5, 0, 0});
    AIPlayer* bot = Other<AIPlayer>(501, {10, 0, 0});
    ASSERT_TRUE(a->MountChicken());
    // B arrives second with a higher id: it gets nothing, not even the slot.
    const WeaponData* rifle = DataManager::GetBaseWeaponData(WEAPON_DETAIL::AR);
    // The rifle goes in first so that a wrongly accepted chicken shows: a pickup that replaced the
    // slot before comparing ids would lose the rifle.
    b->PickupWeapon(rifle, 30);
    b->PickupWeapon(W("Chicken"), 1);
    EXPECT_FALSE(b->HaveChicken());
    EXPECT_EQ(b->GetMainWeaponData(), rifle);
    EXPECT_TRUE(a->HaveChicken());
    // The bot's lower id wins over A's.
    EXPECT_TRUE(bot->MountChicken());
    // 501 is below 1001, so A loses both the chicken and the slot it filled, even though A had it
    // first.
    EXPECT_FALSE(a->HaveChicken());
    EXPECT_EQ(a->GetMainWeaponData(), nullptr);
}

}  // namespace
}  // namespace combattest
