// Combat across real game clients: three players and a bot on the master,
// meeting over the in-process relay. Who reports each hit, what every
// client ends up showing, and what the clients refuse of forged claims.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "combat/bullet.h"
#include "combat/combat_templates.h"
#include "combat/mine.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/resources/resource_manager.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "tests/support/match_rig.h"
#include "world/ai_player.h"
#include "world/zombie.h"

namespace {

constexpr const char* kBotPath = "Test/Bot";
constexpr const char* kZombiePath = "Test/Zombie";
// The same index picks a client in the rig, its character in views and its actor number in actors.
constexpr size_t A = 0, B = 1, C = 2;  // A creates the room and is the master

const glm::quat kNoTurn{1, 0, 0, 0};

// The yaw that faces from one point toward another on the ground.
glm::quat Facing(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    // The arguments are x then z, so yaw 0 looks along +z: from the origin to (0, 0, 8) it is
    // atan2(0, 8) = 0, and to (8, 0, 0) a quarter turn. A difference in height is ignored.
    return glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0));
}

// Fixture that gives each test three game clients in one process. Managers and views are asked
// through In(i, ...), so the same static call answers for client i, and a character is named by
// its view id because each client holds its own copy of it. Tests call Meet first: the id arrays
// are zero until then.
class CombatMatch : public ::testing::Test {
protected:
    CombatMatch() : rig(Options()) {
        for (size_t i = 0; i < rig.size(); ++i) {
            rig[i].Do([] {
                RegisterCombatTemplates();
                engine::Resources::RegisterTemplate(kBotPath, [](engine::GameObject& root) {
                    BuildCharacter(
                        root, [](engine::GameObject& o) { return o.AddComponent<AIPlayer>(); });
                });
                engine::Resources::RegisterTemplate(kZombiePath, [](engine::GameObject& root) {
                    root.SetLayer(engine::LayerMask::kUnit);
                    root.AddComponent<NetworkView>();
                    auto* capsule = root.AddComponent<engine::CapsuleCollider>();
                    capsule->SetRadius(0.4f);
                    capsule->SetHeight(1.8f);
                    capsule->SetCenter({0.0f, 0.9f, 0.0f});
                    root.AddComponent<Zombie>();
                });
                engine::GameObject* ground = engine::GameObject::Create("Ground");
                ground->SetLayer(engine::LayerMask::kGround);
                // The box is 1 thick and centred at -0.5, so its top lies at y 0, where the tests
                // place the characters. It reaches 150 to each side, beyond the positions they
                // use.
                ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
                ground->AddComponent<engine::BoxCollider>()->SetSize({300.0f, 1.0f, 300.0f});
                engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
            });
        }
    }
    // Static, as it runs in the constructor's initialiser list to build rig. Three clients match
    // the fixed size of joined, views and actors; another count needs those arrays changed too.
    static testsupport::MatchRigOptions Options() {
        testsupport::MatchRigOptions o;
        o.clients = 3;
        return o;
    }

    // Runs f as client i and hands back what it returns. Calls nest: Place runs At inside In for
    // the same client, so Do has to allow re-entry.
    template <typename F>
    auto In(size_t i, F&& f) {
        return rig[i].Do(std::forward<F>(f));
    }

