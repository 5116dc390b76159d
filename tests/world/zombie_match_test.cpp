// Zombies over the relay with whole game clients on the field map: who
// drives a zombie, its attack, its death and taming.

#include <gtest/gtest.h>

#include <vector>

#include "combat/player.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/data/records/zombie_data.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/team_manager.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "tests/world/field_match.h"
#include "world/item_box.h"
#include "world/treasure_zombie.h"
#include "world/zombie.h"
#include "world/zombie_tree.h"

namespace {

using worldtest::FieldMatch;
using worldtest::kOpenGround;

constexpr size_t A = 0, B = 1, C = 2;
// Far enough from the open ground that no zombie there sees it.
const glm::vec3 kFarAway{-52.0f, 0.0f, -52.0f};

int32_t MakeZombie(FieldMatch& m, const glm::vec3& at, int idleType = 1) {
    const relay::ValueArray data =
        m.In(A, [&] { return Zombie::MakeSpawnData(ZOMBIE_TYPE::NORMAL, idleType); });
    return m.CreateRoomObject("Prefab/Zombie", at, data);
}

int32_t OwnerOf(FieldMatch& m, size_t i, int32_t viewID) {
    return m.In(i, [&] { return NetworkManager::FindView(viewID)->GetOwnerID(); });
}

TEST(ZombieMatch, TheClientWhosePlayerItFindsDrivesItAndItHitsOncePerAttack) {
    FieldMatch m(2);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    Player* b = m.SpawnPlayer(B, kOpenGround + glm::vec3(8, 0, 0));
    ASSERT_NE(b, nullptr);
    const int32_t zombie = MakeZombie(m, kOpenGround);
    const int32_t actorB = m.Actor(B);

    // B's search finds B's player and B takes the zombie over; A's copy
    // stops its agent and follows B's stream.
    ASSERT_TRUE(m.rig.StepUntil(
        [&] { return OwnerOf(m, A, zombie) == actorB && OwnerOf(m, B, zombie) == actorB; }));
    Zombie* onA = m.Find<Zombie>(A, zombie);
    Zombie* onB = m.Find<Zombie>(B, zombie);
    m.rig.Step(2);
    EXPECT_TRUE(m.In(B, [&] { return onB->IsControlledHere(); }));
    EXPECT_FALSE(m.In(A, [&] { return onA->IsControlledHere() || onA->_agent->enabled(); }));

    // It walks to B's player and attacks.
    ASSERT_TRUE(m.rig.StepUntil(
        [&] { return m.In(B, [&] { return onB->GetStatus() == UNIT_STATUS::SHOT; }); }, 900));
    EXPECT_EQ(m.In(B, [&] { return onB->GetTargetPlayer(); }), b);
    m.rig.Step(2);  // the call reaches A
    const float power = m.In(B, [&] { return static_cast<float>(onB->GetZombieData()->_power); });
    const float weaponTime = m.In(B, [&] { return onB->GetWeaponData()->_time; });
    // A's copy stands where B's zombie stands, one stream interval behind.
    const glm::vec3 pB = m.In(B, [&] { return onB->transform()->position(); });
    const glm::vec3 pA = m.In(A, [&] { return onA->transform()->position(); });
    EXPECT_LT(glm::length(pA - pB), 0.5f);
    EXPECT_EQ(m.In(A, [&] { return onA->GetStatus(); }), UNIT_STATUS::SHOT);

    // Every strike takes the zombie's power once, one weapon time apart.
    std::vector<float> hitsAt;
    float hp = m.In(B, [&] { return b->GetCurrentHP(); });
    for (int frame = 0; frame < 60 * 5; ++frame) {
        m.rig.Step();
        const float now = m.In(B, [&] {
            const float t = engine::Time::time();
            const float current = b->GetCurrentHP();
            if (current < hp) {
                EXPECT_FLOAT_EQ(hp - current, power);
                hitsAt.push_back(t);
            }
            hp = current;
            return t;
        });
        (void)now;
    }
    ASSERT_GE(hitsAt.size(), 3u);
    for (size_t i = 1; i < hitsAt.size(); ++i)
        EXPECT_NEAR(hitsAt[i] - hitsAt[i - 1], weaponTime, 1.5f / 60.0f);
    // A's copy of B's player shows the same loss once the strikes stop.
    m.In(B, [&] { b->SetInvincibilityTime(10.0f); });
    m.rig.Step(30);
    const float hpOnB = m.In(B, [&] { return b->GetCurrentHP(); });
    EXPECT_LT(hpOnB, m.In(B, [&] { return b->GetMaxHP(); }));
    EXPECT_FLOAT_EQ(m.In(A, [&] { return m.PlayerOf(A, B)->GetCurrentHP(); }), hpOnB);
}

}  // namespace

