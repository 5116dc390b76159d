/*
 * Puts a player on an offline field and drives it by hand: set a state, send the stick or call an
 * RPC method directly, step the harness, then read the result. Movement, protection, camera,
 * animation, healing, death, weapons and the zombie form are checked this way. Time is counted in
 * frames, 64 to the second, so a step count stands for an exact duration and a change by one frame
 * can turn a check. The stick goes through the static ObjectManager::PlayerMove, which names no
 * player and has to be called again before each frame that should move.
 */
#include <gtest/gtest.h>

#include <functional>

#include "combat/character_animation.h"
#include "combat/character_animator_definition.h"
#include "combat/main_camera.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "platform/anim/animator.h"
#include "platform/render/line_renderer.h"
#include "tests/combat/offline_field.h"
#include "world/zombie.h"

namespace combattest {
namespace {

// Distance on the ground plane only. Height is left out, so a player settling up or down does not
// count as having walked.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

using Field = OfflineField;

// One second of stick input in each case, from standing.
TEST_F(Field, MovementUnderTheStick) {
    // The expected metres are shares of the full speed of 7: sideways 0.8 gives 5.6, backwards 0.6
    // gives 4.2, and a slow bonus of 0.5 lifts that by half to 6.3. The drink gives 1.15 x 7 =
    // 8.05. Distance and reported speed are separate columns because they part ways once the stick
    // is longer than 1, where the report grows with the square: 1.5 x 1.5 = 2.25.
    struct Case {
        const char* what;
        glm::vec3 stick;
        std::function<void(TestPlayer&)> setup;
        float metres;         // walked in the second
        float lastMoveSpeed;  // reported for the shot spread
    };
    // Shipped tuning: speed 7 without equipment, turning floor 0.6.
    const Case cases[] = {
        {"ahead", {0, 0, 1}, [](TestPlayer&) {}, 7.0f, 7.0f},
        {"sideways", {1, 0, 0}, [](TestPlayer&) {}, 5.6f, 5.6f},
        {"backwards", {0, 0, -1}, [](TestPlayer&) {}, 4.2f, 4.2f},
        {"backwards, moonwalking",
         {0, 0, -1},
         [](TestPlayer& p) { p.stats()._bonusSlow = 0.5f; },
         6.3f,
         6.3f},
        // A stick pushed past its rim walks at full speed, but reports more.
        {"stick at 1.5", {0, 0, 1.5f}, [](TestPlayer&) {}, 7.0f, 2.25f * 7.0f},
        {"in honey", {0, 0, 1}, [](TestPlayer& p) { p.SetHoney(true); }, 4.0f, 4.0f},
        {"honey beats a boost",
         {0, 0, 1},
         [](TestPlayer& p) {
             // Both effects are active at once, and the boost is set last, so the result of 4
             // shows that honey wins by rule and not by being the latest call.
             p.SetHoney(true);
             p.SetBoostTime(100.0f);
         },
         4.0f,
         4.0f},
        {"drink boost", {0, 0, 1}, [](TestPlayer& p) { p.SetBoostTime(100.0f); }, 8.05f, 8.05f},
        {"early protection",
         {0, 0, 1},
         [](TestPlayer& p) { p.SetInvincibilityTime(8.0f); },
         0.0f,
         0.0f},
    };
    // Players of earlier cases are not removed in the loop, so each new one spawns 20 units
    // further along x to keep clear of them.
    float x = 0.0f;
    for (const Case& c : cases) {
        TestPlayer* p = Spawn({x, 0, 0});
        x += 20.0f;
        c.setup(*p);
        // Read after the setup, so that only the walk itself is measured.
        const glm::vec3 start = p->transform()->position();
        for (int i = 0; i < 64; ++i) {
            // Sent again in each round: without fresh input the player falls back to idle within
            // two frames, and the walk would stop short of the second.
            ObjectManager::PlayerMove(c.stick, 0.0f);
            h.Step();
        }
        // The tolerance is a little more than one frame of walking, which is 8.05 / 64 = 0.126 at
        // the fastest, so a start or stop that is one frame off does not fail the case.
        EXPECT_NEAR(Flat(p->transform()->position(), start), c.metres, 0.15f) << c.what;
        EXPECT_NEAR(p->GetLastMoveSpeed(), c.lastMoveSpeed, 0.05f) << c.what;
    }
}

TEST_F(Field, ProtectionHoldsThePlayerButLetsHimTurn) {
    TestPlayer* p = Spawn();
    // Seven seconds lie in the early part of the protection, where control is still withheld.
    // Further down, at 4 seconds or less, control is back while the protection goes on, so the two
    // flags must not be treated as one.
    p->SetInvincibilityTime(7.0f);
    EXPECT_TRUE(p->IsInvincibility());
    EXPECT_FALSE(p->IsContol());
    // A full stick together with a yaw of 90 degrees: the stick must be ignored while the yaw is
    // taken, which turns the facing from +z to +x on the spot.
    ObjectManager::PlayerMove({0, 0, 1}, 90.0f);
    h.Step();
    EXPECT_NEAR(Flat(p->transform()->position(), glm::vec3(0)), 0.0f, 1e-4f);
    EXPECT_NEAR(p->transform()->forward().x, 1.0f, 1e-4f);  // turned right
    ASSERT_NE(p->Shield(), nullptr);

    h.StepUntil([&] { return p->GetInvincibilityTime() <= 4.0f; });
    EXPECT_TRUE(p->IsInvincibility());
    EXPECT_TRUE(p->IsContol());
    // From 4 seconds the rest takes about 256 frames, so the limit of 600 leaves ample room. The
    // time must then be exactly 0, with no remainder below it, and the shield object must be gone.
    h.StepUntil([&] { return !p->IsInvincibility(); }, 600);
    EXPECT_EQ(p->GetInvincibilityTime(), 0.0f);
    EXPECT_EQ(p->Shield(), nullptr);
}

TEST_F(Field, StatusFollowsMovementAndTheAimLineFollowsTheFacing) {
    TestPlayer* p = Spawn();
    EXPECT_EQ(p->GetStatus(), UNIT_STATUS::IDLE);
    ObjectManager::PlayerMove({0, 0, 1}, 0.0f);
    h.Step();
    EXPECT_EQ(p->GetStatus(), UNIT_STATUS::MOVE);
    // No stick is sent for these two frames, and that alone brings the status back to idle;
    // nothing has to report a stop.
    h.Step(2);
    EXPECT_EQ(p->GetStatus(), UNIT_STATUS::IDLE);
    ASSERT_TRUE(p->_pointer);
    EXPECT_TRUE(p->_pointer->enabled());
    // A resting stick still carries a yaw, here 0, so the player faces +z and the whole length of
    // the line shows up as a difference in z. The points are read straight after the call, without
    // a step in between.
    ObjectManager::PlayerMove({0, 0, 0}, 0.0f);
    const auto& line = p->_pointer->positions();
    ASSERT_EQ(line.size(), 2u);
    EXPECT_NEAR(line[1].z - line[0].z, 10.0f, 1e-4f);
    EXPECT_NEAR(line[0].y - p->transform()->position().y, 0.75f, 1e-4f);
}

TEST_F(Field, CameraComesInFrontOfAWallBehindThePlayer) {
    auto* rig = engine::Instantiate(engine::Resources::Load<engine::Template>("Prefab/MainCamera"))
                    ->GetComponent<MainCamera>();
    // The rig is registered before the player is spawned, so the camera is already in place when
    // the player comes up.
    registry->_camera = rig;
    TestPlayer* p = Spawn();
    const float rest = glm::length(rig->GetTransform()->localPosition());
    // Two seconds at rest with nothing behind the player. The camera must end at the distance it
    // started with, which makes that distance a fair baseline for the wall below.
    for (int i = 0; i < 120; ++i) {
        ObjectManager::PlayerMove({0, 0, 0}, 0.0f);
        h.Step();
    }
    EXPECT_NEAR(glm::length(rig->GetTransform()->localPosition()), rest, 1e-3f);

    // A wall two metres behind, taller than the camera stands.
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // The box is centred on its position, so with a depth of 0.5 it spans z from -2.5 to -2.0, and
    // with a height of 10 it spans y from 0 to 10. The near face is thus two units behind the
    // player at the origin.
    wall->transform()->SetPosition({0.0f, 5.0f, -2.25f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({30.0f, 10.0f, 0.5f});
    // A unit in the way does not count.
    for (int i = 0; i < 240; ++i) {
        ObjectManager::PlayerMove({0, 0, 0}, 0.0f);
        h.Step();
    }
    // After 240 frames the camera must have come in by more than 2 units and also have settled:
    // its distance has to agree with that of its own target position to within 0.01.
    const float now = glm::length(rig->GetTransform()->localPosition());
    EXPECT_LT(now, rest - 2.0f);
    EXPECT_NEAR(now, glm::length(rig->GetTargetPosition()), 1e-2f);
    (void)p;

    // Dead, the camera leaves the sweep alone.
    rig->SetMode(MainCamera::MODE::DIE);
    EXPECT_EQ(rig->GetMode(), MainCamera::MODE::DIE);
    // No frame is stepped after this call and the wall still stands, so the rest distance checked
    // next can only come from the mode change itself, not from a later sweep.
    rig->SetMode(MainCamera::MODE::NORMAL);
    EXPECT_NEAR(glm::length(rig->GetTransform()->localPosition()), rest, 1e-3f);
}

// The animation driver of a zombie and of a player.
TEST_F(Field, AnimationOfShotsAndDeaths) {
    // The zombie's parts are joined by hand here: the driver needs its unit and its animator, and
    // the animator its controller, before the first SetAnimation. The player further down comes
    // from Spawn with all of this in place.
    engine::GameObject* z = engine::GameObject::Create("Zombie");
    auto* zombie = z->AddComponent<Zombie>();
    auto* zAni = z->AddComponent<CharacterAnimation>();
    auto* zAnimator = z->AddComponent<engine::Animator>();
    zAnimator->SetController(CharacterAnimatorController());
    zAni->SetUnit(zombie);
    zAni->SetAnimator(zAnimator);
    // Weapon animation 3 is passed on purpose: the zombie must set the shoot flag yet leave the
    // weapon type at 0, and start no sequence that would reset the flag later.
    zAni->SetAnimation(UNIT_STATUS::SHOT, 3, 1.0f);
    EXPECT_TRUE(zAnimator->GetBool("Shoot_b"));
    EXPECT_EQ(zAnimator->GetInteger("WeaponType_int"), 0);  // zombies keep theirs
    EXPECT_EQ(zAni->RunningSequenceCount(), 0u);

    TestPlayer* p = Spawn();
    CharacterAnimation* ani = p->GetAnimation();
    engine::Animator* animator = ani->GetAnimator();
    ASSERT_NE(animator, nullptr);
    ani->SetAnimation(UNIT_STATUS::SHOT, 1, 1.0f);
    EXPECT_TRUE(animator->GetBool("Shoot_b"));
    // For a player the shot starts one sequence, which clears the shoot flag again and then ends.
    // A count that stayed at 1 after the wait below would mean a sequence that never finishes.
    EXPECT_EQ(ani->RunningSequenceCount(), 1u);
    h.StepUntil([&] { return !animator->GetBool("Shoot_b"); }, 120);
    EXPECT_FALSE(animator->GetBool("Shoot_b"));
    EXPECT_EQ(ani->RunningSequenceCount(), 0u);

    // A melee swing of the own player ends its shot.
    p->SetShot(true);
    // The shot flag is raised beforehand because the swing's sequence is what has to lower it.
    // Afterwards the weapon type must be that of the mounted weapon again, not the melee value
    // used for the swing.
    ani->SetAnimation(UNIT_STATUS::SHOT, CharacterAnimation::MELEE_ANI, 1.0f);
    h.StepUntil([&] { return !p->GetShot(); }, 200);
    EXPECT_FALSE(p->GetShot());
    EXPECT_EQ(animator->GetInteger("WeaponType_int"), p->GetMountWeaponAni());

    // The death plays once.
    ani->SetAnimation(UNIT_STATUS::DIE, 1, 1.0f);
    h.Step(20);
    // Kept as a copy, so that it still holds the old progress after the second call. Had that call
    // restarted the clip, the progress would fall back below this value instead of growing.
    const engine::AnimatorStateInfo first = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(first.IsName("Death_1") || first.IsName("Death_2"));
    ani->SetAnimation(UNIT_STATUS::DIE, 1, 1.0f);
    h.Step();
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, first.normalizedTime);
    // Going back to idle also forgets that the death was played, so that a revived unit can play
    // it again.
    ani->PlayIdle();
    EXPECT_FALSE(ani->IsDeathPlayed());
}

TEST_F(Field, BandageAndBoostHealInTicks) {
    TestPlayer* p = Spawn();
    p->SetHP(50.0f, 100.0f);
    p->stats()._bandageRecoveryTick = 0.5f;
    p->stats()._bandageRecoveryValue = 3.0f;
    p->SetHpRecovery(5.0f);
    // A tick of 0.5 s is 32 frames, so after 31 nothing may have healed and the next frame brings
    // the first 3 points. Of the 5 pending points 2 remain, so the second tick gives 2 and not 3:
    // 50, 53, 55.
    h.Step(31);
    EXPECT_EQ(p->GetCurrentHP(), 50.0f);
    h.Step();  // 0.5 s
    EXPECT_EQ(p->GetCurrentHP(), 53.0f);
    h.Step(32);
    EXPECT_EQ(p->GetCurrentHP(), 55.0f);
    EXPECT_EQ(p->HpRecovery(), 0.0f);
    h.Step(64);
    EXPECT_EQ(p->GetCurrentHP(), 55.0f);

    // The drink's last tick still heals in the frame the boost runs out.
    p->stats()._boostHpRecoveryTick = 0.5f;
    p->stats()._boostHpRecoveryValue = 1.0f;
    // One second of boost holds two ticks of 0.5 s, each worth 1 point, which takes 55 to 57. The
    // second tick falls on the very frame that brings the time to 0, so the healing must not be
    // skipped because the boost has just ended.
    p->SetBoostTime(1.0f);
    h.Step(64);
    EXPECT_EQ(p->GetCurrentHP(), 57.0f);
    EXPECT_EQ(p->GetBoostTime(), 0.0f);
    h.Step(64);
    EXPECT_EQ(p->GetCurrentHP(), 57.0f);
}

TEST_F(Field, TicksOfZeroLengthNeverHeal) {
    TestPlayer* p = Spawn();
    p->SetHP(50.0f, 100.0f);
    // A tick length of zero means no healing, rather than healing in every frame. The boost time
    // must still run down to 0 as usual, so the guard may not skip the countdown along with the
    // heal.
    p->stats()._bandageRecoveryTick = 0.0f;
    p->stats()._bandageRecoveryValue = 3.0f;
    p->SetHpRecovery(5.0f);
    p->stats()._boostHpRecoveryTick = 0.0f;
    p->stats()._boostHpRecoveryValue = 1.0f;
    p->SetBoostTime(1.0f);
    h.Step(100);
    EXPECT_EQ(p->GetCurrentHP(), 50.0f);
    EXPECT_EQ(p->GetBoostTime(), 0.0f);
}

TEST_F(Field, ZombieFormHealsAfterEachFullWait) {
    TestPlayer* p = Spawn();
    p->_isZombie = true;
    p->stats()._zombieRecoveryTime = 2.0f;
    p->stats()._zombieRecoveryHp = 1.0f;
    p->SetHP(10.0f, 300.0f);
    // The wait must be exceeded, not just reached, so the point comes with frame 129. The bandage
    // ticks differ here: they heal on the frame that completes the tick.
    h.Step(128);  // exactly 2 s: not yet past the wait
    EXPECT_EQ(p->GetCurrentHP(), 10.0f);
    h.Step();
    EXPECT_EQ(p->GetCurrentHP(), 11.0f);
    p->stats()._zombieRecoveryTime = 0.0f;  // a zero wait does nothing
    h.Step(64);
    EXPECT_EQ(p->GetCurrentHP(), 11.0f);
}

// Leaves out the inherited start step, because this player is built on a bare object that has a
// network view but none of what Spawn sets up.
class RoomlessKiller : public TestPlayer {
public:
    void Start() override {}
};

TEST_F(Field, ADeathIsCreditedOnceAndADrowningNever) {
    // A second player with a relay owner, as another client's copy would be.
    engine::GameObject* k = engine::GameObject::Create("Killer");
    // Owner 2 is the number that RpcDie receives as the killer below, and it is how the kill finds
    // its way to this player. The view is bound before the player component is added.
    relay::NetworkObject object;
    object.viewId = 2001;
    object.owner = 2;
    k->AddComponent<NetworkView>()->Bind(object);
    auto* killer = k->AddComponent<RoomlessKiller>();

    TestPlayer* victim = Spawn();
    const WeaponData* rifle = DataManager::GetBaseWeaponData(WEAPON_DETAIL::AR);
    const int rifleId = rifle ? rifle->_id : 2101;
    victim->RpcDie(2, rifleId);
    // A second death call would overwrite the killer; it is ignored.
    victim->RpcDie(3, 2101);
    h.Step(100);
    EXPECT_EQ(victim->GetKillerID(), 2);
    EXPECT_EQ(victim->GetKillerWeapon(), DataManager::GetWeaponData(rifleId));
    EXPECT_EQ(killer->GetKillPlayerCount(), 1);
    EXPECT_TRUE(victim->IsDropped());

    TestPlayer* drowned = Spawn({20, 0, 0});
    // Weapon id 0 marks a drowning. Killer 2 is named all the same, so the unchanged count shows
    // that the weapon decides whether a kill is credited.
    drowned->RpcDie(2, 0);
    h.Step(10);
    EXPECT_TRUE(drowned->IsDrown());
    EXPECT_EQ(killer->GetKillPlayerCount(), 1);
    const float y = drowned->transform()->position().y;
    h.Step(64);
    EXPECT_NEAR(drowned->transform()->position().y, y - 1.5f, 1e-3f);
}

TEST_F(Field, SnapshotCallsHideTheDeadAndMarkTheZombieHand) {
    TestPlayer* p = Spawn();
    const WeaponData* hand = DataManager::GetWeaponData("ZombieHand");
    ASSERT_NE(hand, nullptr);
    // The leading numbers all differ so that swapped arguments would show: the first comes back as
    // the kill count and the fourth as the carry count. The weapon id of the zombie hand is what
    // turns the player into a zombie.
    p->RpcInit(1, 2, 3, 4, hand->_id, static_cast<int>(UNIT_STATUS::IDLE), 0, true);
    EXPECT_TRUE(p->_isZombie);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->GetKillPlayerCount(), 1);
    EXPECT_EQ(p->GetCarryCount(), 4);
    // A status that is no status is not taken.
    p->RpcInit(0, 0, 0, 0, 2101, 99, 0, true);
    EXPECT_EQ(p->GetStatus(), UNIT_STATUS::IDLE);
    p->RpcInit(0, 0, 0, 0, 2101, static_cast<int>(UNIT_STATUS::DIE), 0, true);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(Field, WeaponInHand) {
    TestPlayer* p = Spawn();
    engine::GameObject* model = p->GetWeaponModel();
    ASSERT_NE(model, nullptr);  // the default pistol from the first frame
    EXPECT_EQ(p->GetMountWeaponSlot(), Player::SUB_WEAPON_SLOT);

    // A bone scaled to zero on one axis counts as 1 there.
    engine::Transform* bone = p->Body()->transform()->FindDeep("Bip001");
    bone->SetLocalScale({2.0f, 0.0f, 0.5f});
    // The model's scale undoes that of the bone and is worked out on mounting, hence the second
    // mount: 1 / 2 = 0.5, then 1 for the zero axis, where a division would give infinity, and 1 /
    // 0.5 = 2.
    p->MountWeapon(Player::SUB_WEAPON_SLOT);
    const glm::vec3 s = p->GetWeaponModel()->transform()->localScale();
    EXPECT_FLOAT_EQ(s.x, 0.5f);
    EXPECT_FLOAT_EQ(s.y, 1.0f);
    EXPECT_FLOAT_EQ(s.z, 2.0f);

    // A weapon of another class goes to the main slot and into the hand.
    const WeaponData* ar = DataManager::GetBaseWeaponData(WEAPON_DETAIL::AR);
    ASSERT_NE(ar, nullptr);
    p->PickupWeapon(ar, 30);
    EXPECT_EQ(p->GetMountWeaponSlot(), Player::MAIN_WEAPON_SLOT);
    EXPECT_EQ(p->GetMainWeaponData(), ar);
    // The same weapon again only adds rounds, and the sum stops at the magazine size times
    // MAX_AMMO_RATE.
    p->PickupWeapon(ar, 10000);
    EXPECT_EQ(p->GetMainWeapon()->_ammo, static_cast<int>(ar->_bulletNum * Player::MAX_AMMO_RATE));
    // Held on to before the change of form, since GetWeaponModel returns null afterwards and the
    // old model could no longer be checked.
    engine::GameObject* rifleModel = p->GetWeaponModel();
    ASSERT_NE(rifleModel, nullptr);

    // In zombie form the weapon is recorded, but no model is made or retried.
    p->_isZombie = true;
    p->Initialize(UNIT_TYPE::USER);
    EXPECT_EQ(p->GetWeaponData(), DataManager::GetWeaponData("Zombie_Melee"));
    EXPECT_EQ(p->GetWeaponModel(), nullptr);
    h.Step(3);
    EXPECT_EQ(p->GetWeaponModel(), nullptr);
    // The old body went back to its pool without the rifle in its hand.
    EXPECT_FALSE(rifleModel->activeSelf());
}

TEST_F(Field, BackPanShowsThePansHeld) {
    TestPlayer* p = Spawn();
    ASSERT_NE(p->BackPan(), nullptr);
    EXPECT_FALSE(p->BackPan()->activeSelf());
    p->AddInventory(INVENTORY::PAN, 3);
    // The pan on the back is brought up to date by the stats reset, so each change of the
    // inventory here is followed by one before the model is checked.
    p->ResetPlayerStats();
    EXPECT_TRUE(p->BackPan()->activeSelf());
    EXPECT_FLOAT_EQ(p->BackPan()->transform()->localScale().x, 1.2f);
    p->AddInventory(INVENTORY::PAN, 10);
    EXPECT_EQ(p->GetInventory(INVENTORY::PAN), Player::MAX_INVENTORY_COUNT);
    p->ReleaseInventory();
    p->ResetPlayerStats();
    EXPECT_FALSE(p->BackPan()->activeSelf());
}

TEST_F(Field, TeamArrowsNeedATeam) {
    TestPlayer* p = Spawn();
    // Both arrows are switched on by hand first. Only then can the test tell a call that leaves
    // them alone from one that hides them.
    p->_redArrow->SetActive(true);
    p->_blueArrow->SetActive(true);
    p->SetArrow(true, {1, 0, 0});  // team 0: as they were
    EXPECT_TRUE(p->_redArrow->activeSelf());
    EXPECT_TRUE(p->_blueArrow->activeSelf());
    p->SetTeamNumber(2);
    p->SetArrow(true, {1, 0, 0});
    EXPECT_TRUE(p->_redArrow->activeSelf());
    EXPECT_FALSE(p->_blueArrow->activeSelf());
    p->SetArrow(false, {1, 0, 0});
    EXPECT_FALSE(p->_redArrow->activeSelf());
}

TEST_F(Field, LeavingByShipStopsEverythingButTheTimer) {
    TestPlayer* p = Spawn();
    p->CharaceterLeave(nullptr);
    EXPECT_FALSE(p->_pointer->enabled());
    // Once the player has left, neither a status change nor a death call may take effect; the
    // status stays idle both times.
    p->SetStatus(UNIT_STATUS::MOVE);
    EXPECT_EQ(p->GetStatus(), UNIT_STATUS::IDLE);
    p->RpcDie(2, 2101);
    EXPECT_EQ(p->GetStatus(), UNIT_STATUS::IDLE);
    // 40 frames are 0.625 s, enough for the leave timer to run out and hide the object.
    h.Step(40);  // past half a second
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

}  // namespace
}  // namespace combattest

namespace combattest {
namespace {

TEST_F(OfflineField, ProtectionBlocksHitsAndTheLastHitKills) {
    TestPlayer* p = Spawn();
    const float full = p->GetMaxHP();
    p->SetInvincibilityTime(3.0f);
    // Both forms of Damage are tried, since each has to respect the protection on its own.
    p->Damage(30.0f, false, 2, 2101);
    p->Damage(30.0f, 5.0f, glm::vec3(0), 2, 2101);
    EXPECT_EQ(p->GetCurrentHP(), full);
    p->SetInvincibilityTime(0.0f);
    p->Damage(30.0f, false, 2, 2101);
    EXPECT_EQ(p->GetCurrentHP(), full - 30.0f);
    p->Damage(-10.0f, false, 2, 2101);  // never heals: the least a hit deals is 1
    EXPECT_EQ(p->GetCurrentHP(), full - 31.0f);
    // The player has 31 points less than full, so a hit worth the full amount is more than enough.
    // The killer id comes from the hit's own arguments.
    p->Damage(full, false, 2, 2101);
    EXPECT_EQ(p->GetStatus(), UNIT_STATUS::DIE);
    EXPECT_EQ(p->GetKillerID(), 2);
}

}  // namespace
}  // namespace combattest

namespace combattest {
namespace {

// A human revived as a zombie plays as one: zombie hit points, speed and
// heals, not the human values that leave it standing still.
TEST_F(OfflineField, AZombieFormInHumanPlayTakesTheZombieValues) {
    TestPlayer* p = Spawn();
    // Checked first, because the zombie values below prove something only if the play type is
    // still the human one.
    EXPECT_EQ(p->GetPlayType(), PLAY_TYPE::HUMAN);
    p->RpcRevive(true);
    EXPECT_TRUE(p->IsZombieForm());
    EXPECT_EQ(p->GetMaxHP(), 300.0f);
    EXPECT_FLOAT_EQ(p->GetSpeedStat(), 7.5f);
    EXPECT_EQ(p->stats()._zombieRecoveryHp, 3.0f);
    EXPECT_EQ(p->GetWeaponData(), DataManager::GetWeaponData("Zombie_Melee"));
    const glm::vec3 start = p->transform()->position();
    for (int i = 0; i < 64; ++i) {
        ObjectManager::PlayerMove({0, 0, 1}, 0.0f);
        h.Step();
    }
    EXPECT_GT(glm::length(p->transform()->position() - start), 5.0f);
}

TEST_F(OfflineField, ADeathIsCreditedWithoutThisClientsView) {
    engine::GameObject* k = engine::GameObject::Create("Killer");
    relay::NetworkObject object;
    object.viewId = 2001;
    object.owner = 2;
    k->AddComponent<NetworkView>()->Bind(object);
    auto* killer = k->AddComponent<RoomlessKiller>();
    TestPlayer* victim = Spawn();
    // Removed after the spawn, so that the death is handled while this client has no view of its
    // own. The killer must still be found through owner 2.
    NetworkManager::SetMaster(nullptr);
    victim->RpcDie(2, 2101);
    h.Step(5);
    EXPECT_EQ(killer->GetKillPlayerCount(), 1);
    EXPECT_TRUE(victim->IsDropped());
}

}  // namespace
}  // namespace combattest

namespace combattest {
namespace {

TEST_F(OfflineField, HealsAndTheirPreview) {
    TestPlayer* p = Spawn();
    struct Case {
        float hp, pending, extra, rate;
    };
    const Case cases[] = {
        {50, 0, 0, 0.0f},     // nothing pending
        {50, 10, 0, 0.6f},    // (10 + 50) / 100
        {50, 10, 15, 0.75f},  // with the preview
        {90, 10, 15, 1.0f},   // past the top: full
        {100, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        p->SetHP(c.hp, 100.0f);
        // With something pending, the rate is the health after the heal as a share of the maximum,
        // capped at 1: (90 + 10 + 15) / 100 = 1.15 becomes 1. With nothing pending it is 0, not
        // the present health.
        p->SetHpRecovery(c.pending);
        EXPECT_FLOAT_EQ(p->GetHpRecoveryRate(c.extra), c.rate) << c.hp << " " << c.pending;
    }
    // A heal pack restores its share of the maximum, up to its limit.
    p->SetHP(60.0f, 100.0f);
    p->SetHpRecovery(0.0f);
    p->AddInventory(INVENTORY::HEAL, 5);
    EXPECT_EQ(p->GetInventory(INVENTORY::HEAL), Player::MAX_HEAL_COUNT);
    const InventoryData* heal = DataManager::GetInventoryData(INVENTORY::HEAL);
    ASSERT_NE(heal, nullptr);
    EXPECT_TRUE(p->UseInventory(INVENTORY::HEAL));
    EXPECT_FLOAT_EQ(p->GetCurrentHP(),
                    std::min(100.0f * heal->_limit, 60.0f + 100.0f * heal->_value));
    EXPECT_EQ(p->GetInventory(INVENTORY::HEAL), Player::MAX_HEAL_COUNT - 1);
    // Using an item that is not held must return false instead of taking the count below zero.
    p->ReleaseInventory();
    EXPECT_FALSE(p->UseInventory(INVENTORY::HEAL));
}

}  // namespace
}  // namespace combattest