    // Everyone in one room, each with its character; a bot on the master.
    void Meet(PLAY_MODE mode = PLAY_MODE::DEFAULT) {
        for (size_t i = 0; i < rig.size(); ++i) In(i, [&] { PlayManager::SetMode(mode); });
        std::array<bool, 3> joined{};
        auto join = [&](size_t i) {
            In(i, [&] {
                // The answer arrives while the rig steps, after join has returned, so i is copied
                // and only joined is taken by reference. The message queue is started on success
                // alone.
                NetworkManager::JoinRoom(0, 0, [&joined, i](bool ok, int) {
                    joined[i] = ok;
                    if (ok) NetworkManager::SetMessageQueueRunning(true);
                });
            });
        };
        join(A);
        // A has to be in the room before B and C ask, or another client could end up creating it
        // and being master.
        ASSERT_TRUE(rig.StepUntil([&] { return joined[A]; }));
        join(B);
        join(C);
        ASSERT_TRUE(rig.StepUntil([&] { return joined[B] && joined[C]; }));
        for (size_t i = 0; i < rig.size(); ++i) {
            In(i, [&] {
                engine::GameObject* o = NetworkManager::Instantiate(
                    "Prefab/Player", {static_cast<float>(i) * 10.0f, 0, 0}, kNoTurn, 0,
                    {relay::Value(int32_t{2101}), relay::Value(int32_t{0})});
                ASSERT_NE(o, nullptr);
                auto* p = o->GetComponent<Player>();
                ObjectManager::AdoptLocalPlayer(p);
                // The view id names this character on each client; the actor number names the
                // client itself, as RPC target or as the owner in a damage claim.
                views[i] = p->GetView()->GetViewID();
                actors[i] = NetworkManager::GetLocalActor();
            });
        }
        In(A, [&] {
            engine::GameObject* o = NetworkManager::InstantiateRoomObject(
                kBotPath, {0, 0, 30}, kNoTurn, 0,
                {relay::Value(0.0f), relay::Value(int32_t{-1}), relay::Value(int32_t{1})});
            ASSERT_NE(o, nullptr);
            botView = o->GetComponent<NetworkView>()->GetViewID();
        });
        // Goes on only once all three clients show three players and one bot. The bot is counted
        // in the AI list and not in the player list, so both sizes are needed.
        ASSERT_TRUE(rig.StepUntil([&] {
            return rig.InEach([&] {
                return ObjectManager::GetPlayerList().size() == 3 &&
                       ObjectManager::GetAIList().size() == 1;
            });
        }));
        // Past the spawn protection, on every client's copies.
        for (size_t i = 0; i < rig.size(); ++i)
            In(i, [&] {
                for (Player* p : ObjectManager::GetPlayerList()) p->SetInvincibilityTime(0.0f);
                for (AIPlayer* p : ObjectManager::GetAIList()) p->SetInvincibilityTime(0.0f);
            });
        rig.Step(2);
    }

    // Client i's copy of the character with that view id.
    Player* At(size_t i, int32_t view) {
        // Gives null when client i has no such view or the view has no Player. Callers dereference
        // the result at once, so pass only ids that have already spawned on that client. The bot's
        // AIPlayer has to be found as a Player here too.
        return In(i, [&]() -> Player* {
            NetworkView* v = NetworkManager::FindView(view);
            return v ? v->GetComponent<Player>() : nullptr;
        });
    }
    Player* Me(size_t i) { return At(i, views[i]); }
    int32_t Bot() const { return botView; }

    // The owner places its character; every copy follows within a few frames.
    void Place(int32_t view, size_t owner, glm::vec3 at, glm::quat rot = kNoTurn) {
        In(owner, [&] { At(owner, view)->Warp(at, rot); });
        // Waits until every client's copy is within 0.01 of the target. Bullets and blasts run on
        // each client against its own copies, so a copy still on its way could be hit or missed
        // wrongly.
        rig.StepUntil([&] {
            for (size_t i = 0; i < rig.size(); ++i)
                if (glm::length(In(i, [&] { return At(i, view)->transform()->position(); }) - at) >
                    0.01f)
                    return false;
            return true;
        });
    }
    // The owner sets the HP; the copies follow the stream.
    void SetHP(int32_t view, size_t owner, float hp) {
        In(owner, [&] { At(owner, view)->SetCurrentHP(hp); });
        Settle();
    }
    float HP(size_t i, int32_t view) {
        return In(i, [&] { return At(i, view)->GetCurrentHP(); });
    }
    // Projectiles land, effects and streams settle.
    void Settle() { rig.Step(60); }
    // Every client shows the same HP for the character.
    void ExpectAgreedHP(int32_t view, float hp, const char* what) {
        for (size_t i = 0; i < rig.size(); ++i)
            EXPECT_NEAR(HP(i, view), hp, 1e-3f) << what << " on client " << i;
    }