namespace {

// Every client's copy of a zombie as it stands.
struct Seen {
    bool alive;
    int killer;
};

TEST(ZombieMatch, AZombieKilledByTwoPlayersAtOnceIsCreditedOnceAndAlikeEverywhere) {
    // Twice: the master and another client, then two clients that are not
    // the master (their claims race to the master).
    struct Case {
        size_t first, second;
    };
    for (const Case c : {Case{A, B}, Case{B, C}}) {
        SCOPED_TRACE(c.first * 10 + c.second);
        FieldMatch m(3);
        m.JoinAll();
        for (size_t i : {A, B, C}) m.SpawnPlayer(i, kFarAway + glm::vec3(3.0f * i, 0, 0));
        const int32_t zombie = MakeZombie(m, kOpenGround);
        m.rig.Step(2);
        const int weapon = 2101;
        // Both hits land in the same round, each on its shooter's client,
        // and each takes all of that client's count of the zombie's HP.
        for (size_t shooter : {c.first, c.second}) {
            const int32_t actor = m.Actor(shooter);
            Zombie* z = m.Find<Zombie>(shooter, zombie);
            m.In(shooter, [&] { z->Damage(z->GetMaxHP(), false, actor, weapon); });
        }
        m.rig.Step();
        ASSERT_TRUE(m.rig.StepUntil([&] {
            return m.rig.InEach([&] {
                NetworkView* v = NetworkManager::FindView(zombie);
                return v && !v->GetComponent<Zombie>()->IsLive();
            });
        }));
        m.rig.Step(3);  // every client credits its copy's death
        // The first claim to reach the master wins: the master's own hit, or
        // the claim of the client that stepped first.
        const int32_t winner = m.Actor(c.first), loser = m.Actor(c.second);
        for (size_t i : {A, B, C}) {
            Zombie* z = m.Find<Zombie>(i, zombie);
            ASSERT_NE(z, nullptr);
            EXPECT_EQ(m.In(i, [&] { return z->GetKillerID(); }), winner) << i;
            const int won =
                m.In(i, [&] { return ObjectManager::FindPlayer(winner)->GetKillZombieCount(); });
            const int lost =
                m.In(i, [&] { return ObjectManager::FindPlayer(loser)->GetKillZombieCount(); });
            EXPECT_EQ(won, 1) << i;
            EXPECT_EQ(lost, 0) << i;
        }
        // 1.3 s after the death the driving client removes it everywhere.
        ASSERT_TRUE(m.rig.StepUntil([&] {
            return m.rig.InEach([&] { return NetworkManager::FindView(zombie) == nullptr; });
        }));
    }
}

TEST(ZombieMatch, ADeathOnlyTheMasterOrTheDrivingClientAnnouncesIsTaken) {
    FieldMatch m(3);
    m.JoinAll();
    for (size_t i : {A, B, C}) m.SpawnPlayer(i, kFarAway + glm::vec3(3.0f * i, 0, 0));
    const int32_t zombie = MakeZombie(m, kOpenGround);
    m.rig.Step(2);
    const int32_t actorB = m.Actor(B), actorC = m.Actor(C);
    const int32_t weapon = 2101;
    const auto liveEverywhere = [&] {
        return m.rig.InEach(
            [&] { return NetworkManager::FindView(zombie)->GetComponent<Zombie>()->IsLive(); });
    };
    // B neither is the master nor drives the zombie: his death call is
    // dropped, and so is a claim naming another killer than the claimer.
    m.In(B, [&] {
        NetworkView* v = NetworkManager::FindView(zombie);
        v->RPC(rpc::RpcDie, relay::RpcTarget::Others(), actorB, weapon);
        v->RPC(rpc::RpcClaimDie, relay::RpcTarget::Master(), actorC, weapon);
    });
    m.rig.Step(5);
    EXPECT_TRUE(liveEverywhere());
    // The master's announcement is taken everywhere.
    m.In(A, [&] {
        NetworkManager::FindView(zombie)->RPC(rpc::RpcDie, relay::RpcTarget::All(), actorC, weapon);
    });
    ASSERT_TRUE(m.rig.StepUntil([&] { return !liveEverywhere(); }));
    for (size_t i : {A, B, C})
        EXPECT_EQ(m.In(i, [&] { return m.Find<Zombie>(i, zombie)->GetKillerID(); }), actorC) << i;
}

TEST(ZombieMatch, AZombieFormPlayerTamesAZombieThatThenFollowsHimAndCountsForHim) {
    FieldMatch m(2);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    Player* b = m.SpawnPlayer(B, kOpenGround + glm::vec3(2, 0, 0));
    const int32_t zombie = MakeZombie(m, kOpenGround);
    const int32_t actorB = m.Actor(B);
    // B plays on as a zombie: his zombies leave him alone.
    m.In(B, [&] { b->_isZombie = true; });
    for (size_t i : {A, B}) m.In(i, [&] { ObjectManager::FindPlayer(actorB)->_isZombie = true; });
    m.rig.Step(120);
    EXPECT_EQ(OwnerOf(m, B, zombie), 0);  // nobody chased: still the master's

    Zombie* onB = m.Find<Zombie>(B, zombie);
    ASSERT_TRUE(m.In(B, [&] { return onB->SetTeamZombie(b); }));
    EXPECT_FALSE(m.In(B, [&] { return onB->SetTeamZombie(b); }));  // tamed already
    EXPECT_EQ(m.In(B, [&] { return ObjectManager::GetTamingZombies().size(); }), 1u);
    EXPECT_EQ(m.In(B, [&] { return b->GetZombieTamingCount(); }), 1);

    // Every client learns the tamer; B takes the zombie over, and the
    // master's stream from before it heard of the taming changes nothing.
    ASSERT_TRUE(m.rig.StepUntil([&] { return OwnerOf(m, A, zombie) == actorB; }));
    m.rig.Step(30);
    for (size_t i : {A, B})
        EXPECT_EQ(m.In(i, [&] { return m.Find<Zombie>(i, zombie)->GetTeamID(); }), actorB) << i;

    // It follows B when he walks off.
    m.In(B, [&] { b->Warp(kOpenGround + glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0)); });
    ASSERT_TRUE(m.rig.StepUntil(
        [&] {
            return m.In(B, [&] {
                return glm::length(onB->transform()->position() - b->transform()->position()) <
                       3.5f;
            });
        },
        600));
}

TEST(ZombieMatch, OnlyALiveWildZombieIsTamedAndOnlyForAZombieFormPlayer) {
    FieldMatch m(2);
    m.JoinAll();
    Player* a = m.SpawnPlayer(A, kFarAway);
    m.SpawnPlayer(B, kFarAway + glm::vec3(3, 0, 0));
    const int32_t zombie = MakeZombie(m, kOpenGround);
    const relay::ValueArray data =
        m.In(A, [] { return Zombie::MakeSpawnData(ZOMBIE_TYPE::TREASURE, 0); });
    const int32_t treasure =
        m.CreateRoomObject("Prefab/Zombie_Treasure", kOpenGround + glm::vec3(0, 0, -8), data);
    m.rig.Step(2);

    // B plays in human form: his announcement of a tame is dropped.
    const int32_t actorB = m.Actor(B);
    m.In(B, [&] {
        NetworkManager::FindView(zombie)->RPC(rpc::RpcTameZombie, relay::RpcTarget::Others(),
                                              actorB);
    });
    m.rig.Step(5);
    EXPECT_EQ(m.In(A, [&] { return m.Find<Zombie>(A, zombie)->GetTeamID(); }), 0);

    Zombie* z = m.Find<Zombie>(A, zombie);
    Zombie* t = m.Find<Zombie>(A, treasure);
    m.In(A, [&] {
        EXPECT_FALSE(t->SetTeamZombie(a));
        EXPECT_FALSE(z->SetTeamZombie(nullptr));
        z->RpcDie(m.Actor(A), 2101);
        EXPECT_FALSE(z->SetTeamZombie(a));
        EXPECT_EQ(z->GetTeamID(), 0);
    });
}

}  // namespace