    testsupport::MatchRig rig;
    std::array<int32_t, 3> views{};
    std::array<int32_t, 3> actors{};
    int32_t botView = 0;
};

// A loss that is one report of a hit: a body hit, or (for shots) the head
// shot, or the last HP when the hit killed.
struct Loss {
    // An amount of HP, while head is a factor on it: body 20 and head 1.5 cost 20 or 30. A body of
    // 0 marks a spared victim in the hit table.
    float body = 0.0f;
    float head = 0.0f;  // 0: no head shot possible
};

// True when the drop in HP fits one report. With body 20 and head 1.5, going from 100 to 80 or 70
// passes, while 60, two body hits, fails. HP stops at 0, so a killing hit may take less than its
// full amount: from 15 to 0 passes because 20 >= 15. A head of 0 makes the product 0, which never
// reaches a positive before.
bool OneReport(const Loss& l, float before, float after) {
    const float lost = before - after;
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    if (near(lost, l.body)) return true;
    if (l.head > 0.0f && near(lost, l.body * l.head)) return true;
    return after == 0.0f && (l.body >= before || l.body * l.head >= before);
}

Loss ShotOf(const char* weapon) {
    const WeaponData* w = DataManager::GetWeaponData(weapon);
    return {w->_power, w->_headshotPower};
}

class CombatTable : public CombatMatch {
protected:
    // Call after Meet, which fills the view ids. Every client sets the teams on its own copies, so
    // that all of them judge a hit by the same sides.
    void Teams() {
        // A and B on the blue team, C and the bot on the red one.
        const std::map<int32_t, int> teams = {
            {views[A], 1}, {views[B], 1}, {views[C], 2}, {Bot(), 2}};
        for (size_t i = 0; i < rig.size(); ++i)
            In(i, [&] {
                for (const auto& [view, team] : teams) At(i, view)->SetTeamNumber(team);
            });
    }
    // The owner of each character's copy: the players' own clients, A for the bot.
    size_t OwnerOf(int32_t view) const {
        // Looks the id up among the players and answers A for anything else. That holds for the
        // bot, but not for the zombie in the hit table, which C drives.
        for (size_t i = 0; i < 3; ++i)
            if (views[i] == view) return i;
        return A;
    }
    void Shoot(int32_t shooter) {
        const size_t owner = OwnerOf(shooter);
        // Sent from the client that owns the shooter, along the character's current forward, so
        // Place must have turned it to the target first.
        In(owner, [&] {
            Player* p = At(owner, shooter);
            NetworkManager::SendShot(p->GetView(), p->GetID(), p->transform()->position(),
                                     p->transform()->forward(), 0.0f);
        });
    }
};