namespace {

TEST(ZombieMatch, EveryClientShowsTheSameBodyAndTheSameTreasureRecord) {
    FieldMatch m(2);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    m.SpawnPlayer(B, kFarAway + glm::vec3(3, 0, 0));
    std::vector<int32_t> zombies;
    for (int i = 0; i < 6; ++i)
        zombies.push_back(MakeZombie(m, kOpenGround + glm::vec3(4.0f * i, 0, 0), i % 6));
    const relay::ValueArray treasure =
        m.In(A, [] { return Zombie::MakeSpawnData(ZOMBIE_TYPE::TREASURE, 0); });
    zombies.push_back(
        m.CreateRoomObject("Prefab/Zombie_Treasure", kOpenGround + glm::vec3(0, 0, -8), treasure));
    m.rig.Step(2);
    for (int32_t id : zombies) {
        auto look = [&](size_t i) {
            return m.In(i, [&] {
                Zombie* z = m.Find<Zombie>(i, id);
                return std::pair{z->_body ? z->_body->name() : std::string(),
                                 z->GetZombieData() ? z->GetZombieData()->_id : 0};
            });
        };
        EXPECT_FALSE(look(A).first.empty());
        EXPECT_EQ(look(A), look(B)) << id;
    }
    // The eating idle (type 5) spreads; type 0 plays as 1.
    EXPECT_EQ(m.In(B, [&] { return m.Find<Zombie>(B, zombies[0])->GetIdleType(); }), 1);
}

TEST(ZombieMatch, TheTreasureZombieWandersDropsFakeCoinsAndBurstsIntoSixCoins) {
    FieldMatch m(2, 1.0 / 30.0);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    m.SpawnPlayer(B, kFarAway + glm::vec3(3, 0, 0));
    const glm::vec3 start = kOpenGround;
    const relay::ValueArray data =
        m.In(A, [] { return Zombie::MakeSpawnData(ZOMBIE_TYPE::TREASURE, 0); });
    const int32_t id = m.CreateRoomObject("Prefab/Zombie_Treasure", start, data);
    auto* onA = m.Find<TreasureZombie>(A, id);
    auto* onB = m.Find<TreasureZombie>(B, id);
    ASSERT_TRUE(onA && onB);
    EXPECT_TRUE(m.rig.InEach([] { return ObjectManager::IsTreasure(); }));
    auto count = [&](size_t i, ITEMBOX_TYPE kind) {
        return m.In(i, [&] {
            return std::count_if(ObjectManager::GetBoxList().begin(),
                                 ObjectManager::GetBoxList().end(),
                                 [&](ItemBox* b) { return b && b->GetItemType() == kind; });
        });
    };

    // The master walks it; B's copy follows. A fake coin every 8 s.
    m.rig.Step(30 * 17);
    const glm::vec3 onMaster = m.In(A, [&] { return onA->transform()->position(); });
    EXPECT_GT(glm::length(onMaster - start), 5.0f);
    EXPECT_LT(glm::length(m.In(B, [&] { return onB->transform()->position(); }) - onMaster), 1.0f);
    EXPECT_EQ(count(B, ITEMBOX_TYPE::FOOD_FAKE), 2);

    // B kills it: six treasure coins, a quarter second apart, around it.
    const int32_t actorB = m.Actor(B);
    m.In(B, [&] { onB->Damage(onB->GetMaxHP(), false, actorB, 2101); });
    ASSERT_TRUE(m.rig.StepUntil([&] { return m.In(A, [&] { return !onA->IsLive(); }); }));
    const glm::vec3 died = m.In(A, [&] { return onA->transform()->position(); });
    std::vector<int> seen;
    for (int frame = 0; frame < 30 * 3; ++frame) {
        m.rig.Step();
        seen.push_back(static_cast<int>(count(B, ITEMBOX_TYPE::FOOD_TREASURE)));
    }
    EXPECT_EQ(seen.back(), 6);
    // They came one by one, not all at once.
    EXPECT_GT(std::count(seen.begin(), seen.end(), 3), 0);
    m.In(B, [&] {
        for (ItemBox* b : ObjectManager::GetBoxList()) {
            if (!b || b->GetItemType() != ITEMBOX_TYPE::FOOD_TREASURE) continue;
            const glm::vec3 d = b->transform()->position() - died;
            EXPECT_LE(std::abs(d.x), 0.5f + 1e-4f);
            EXPECT_LE(std::abs(d.z), 0.5f + 1e-4f);
        }
    });
    // Gone 5 s after its death; the next one may come.
    ASSERT_TRUE(m.rig.StepUntil(
        [&] { return m.rig.InEach([&] { return NetworkManager::FindView(id) == nullptr; }); },
        30 * 6));
    m.rig.Step(2);
    EXPECT_TRUE(m.rig.InEach([] { return !ObjectManager::IsTreasure(); }));
}

TEST(ZombieMatch, ATreasureZombieThatMakesNoProgressPicksANewWaypoint) {
    FieldMatch m(1, 1.0 / 30.0);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    const relay::ValueArray data =
        m.In(A, [] { return Zombie::MakeSpawnData(ZOMBIE_TYPE::TREASURE, 0); });
    const int32_t id = m.CreateRoomObject("Prefab/Zombie_Treasure", kOpenGround, data);
    auto* z = m.Find<TreasureZombie>(A, id);
    m.rig.Step(2);
    // It cannot walk (its legs are stuck): every 3 s a new point.
    m.In(A, [&] { z->_agent->SetSpeed(0.0f); });
    std::vector<const RegenPoint*> points;
    for (int frame = 0; frame < 30 * 10; ++frame) {
        m.rig.Step();
        const RegenPoint* p = m.In(A, [&] {
            return z->GetComponent<BehaviorTreeZombie>()->GetMoveZombie()->GetWaypoint();
        });
        if (points.empty() || points.back() != p) points.push_back(p);
    }
    // Three checks in 10 s; a draw may give the same point again.
    EXPECT_GE(points.size(), 3u);
}

}  // namespace