// Runs each attack in turn and checks that no refused call was logged, that the victim's own
// client shows the loss of one report or none, and that the others show the same HP. The log check
// is needed because a second report that the victim refuses would leave the HP looking right.
TEST_F(CombatTable, EveryHitIsReportedOnceAndEveryClientAgrees) {
    Meet(PLAY_MODE::TEAM_POINT);
    Teams();
    const WeaponData* grenade = DataManager::GetWeaponData("Grenade");
    const WeaponData* spit = DataManager::GetWeaponData("ZombieThrow");
    const WeaponData* rifle = DataManager::GetWeaponData("Longshot");
    // A zombie C drives, for its throw.
    int32_t zombieView = 0;
    // C is a plain client, so this zombie's controller and the master are two different clients.
    // It stands away from the lines of fire.
    In(C, [&] {
        engine::GameObject* z =
            NetworkManager::Instantiate(kZombiePath, {60, 0, 60}, kNoTurn, 0, {});
        zombieView = z->GetComponent<NetworkView>()->GetViewID();
    });
    rig.Step(10);

    struct Hit {
        int32_t view;
        Loss loss;  // body 0: spared, no loss at all
    };
    // act runs when its turn comes, but victims copies the view ids as the table is built, so Meet
    // has to come before it.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<Hit> victims;
    };
    const glm::vec3 origin{0, 0, 0}, ahead{0, 0, 8}, far{0, 0, 12};
    const Case cases[] = {
        {"the master's player shoots an enemy",
         [&] {
             Place(views[A], A, origin, Facing(origin, ahead));
             Place(views[C], C, ahead);
             Shoot(views[A]);
         },
         {{views[C], ShotOf("Default_Pistol")}}},
        {"a plain client's player shoots an enemy",
         [&] {
             Place(views[C], C, origin, Facing(origin, ahead));
             Place(views[B], B, ahead);
             Shoot(views[C]);
         },
         {{views[B], ShotOf("Default_Pistol")}}},
        {"the master's bot shoots a player",
         [&] {
             Place(Bot(), A, origin, Facing(origin, ahead));
             Place(views[B], B, ahead);
             Shoot(Bot());
         },
         {{views[B], ShotOf("Default_Pistol")}}},
        {"a team-mate's shot hurts nobody",
         [&] {
             Place(views[A], A, origin, Facing(origin, ahead));
             Place(views[B], B, ahead);
             Shoot(views[A]);
         },
         {{views[B], {}}}},
        {"one's own grenade hurts oneself, not a team-mate beside",
         [&] {
             // The blast at (0.5, 0, 0.5) is about 0.71 from B and 1.12 from A. Both are close, so
             // it is the team rule and not the distance that spares A.
             Place(views[B], B, origin);
             Place(views[A], A, {1.5f, 0, 0});
             In(B, [&] {
                 Player* b = Me(B);
                 b->GetView()->RPC(rpc::RpcGrenade, relay::RpcTarget::All(),
                                   glm::vec3(0.5f, 0, 0.5f), int32_t{b->GetID()},
                                   int32_t{grenade->_id}, 3.0f);
             });
         },
         {{views[B], {grenade->_power, 0}}, {views[A], {}}}},
        {"a zombie's throw is reported by its controller alone",
         [&] {
             Place(views[A], A, ahead);
             // Each client builds its own bullet, and the last argument is true only where the
             // zombie is controlled, which is C. One report leaves A at 88; three accepted ones
             // would leave 64.
             for (size_t i = 0; i < rig.size(); ++i)
                 In(i, [&] {
                     NetworkView* zv = NetworkManager::FindView(zombieView);
                     engine::GameObject* o =
                         ResourceManager::Load(Bullet::TEMPLATE, nullptr, {0, 1, 0});
                     o->GetComponent<Bullet>()->Initialize(UNIT_TYPE::ZOMBIE, TEAM::ENEMY,
                                                           ahead + glm::vec3(0, 0.75f, 0), 12.0f,
                                                           spit, 0.0f, 0.0f, 0, zv && zv->IsMine());
                 });
         },
         {{views[A], {12.0f, 0}}}},
        {"a piercing shot reports each of two players once",
         [&] {
             Place(views[C], C, origin, Facing(origin, ahead));
             Place(views[A], A, ahead);
             Place(views[B], B, far);
             In(C, [&] { Me(C)->PickupWeapon(rifle, 10); });
             rig.Step(10);  // the others mirror the mount
             Shoot(views[C]);
             rig.Step(10);
             // Two players struck: the cooldown was halved once, not twice.
             const float full = In(C, [&] { return Me(C)->GetShotDelay(); });
             const float left = In(C, [&] { return Me(C)->GetCurrentShotDelay(); });
             // The upper bound is strict because time has passed since the shot, and 0.25 is the
             // room for it. With a full delay of 2, left must lie between 0.75 and 1.0, while a
             // second halving would give at most 0.5.
             EXPECT_GT(left, full / 2.0f - 0.25f);
             EXPECT_LT(left, full / 2.0f);
         },
         {{views[A], ShotOf("Longshot")}, {views[B], ShotOf("Longshot")}}},
    };
    for (const Case& c : cases) {
        // The bot is a victim in none of the cases, so only the players are refilled. This also
        // settles the previous case before the capture starts, so its messages are not counted
        // here.
        for (size_t i = 0; i < 3; ++i) SetHP(views[i], i, 100.0f);
        testsupport::LogCapture log;
        c.act();
        Settle();
        // A second report would be refused by the victim's client, and say so.
        EXPECT_EQ(log.Count("dropped from"), 0u) << c.what;
        for (const Hit& v : c.victims) {
            const float left = HP(OwnerOf(v.view), v.view);
            if (v.loss.body == 0.0f)
                EXPECT_EQ(left, 100.0f) << c.what;
            else
                EXPECT_TRUE(OneReport(v.loss, 100.0f, left)) << c.what << ": " << left << " left";
            ExpectAgreedHP(v.view, left, c.what);
        }
        // Everyone apart again.
        for (size_t i = 0; i < 3; ++i)
            Place(views[i], i, {30.0f + 10.0f * static_cast<float>(i), 0, -30});
        // The players go to x 30, 40 and 50 and the bot to x -30, all at z -30, off the +z line
        // the next case fires along.
        Place(Bot(), A, {-30, 0, -30});
    }
}