namespace {

TEST(ZombieMatch, AHitAlertsTheZombiesAroundItToSeeFarther) {
    FieldMatch m(1);
    m.JoinAll();
    Player* a = m.SpawnPlayer(A, kOpenGround + glm::vec3(0, 0, -30));
    const int32_t near = MakeZombie(m, kOpenGround);
    const int32_t beside = MakeZombie(m, kOpenGround + glm::vec3(6, 0, 0));
    const int32_t far = MakeZombie(m, kOpenGround + glm::vec3(-14, 0, 0));
    m.rig.Step(120);
    for (int32_t z : {near, beside, far})
        EXPECT_EQ(m.In(A, [&] { return m.Find<Zombie>(A, z)->GetStatus(); }), UNIT_STATUS::IDLE);
    // A hit on one: it and its neighbour within 10 m see 50 m and find the
    // player 30 m off; the zombie 14 m away does not.
    const int32_t actor = m.Actor(A);
    m.In(A, [&] { m.Find<Zombie>(A, near)->Damage(1.0f, false, actor, 2101); });
    EXPECT_FLOAT_EQ(m.In(A, [&] { return m.Find<Zombie>(A, beside)->GetAddDetect(); }), 30.0f);
    // The hit one searches at once, its neighbour at its next search.
    m.rig.Step(2);
    EXPECT_EQ(m.In(A, [&] { return m.Find<Zombie>(A, near)->GetTargetPlayer(); }), a);
    m.rig.Step(60);
    EXPECT_EQ(m.In(A, [&] { return m.Find<Zombie>(A, beside)->GetTargetPlayer(); }), a);
    EXPECT_EQ(m.In(A, [&] { return m.Find<Zombie>(A, far)->GetTargetPlayer(); }), nullptr);
}

TEST(ZombieMatch, ZombiesStopAndIdleOnceTheTwoTeamMatchHasEnded) {
    FieldMatch m(1);
    m.JoinAll();
    m.SpawnPlayer(A, kOpenGround + glm::vec3(8, 0, 0));
    const int32_t id = MakeZombie(m, kOpenGround);
    Zombie* z = m.Find<Zombie>(A, id);
    ASSERT_TRUE(m.rig.StepUntil(
        [&] { return m.In(A, [&] { return z->GetStatus() != UNIT_STATUS::IDLE; }); }));
    m.In(A, [] { TeamManager::SetIsEnd(true); });
    m.rig.Step();
    EXPECT_EQ(m.In(A, [&] { return z->GetStatus(); }), UNIT_STATUS::IDLE);
    EXPECT_FALSE(m.In(A, [&] { return z->_agent->enabled(); }));
    const glm::vec3 at = m.In(A, [&] { return z->transform()->position(); });
    m.rig.Step(60);
    EXPECT_LT(glm::length(m.In(A, [&] { return z->transform()->position(); }) - at), 1e-3f);
}

TEST(ZombieMatch, TheEatingIdleSpreadsToZombiesWithinFiveMetres) {
    FieldMatch m(1);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    const int32_t eater = MakeZombie(m, kOpenGround, Zombie::EAT_IDLE);
    const int32_t near = MakeZombie(m, kOpenGround + glm::vec3(4, 0, 0), 2);
    const int32_t far = MakeZombie(m, kOpenGround + glm::vec3(-6, 0, 0), 2);
    m.rig.Step(60 * 2 + 5);
    EXPECT_EQ(m.In(A, [&] { return m.Find<Zombie>(A, near)->GetIdleType(); }), Zombie::EAT_IDLE);
    EXPECT_EQ(m.In(A, [&] { return m.Find<Zombie>(A, far)->GetIdleType(); }), 2);
    (void)eater;
}

}  // namespace

namespace {

TEST(ZombieMatch, AThrowIsReportedOnceByTheClientThatDrivesTheZombie) {
    FieldMatch m(3);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    m.SpawnPlayer(C, kFarAway + glm::vec3(3, 0, 0));
    Player* b = m.SpawnPlayer(B, kOpenGround + glm::vec3(10, 0, 0));
    // The spitter throws from 14 m.
    const relay::ValueArray data =
        m.In(A, [] { return Zombie::MakeSpawnData(ZOMBIE_TYPE::SPECIAL, 1); });
    const int32_t id = m.CreateRoomObject("Prefab/Zombie_Special_102", kOpenGround, data);
    Zombie* onB = m.Find<Zombie>(B, id);
    ASSERT_TRUE(m.rig.StepUntil(
        [&] { return m.In(B, [&] { return onB->GetStatus() == UNIT_STATUS::SHOT; }); }, 600));
    EXPECT_TRUE(m.In(B, [&] { return onB->IsControlledHere(); }));
    const float power = m.In(B, [&] { return static_cast<float>(onB->GetPower()); });
    const float time = m.In(B, [&] { return onB->GetWeaponData()->_time; });
    float hp = m.In(B, [&] { return b->GetCurrentHP(); });
    int hits = 0;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        m.rig.Step();
        m.In(B, [&] {
            const float now = b->GetCurrentHP();
            if (now < hp) {
                EXPECT_FLOAT_EQ(hp - now, power);
                ++hits;
            }
            hp = now;
        });
    }
    // Three clients fly the throw; one reports it: one hit per throw.
    EXPECT_NEAR(hits, static_cast<int>(8.0f / time), 1);
    EXPECT_GT(hits, 0);
}

}  // namespace