// Each case has a different killer making a first kill, so an expected count of 1 holds for both;
// a row that repeats a killer would need a higher one.
TEST_F(CombatTable, KillsAreCreditedAlikeEverywhere) {
    Meet(PLAY_MODE::TEAM_POINT);
    Teams();
    struct Case {
        const char* what;
        int32_t killer;
        int32_t victim;
    };
    const Case cases[] = {
        {"a player's shot", views[C], views[B]},
        {"a bot's shot", Bot(), views[A]},
    };
    for (const Case& c : cases) {
        const glm::vec3 origin{0, 0, 0}, ahead{0, 0, 8};
        Place(c.killer, OwnerOf(c.killer), origin, Facing(origin, ahead));
        Place(c.victim, OwnerOf(c.victim), ahead);
        SetHP(c.victim, OwnerOf(c.victim), 5.0f);
        Shoot(c.killer);
        Settle();
        // The killer is recorded by GetID, not by view id, so the number is read from the killer's
        // own copy.
        const int32_t killerID =
            In(OwnerOf(c.killer), [&] { return At(OwnerOf(c.killer), c.killer)->GetID(); });
        for (size_t i = 0; i < rig.size(); ++i) {
            In(i, [&] {
                Player* victim = At(i, c.victim);
                EXPECT_EQ(victim->GetStatus(), UNIT_STATUS::DIE) << c.what << " on " << i;
                EXPECT_EQ(victim->GetKillerID(), killerID) << c.what << " on " << i;
                EXPECT_EQ(victim->GetCurrentHP(), 0.0f) << c.what << " on " << i;
                EXPECT_EQ(At(i, c.killer)->GetKillPlayerCount(), 1) << c.what << " on " << i;
            });
        }
    }
}

TEST_F(CombatTable, AMineGoesOffForAnEnemyNotForItsPlacerOrATeamMate) {
    Meet(PLAY_MODE::TEAM_POINT);
    Teams();
    testsupport::LogCapture log;
    const glm::vec3 at{20, 0, 20};
    Place(views[B], B, at);
    In(B,
       [&] { Me(B)->GetView()->RPC(rpc::RpcMine, relay::RpcTarget::Master(), at, 70.0f, 3.5f); });
    Settle();
    auto mines = [&](size_t i) {
        return In(i, [] { return ObjectManager::GetMineList().size(); });
    };
    ASSERT_EQ(mines(A), 1u);
    // The placer standing on it, then a team-mate beside it: nothing.
    Place(views[A], A, at + glm::vec3(0.5f, 0, 0));
    Settle();
    for (size_t i = 0; i < rig.size(); ++i) EXPECT_EQ(mines(i), 1u) << i;
    // Also pins the starting 100 that the blast is later subtracted from.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(HP(i, views[i]), 100.0f);
    // An enemy: it goes off on every client and hurts all three, once each.
    Place(views[C], C, at + glm::vec3(-1.0f, 0, 0));
    Settle();
    for (size_t i = 0; i < rig.size(); ++i) EXPECT_EQ(mines(i), 0u) << i;
    const float power = DataManager::GetWeaponData("Mine")->_power;
    // The team decides who sets the mine off, not who is hurt: placer at 0, team-mate at 0.5 and
    // enemy at 1.0 from it all lose the record's full power. Three reports would cost three times
    // that.
    for (size_t v = 0; v < 3; ++v) ExpectAgreedHP(views[v], 100.0f - power, "mine blast");
    EXPECT_EQ(log.Count("dropped from"), 0u);
}

TEST_F(CombatTable, TheChickenIsCarriedAndDeliveredAlikeEverywhere) {
    Meet(PLAY_MODE::TEAM_POINT);
    Teams();
    const WeaponData* chicken = DataManager::GetWeaponData("Chicken");
    // B and C take it up at once; the lower view id keeps it on every client.
    In(B, [&] { Me(B)->PickupWeapon(chicken, 1); });
    In(C, [&] { Me(C)->PickupWeapon(chicken, 1); });
    Settle();
    // Either player may turn out to be the keeper, so the carrier's client and team are worked out
    // from the ids instead of being fixed.
    const int32_t keeper = std::min(views[B], views[C]);
    const int32_t loser = std::max(views[B], views[C]);
    for (size_t i = 0; i < rig.size(); ++i)
        In(i, [&] {
            EXPECT_TRUE(At(i, keeper)->HaveChicken()) << i;
            EXPECT_FALSE(At(i, loser)->HaveChicken()) << i;
        });
    const size_t carrier = OwnerOf(keeper);
    const int team = In(carrier, [&] { return Me(carrier)->GetTeamNumber(); });
    const int before =
        In(A, [&] { return TeamManager::GetTeamScore(static_cast<TEAM_TYPE>(team)); });
    // The zone's call through the carrier's view.
    In(carrier, [&] {
        Me(carrier)->GetView()->RPC(rpc::RpcChickenScore, relay::RpcTarget::All(),
                                    int32_t{actors[carrier]});
    });
    Settle();
    const int point = static_cast<int>(DataManager::GetEtcData("team_carry_point")->_val1);
    for (size_t i = 0; i < rig.size(); ++i)
        In(i, [&] {
            EXPECT_FALSE(At(i, keeper)->HaveChicken()) << i;
            EXPECT_EQ(At(i, keeper)->GetCarryCount(), 1) << i;
            EXPECT_EQ(TeamManager::GetTeamScore(static_cast<TEAM_TYPE>(team)), before + point) << i;
        });
}

TEST_F(CombatTable, ForgedClaimsAreBoundedOrDroppedEverywhere) {
    Meet(PLAY_MODE::TEAM_POINT);
    Teams();
    testsupport::LogCapture log;
    const WeaponData* pistol = DataManager::GetWeaponData(2101);

    // Ten times the pistol's power, in C's own name and in A's.
    SetHP(views[B], B, 100.0f);
    // The first claim is in C's own name but asks for ten times the power; the second asks for a
    // normal hit but names A as owner while C sends it. Neither may cost B any HP.
    In(C, [&] {
        NetworkView* b = NetworkManager::FindView(views[B]);
        b->RPC(rpc::RpcDamage, relay::RpcTarget::Player(actors[B]), pistol->_power * 10.0f, false,
               int32_t{actors[C]}, int32_t{pistol->_id});
        b->RPC(rpc::RpcDamage, relay::RpcTarget::Player(actors[B]), pistol->_power, false,
               int32_t{actors[A]}, int32_t{pistol->_id});
    });
    Settle();
    ExpectAgreedHP(views[B], 100.0f, "forged hits");
    EXPECT_EQ(log.Count("RpcDamage dropped from " + std::to_string(actors[C])), 1u);

    // A mine with a huge radius and power: the master lays the record's.
    Place(views[B], B, {20, 0, 20});
    In(B, [&] {
        // The claimed spot is (0, 0, 0) while B stands at x 20, so the x of the mine shows which
        // of the two was used.
        Me(B)->GetView()->RPC(rpc::RpcMine, relay::RpcTarget::Master(), glm::vec3(0, 0, 0), 5000.0f,
                              9999.0f);
    });
    Settle();
    const WeaponData* mineRecord = DataManager::GetWeaponData("Mine");
    for (size_t i = 0; i < rig.size(); ++i) {
        In(i, [&] {
            ASSERT_EQ(ObjectManager::GetMineList().size(), 1u) << i;
            Mine* mine = ObjectManager::GetMineList()[0];
            EXPECT_FLOAT_EQ(mine->GetRadius(), mineRecord->_radius) << i;
            EXPECT_FLOAT_EQ(mine->GetPower(), mineRecord->_power) << i;
            EXPECT_EQ(mine->GetPlacerViewID(), views[B]) << i;
            // Laid where the master sees the placer, not where the call said.
            EXPECT_NEAR(mine->transform()->position().x, 20.0f, 0.01f) << i;
        });
    }

    // A dropped weapon with 9999 rounds, and one the sender never held.
    const WeaponData* rifle = DataManager::GetBaseWeaponData(WEAPON_DETAIL::AR);
    In(B, [&] { Me(B)->PickupWeapon(rifle, 30); });
    Settle();
    In(B, [&] {
        NetworkView* b = Me(B)->GetView();
        // Beside him but out of his reach, so he does not pick it up again.
        const glm::vec3 at = Me(B)->transform()->position() + glm::vec3(4, 0, 0);
        b->RPC(rpc::RpcDropWeapon, relay::RpcTarget::Master(), int32_t{rifle->_id}, int32_t{9999},
               at);
        b->RPC(rpc::RpcDropWeapon, relay::RpcTarget::Master(), int32_t{2501}, int32_t{5}, at);
        b->RPC(rpc::RpcDropWeapon, relay::RpcTarget::Master(), int32_t{rifle->_id}, int32_t{30},
               at);
    });
    Settle();
    EXPECT_EQ(log.Count("RpcDropWeapon dropped from " + std::to_string(actors[B])), 1u);
    // Of the three calls just one weapon reaches the ground, with the 30 rounds B was given and
    // not 9999.
    EXPECT_EQ(log.Count("Weapon dropped: " + rifle->_name + " with 30"), 1u);
    EXPECT_EQ(log.Count("Weapon dropped:"), 1u);

    // A chicken delivered that was never held.
    In(C, [&] {
        Me(C)->GetView()->RPC(rpc::RpcChickenScore, relay::RpcTarget::All(), int32_t{actors[C]});
    });
    Settle();
    for (size_t i = 0; i < rig.size(); ++i)
        In(i, [&] { EXPECT_EQ(At(i, views[C])->GetCarryCount(), 0) << i; });
    // The call goes to all three clients, C's own included, and each refuses it for itself, hence
    // three lines.
    EXPECT_EQ(log.Count("RpcChickenScore dropped from " + std::to_string(actors[C])), 3u);
}

}  // namespace
