// Real characters on several whole game clients: moving and its copies,
// the camera, who may change a player's state, a death's credit, spawn
// protection, the weapon mirror and the late joiner's team.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <glm/geometric.hpp>

#include <pugixml.hpp>

#include "combat/combat_templates.h"
#include "combat/main_camera.h"
#include "foundation/data/data_manager.h"
#include "match/match_protocol.h"
#include "match/team_manager.h"
#include "platform/physics/character_controller.h"
#include "platform/render/body.h"
#include "profile/achievement_manager.h"
#include "tests/combat/character_world.h"
#include "tests/support/engine_harness.h"
#include "tests/support/state_hash.h"
#include "world/ai_player.h"

namespace combattest {
namespace {

// Client numbers, also used as indices into mine. JoinAll lets A in first, so A creates the room
// and is its master.
constexpr size_t A = 0, B = 1, C = 2;

float Gap(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

// Each client has a world of its own, so the position has to be read inside the client that owns
// the object p points to.
glm::vec3 At(CharacterWorld<2>& w, size_t client, Player* p) {
    return w.In(client, [&] { return p->transform()->position(); });
}

TEST(Characters, ACopyFollowsItsOwnerWithinOneStreamInterval) {
    CharacterWorld<2> w;
    ASSERT_TRUE(w.JoinAll());
    ASSERT_TRUE(w.SpawnAll());
    Player* copyOfA = w.Copy(B, A);
    ASSERT_NE(copyOfA, nullptr);
    // Two different objects stand for the same player, one in each client, so the comparisons
    // below are not of an object with itself.
    ASSERT_NE(copyOfA, w.mine[A]);

    bool copyWalked = false;
    for (int i = 0; i < 60; ++i) {
        w.In(A, [] { ObjectManager::PlayerMove({0, 0, 1}, 0.0f); });
        w.rig.Step();
        // Gathered over all frames, since a single look at the end could miss the walking state.
        copyWalked |= w.In(B, [&] { return copyOfA->GetStatus() == UNIT_STATUS::MOVE; });
    }
    const glm::vec3 stop = At(w, A, w.mine[A]);
    EXPECT_GT(Gap(stop, glm::vec3(0)), 5.0f);  // A walked
    EXPECT_TRUE(copyWalked);                   // and B saw it walk

    // A stops: within one stream interval (and the relay's delivery) B's
    // copy stands where A stands.
    const int interval = static_cast<int>(60.0f / NetworkManager::STREAM_RATE);
    const int delivery = 2;
    int frames = 0;
    // The limit of 60 frames ends the loop for a copy that never arrives, and the check below then
    // fails.
    while (Gap(At(w, B, copyOfA), stop) > 1e-3f && frames < 60) {
        w.rig.Step();
        ++frames;
    }
    EXPECT_LE(frames, interval + delivery);
    // A few frames more show that the copy stays at the spot and does not run past it.
    w.rig.Step(3);
    EXPECT_LT(Gap(At(w, B, copyOfA), stop), 1e-3f);
    w.In(B, [&] {
        EXPECT_EQ(copyOfA->GetStatus(), UNIT_STATUS::IDLE);
        // The copy was placed by the stream; its controller never walked.
        EXPECT_EQ(copyOfA->_controller->velocity(), glm::vec3(0.0f));
    });
}

TEST(Characters, TheCameraComesInFrontOfAWall) {
    CharacterWorld<2> w;
    ASSERT_TRUE(w.JoinAll());
    ASSERT_TRUE(w.SpawnAll());
    // The camera's distance from its parent, which shrinks when the camera is drawn in.
    auto length = [&] {
        return w.In(A, [] {
            return glm::length(ObjectManager::GetMainCamera()->GetTransform()->localPosition());
        });
    };
    // Measured before the wall exists, as the reference for both clients.
    const float rest = length();
    w.In(A, [] {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        // The wall is 0.5 deep around z = -2.25, so it reaches from -2.5 to -2.0, two metres
        // behind A at the origin. It is created in A's world only.
        wall->transform()->SetPosition({0.0f, 5.0f, -2.25f});
        wall->AddComponent<engine::BoxCollider>()->SetSize({30.0f, 10.0f, 0.5f});
    });
    // The stick is at rest for 180 frames, three seconds, so the camera has time to come in while
    // the player stays in place.
    for (int i = 0; i < 180; ++i) {
        w.In(A, [] { ObjectManager::PlayerMove({0, 0, 0}, 0.0f); });
        w.rig.Step();
    }
    EXPECT_LT(length(), rest - 2.0f);
    // B's camera has no wall behind B.
    EXPECT_NEAR(w.In(B,
                     [] {
                         return glm::length(
                             ObjectManager::GetMainCamera()->GetTransform()->localPosition());
                     }),
                rest, 1e-3f);
}

TEST(Characters, ForgedStateCallsOnAPlayerAreIgnoredOnEveryClient) {
    CharacterWorld<3> w;
    ASSERT_TRUE(w.JoinAll());
    ASSERT_TRUE(w.SpawnAll());
    const int32_t actorB = w.Actor(B);
    // B, through its copy of A's character, claims A died, revived as a
    // zombie, got protection, a snapshot and was hidden.
    Player* aOnB = w.Copy(B, A);
    w.In(B, [&] {
        NetworkView* v = aOnB->GetView();
        // The call returns true because sending works; it is the receivers that must ignore it.
        // That is why the results are checked on the clients and not here.
        EXPECT_TRUE(v->RPC(rpc::RpcDie, relay::RpcTarget::All(), actorB, int32_t{2101}));
        EXPECT_TRUE(v->RPC(rpc::RpcRevive, relay::RpcTarget::All(), true));
        EXPECT_TRUE(v->RPC(rpc::RPCInvincibilityTime, relay::RpcTarget::All(), 9.0f));
        // The eight values follow the order SendInit uses. Each differs from the real state, so a
        // snapshot that got through would show.
        EXPECT_TRUE(v->RPC(rpc::RpcInit, relay::RpcTarget::All(), int32_t{9}, int32_t{9},
                           int32_t{9}, int32_t{9}, int32_t{2101},
                           static_cast<int32_t>(UNIT_STATUS::DIE), int32_t{2}, false));
        EXPECT_TRUE(v->RPC(rpc::RpcActive, relay::RpcTarget::All(), false));
    });
    w.rig.Step(10);
    // B itself is checked too: a call sent to everyone must not change even the sender's own copy.
    for (size_t i : {A, B, C}) {
        Player* a = w.Copy(i, A);
        w.In(i, [&] {
            EXPECT_TRUE(a->IsLive()) << i;
            EXPECT_FALSE(a->_isZombie) << i;
            EXPECT_EQ(a->GetInvincibilityTime(), 0.0f) << i;
            EXPECT_EQ(a->GetKillPlayerCount(), 0) << i;
            EXPECT_TRUE(a->gameObject()->activeSelf()) << i;
        });
    }

    // A's own claims stand, its protection kept within 10 s.
    w.In(A, [&] {
        // The owner asks for 60 seconds and every client, its own included, holds about 10. The
        // tolerance of 0.2 leaves room for the frames that pass before the reading.
        w.mine[A]->GetView()->RPC(rpc::RPCInvincibilityTime, relay::RpcTarget::All(), 60.0f);
    });
    w.rig.Step(3);
    for (size_t i : {A, B, C}) {
        Player* a = w.Copy(i, A);
        EXPECT_NEAR(w.In(i, [&] { return a->GetInvincibilityTime(); }), 10.0f, 0.2f) << i;
    }

    // A team number comes from the player's owner or the master (A made
    // the room), not from a third client.
    Player* bOnC = w.Copy(C, B);
    // C is neither B's owner nor the master, so the team must still be 0 when A looks at it.
    w.In(C, [&] { bOnC->GetView()->RPC(rpc::RpcTeamNumber, relay::RpcTarget::All(), int32_t{2}); });
    w.rig.Step(5);
    Player* bOnA = w.Copy(A, B);
    EXPECT_EQ(w.In(A, [&] { return bOnA->GetTeamNumber(); }), 0);
    // The same call through A's copy of B is accepted, because A is the master.
    w.In(A, [&] { bOnA->GetView()->RPC(rpc::RpcTeamNumber, relay::RpcTarget::All(), int32_t{1}); });
    w.rig.Step(5);
    for (size_t i : {A, B, C}) {
        Player* b = w.Copy(i, B);
        EXPECT_EQ(w.In(i, [&] { return b->GetTeamNumber(); }), 1) << i;
    }
}

TEST(Characters, ARealDeathIsCreditedOnceOnEveryClient) {
    CharacterWorld<3> w;
    ASSERT_TRUE(w.JoinAll());
    ASSERT_TRUE(w.SpawnAll());
    const int32_t actorA = w.Actor(A), actorB = w.Actor(B), actorC = w.Actor(C);
    const WeaponData* rifle =
        w.In(B, [] { return DataManager::GetBaseWeaponData(WEAPON_DETAIL::AR); });
    ASSERT_NE(rifle, nullptr);
    const int32_t rifleId = rifle->_id;

    // B's shot lands: B's client tells A's, which applies it and announces the death.
    Player* aOnB = w.Copy(B, A);
    // With a single hit point left, one rifle hit is enough to kill.
    w.In(A, [&] { w.mine[A]->SetCurrentHP(1.0f); });
    w.In(B, [&] { NetworkManager::SendHit(aOnB, rifle->_power, false, actorB, rifleId); });
    // The three copies are looked up before the death and kept, each to be used only inside its
    // own client.
    std::array<Player*, 3> aOn{w.Copy(A, A), w.Copy(B, A), w.Copy(C, A)};
    ASSERT_TRUE(w.rig.StepUntil(
        [&] {
            // One client where A still lives is enough to go on waiting, so the condition holds
            // only when all three have seen the death.
            for (size_t i : {A, B, C})
                if (w.In(i, [&] { return aOn[i]->IsLive(); })) return false;
            return true;
        },
        30));
    // A second death call (from the owner, naming another killer) changes nothing.
    w.In(A, [&] {
        // Coming from the owner, this call has the right sender; it must fail because A is dead
        // already. If it counted, C would get a kill and the killer would change.
        w.mine[A]->GetView()->RPC(rpc::RpcDie, relay::RpcTarget::All(), actorC, int32_t{2101});
    });
    w.rig.Step(30);
    for (size_t i : {A, B, C}) {
        w.In(i, [&] {
            Player* a = ObjectManager::FindPlayer(actorA);
            EXPECT_EQ(a->GetKillerID(), actorB) << i;
            // Each client has weapon records of its own, so the expected pointer is looked up
            // within the same client.
            EXPECT_EQ(a->GetKillerWeapon(), DataManager::GetWeaponData(rifleId)) << i;
            EXPECT_EQ(ObjectManager::FindPlayer(actorB)->GetKillPlayerCount(), 1) << i;
            EXPECT_EQ(ObjectManager::FindPlayer(actorC)->GetKillPlayerCount(), 0) << i;
        });
    }
}

TEST(Characters, SpawnProtectionHoldsStillAndBlocksHits) {
    CharacterWorld<2> w;
    ASSERT_TRUE(w.JoinAll());
    ASSERT_TRUE(w.SpawnAll());
    const int32_t actorB = w.Actor(B);
    w.In(A, [] { ObjectManager::Rebirth(); });
    w.rig.Step(3);
    Player* aOnB = w.Copy(B, A);
    // Three frames take 0.05 s off the ten seconds, which the tolerance of 0.1 covers.
    EXPECT_NEAR(w.In(A, [&] { return w.mine[A]->GetInvincibilityTime(); }), 10.0f, 0.1f);
    EXPECT_NEAR(w.In(B, [&] { return aOnB->GetInvincibilityTime(); }), 10.0f, 0.1f);

    const glm::vec3 start = At(w, A, w.mine[A]);
    const float full = w.In(A, [&] { return w.mine[A]->GetCurrentHP(); });
    w.In(B, [&] { NetworkManager::SendHit(aOnB, 30.0f, false, actorB, 2101); });
    // More than 5 s left: the stick does nothing.
    for (int i = 0; i < 240; ++i) {
        w.In(A, [] { ObjectManager::PlayerMove({0, 0, 1}, 0.0f); });
        w.rig.Step();
    }
    EXPECT_LT(Gap(At(w, A, w.mine[A]), start), 1e-3f);
    // The hit sent before the loop has had 240 frames to arrive, so equal hit points mean that it
    // was blocked and not merely late.
    EXPECT_EQ(w.In(A, [&] { return w.mine[A]->GetCurrentHP(); }), full);
    // At 5 s it walks.
    for (int i = 0; i < 90; ++i) {
        w.In(A, [] { ObjectManager::PlayerMove({0, 0, 1}, 0.0f); });
        w.rig.Step();
    }
    EXPECT_GT(Gap(At(w, A, w.mine[A]), start), 1.0f);
    // Once it is over, hits land.
    ASSERT_TRUE(w.rig.StepUntil(
        [&] { return !w.In(A, [&] { return w.mine[A]->IsInvincibility(); }); }, 400));
    w.In(B, [&] { NetworkManager::SendHit(aOnB, 30.0f, false, actorB, 2101); });
    w.rig.Step(5);
    // Only the second hit of 30 is missing, so the first one was dropped and not kept for later.
    EXPECT_EQ(w.In(A, [&] { return w.mine[A]->GetCurrentHP(); }), full - 30.0f);
}

TEST(Characters, AHumanInTheTwoTeamModeIsProtectedForThreeSeconds) {
    CharacterWorld<2> w({}, PLAY_MODE::TEAM_POINT);
    ASSERT_TRUE(w.JoinAll());
    ASSERT_TRUE(w.SpawnAll());
    w.In(A, [] { ObjectManager::Rebirth(); });
    w.rig.Step(3);
    EXPECT_NEAR(w.In(A, [&] { return w.mine[A]->GetInvincibilityTime(); }), 3.0f, 0.1f);
    EXPECT_NEAR(w.In(B, [&] { return w.Copy(B, A)->GetInvincibilityTime(); }), 3.0f, 0.1f);
    // The player can already be steered while still protected, unlike in the first part of the
    // ten-second protection.
    EXPECT_TRUE(w.In(A, [&] { return w.mine[A]->IsContol(); }));
}

TEST(Characters, TheOthersHearOfAMountOnlyWhenTheWeaponChanges) {
    CharacterWorld<2> w;
    ASSERT_TRUE(w.JoinAll());
    ASSERT_TRUE(w.SpawnAll());
    // The mounts that belong to spawning are over before the capture begins, so they are not
    // counted.
    w.rig.Step(10);
    testsupport::LogCapture log;
    w.rig.Step(60);
    EXPECT_EQ(log.Count("Mounted Weapon ID"), 0u);  // nothing sent again frame by frame

    const WeaponData* rifle =
        w.In(A, [] { return DataManager::GetBaseWeaponData(WEAPON_DETAIL::AR); });
    w.In(A, [&] { w.mine[A]->PickupWeapon(rifle, 30); });
    w.rig.Step(10);
    // One pickup gives one line, although ten frames have passed since.
    EXPECT_EQ(log.Count("Mounted Weapon ID(1) " + rifle->_name), 1u);
    Player* aOnB = w.Copy(B, A);
    w.In(B, [&] {
        ASSERT_NE(aOnB->GetMainWeaponData(), nullptr);
        EXPECT_EQ(aOnB->GetMainWeaponData()->_id, rifle->_id);  // each client has its own records
        // The copy has to hold the rifle in its main slot and show its model, not merely know its
        // id.
        EXPECT_EQ(aOnB->GetMountWeaponSlot(), Player::MAIN_WEAPON_SLOT);
        EXPECT_NE(aOnB->GetWeaponModel(), nullptr);
    });
}

TEST(Characters, ALateJoinerAfterTheDealGetsTheSmallerTeam) {
    CharacterWorld<3> w({}, PLAY_MODE::TEAM_POINT);
    // The clients join one by one because C must stay out until the teams are dealt; JoinAll would
    // bring it in too early.
    w.Join(A);
    ASSERT_TRUE(w.rig.StepUntil([&] { return w.joined[A]; }));
    w.Join(B);
    ASSERT_TRUE(w.rig.StepUntil([&] { return w.joined[B]; }));
    w.Spawn(A, {0, 0, 0});
    w.Spawn(B, {6, 0, 0});
    // The deal below goes through A's copy of B, so that copy has to exist first.
    ASSERT_TRUE(w.rig.StepUntil([&] { return w.Copy(A, B) != nullptr; }));
    // A, the master, deals: A blue, B red.
    Player* bOnA = w.Copy(A, B);
    w.In(A, [&] {
        // The start is set before the numbers are sent, so that C finds a match already under way.
        TeamManager::SetStart(true);
        w.mine[A]->GetView()->RPC(rpc::RpcTeamNumber, relay::RpcTarget::All(), int32_t{1});
        bOnA->GetView()->RPC(rpc::RpcTeamNumber, relay::RpcTarget::All(), int32_t{2});
    });
    w.rig.Step(5);
    ASSERT_EQ(w.In(B, [&] { return w.mine[B]->GetTeamNumber(); }), 2);

    w.Join(C);
    ASSERT_TRUE(w.rig.StepUntil([&] { return w.joined[C]; }));
    w.Spawn(C, {12, 0, 0});
    ASSERT_TRUE(w.rig.StepUntil(
        [&] { return w.In(C, [&] { return w.mine[C]->GetTeamNumber(); }) != 0; }, 30));
    // Each team has one player at this point, so neither is smaller and the tie goes to team 1.
    EXPECT_EQ(w.In(C, [&] { return w.mine[C]->GetTeamNumber(); }), 1);
    Player* cOnA = w.Copy(A, C);
    EXPECT_EQ(w.In(A, [&] { return cOnA->GetTeamNumber(); }), 1);
    // C's own TeamManager has to agree with the number its character carries.
    EXPECT_EQ(w.In(C, [] { return TeamManager::GetTeam(); }), 1);
}

// The colour kind of a character's drawn body, as client `client` sees it.
engine::RenderKind BodyKind(CharacterWorld<3>& w, size_t client, Player* p) {
    return w.In(client, [&] {
        // The capsule is the shape taken as the character's body, so other drawn parts are passed
        // over. Without one the answer is Custom, a kind none of the checks expects.
        for (engine::Body* b : p->gameObject()->GetComponentsInChildren<engine::Body>(true))
            if (b->shape() == engine::Body::Shape::Capsule) return b->kind();
        return engine::RenderKind::Custom;
    });
}

TEST(Characters, EachBodyShowsWhoItIsToTheClientThatDrawsIt) {
    using engine::RenderKind;
    CharacterWorld<3> w({}, PLAY_MODE::TEAM_POINT);
    ASSERT_TRUE(w.JoinAll());
    ASSERT_TRUE(w.SpawnAll());
    // Before the teams are dealt everyone else is an enemy.
    EXPECT_EQ(BodyKind(w, A, w.mine[A]), RenderKind::OwnPlayer);
    // Nobody has a team yet, so an equal team number of 0 must not make two players team mates.
    EXPECT_EQ(BodyKind(w, A, w.Copy(A, B)), RenderKind::Enemy);
    EXPECT_EQ(BodyKind(w, A, w.Copy(A, C)), RenderKind::Enemy);

    // A and C blue, B red.
    w.In(A, [&] {
        TeamManager::SetStart(true);
        // The master gives out the numbers through its own copies: 1 to A and C, 2 to B.
        for (auto [who, team] : {std::pair{A, 1}, std::pair{B, 2}, std::pair{C, 1}})
            w.Copy(A, who)->GetView()->RPC(rpc::RpcTeamNumber, relay::RpcTarget::All(),
                                           int32_t{team});
    });
    w.rig.Step(5);
    // One look: what client sees when it draws the player of client of.
    struct Case {
        size_t client, of;
        RenderKind kind;
    };
    // The same player looks different from client to client: C is a team mate to A, an enemy to B
    // and its own player to C.
    for (Case c : {Case{A, A, RenderKind::OwnPlayer}, Case{A, B, RenderKind::Enemy},
                   Case{A, C, RenderKind::TeamMate}, Case{B, B, RenderKind::OwnPlayer},
                   Case{B, A, RenderKind::Enemy}, Case{B, C, RenderKind::Enemy},
                   Case{C, A, RenderKind::TeamMate}, Case{C, C, RenderKind::OwnPlayer}})
        EXPECT_EQ(BodyKind(w, c.client, w.Copy(c.client, c.of)), c.kind)
            << "client " << c.client << " sees " << c.of;
}

}  // namespace
}  // namespace combattest

namespace combattest {
namespace {

// Two clients walk and turn by a fixed script; A's hit lands on B midway.
std::vector<uint64_t> Walk(uint64_t seed, float turn) {
    testsupport::MatchRigOptions o;
    o.seed = seed;
    CharacterWorld<2> w(o);
    // EXPECT is used because an ASSERT returns without a value, which a function with a result
    // does not allow.
    EXPECT_TRUE(w.JoinAll());
    EXPECT_TRUE(w.SpawnAll());
    const int32_t actorA = w.Actor(A);
    Player* bOnA = w.Copy(A, B);
    std::vector<uint64_t> digests;
    // 180 rounds with two clients give 360 digests.
    for (int round = 0; round < 180; ++round) {
        w.In(A, [&] { ObjectManager::PlayerMove({0.3f, 0, 1}, turn); });
        // B turns the opposite way, so the two characters do not mirror each other's input.
        w.In(B, [&] { ObjectManager::PlayerMove({-1, 0, 0.5f}, -turn); });
        if (round == 90)
            w.In(A, [&] { NetworkManager::SendHit(bOnA, 25.0f, false, actorA, 2101); });
        w.rig.Step();
        // A's digest is stored before B's in each round. The caller relies on this order to name
        // the client and the round of a difference.
        for (size_t i : {A, B})
            digests.push_back(w.In(i, [] { return testsupport::StateHash::OfCurrentClient(); }));
    }
    return digests;
}

TEST(Characters, TheSameSeedAndInputsGiveTheSameCharactersEveryFrame) {
    const std::vector<uint64_t> first = Walk(3, 1.0f);
    const std::vector<uint64_t> second = Walk(3, 1.0f);
    // Equal lengths are required first, since the loop indexes both lists by the size of one.
    ASSERT_EQ(first.size(), second.size());
    // Stops at the first difference, the later ones being mere consequences. Index 181 would be
    // client 181 % 2 = 1 in round 181 / 2 = 90.
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "client " << i % 2 << " differs after round " << i / 2;
    // The digest sees the characters: another turn rate gives another match.
    const std::vector<uint64_t> other = Walk(3, 2.0f);
    EXPECT_NE(other.back(), first.back());
}

}  // namespace
}  // namespace combattest

namespace combattest {
namespace {

TEST(Characters, AStartWeaponIsTakenOnlyWhenItIsAHandgun) {
    CharacterWorld<2> w;
    ASSERT_TRUE(w.JoinAll());
    const int32_t rifle =
        w.In(A, [] { return DataManager::GetBaseWeaponData(WEAPON_DETAIL::AR)->_id; });
    const int32_t pistol =
        w.In(B, [] { return DataManager::GetBaseWeaponData(WEAPON_DETAIL::HG)->_id; });
    // A asks for a rifle and B for a handgun, both in the first value of the spawn data.
    w.SpawnWith(A, {0, 0.1f, 0}, {relay::Value(rifle), relay::Value(int32_t{0})});
    w.SpawnWith(B, {6, 0.1f, 0}, {relay::Value(pistol), relay::Value(int32_t{0})});
    // Each client must have its copy of the other before the weapons can be read.
    ASSERT_TRUE(w.rig.StepUntil([&] { return w.Copy(A, B) && w.Copy(B, A); }));
    w.rig.Step(3);
    // Reads the handgun slot of one player as client i holds it, so owner and copy are checked
    // alike.
    auto start = [&](size_t i, size_t of) {
        Player* p = w.Copy(i, of);
        return w.In(i, [&] { return p->GetWeapon(Player::SUB_WEAPON_SLOT)->_data->_id; });
    };
    for (size_t i : {A, B}) {
        // The refused rifle is replaced by the default weapon on both clients, so they do not
        // disagree about what A holds.
        EXPECT_EQ(start(i, A), Player::DEFAULT_WEAPON_ID) << i;
        EXPECT_EQ(start(i, B), pistol) << i;
    }
}

TEST(Characters, ASnapshotAfterACopysFirstFrameMountsTheWeaponItNames) {
    CharacterWorld<2> w;
    ASSERT_TRUE(w.JoinAll());
    ASSERT_TRUE(w.SpawnAll());
    // Five frames take the copies past their first one, the case this test is about.
    w.rig.Step(5);
    const int32_t rifle =
        w.In(A, [] { return DataManager::GetBaseWeaponData(WEAPON_DETAIL::AR)->_id; });
    w.In(A, [&] {
        // Sent by the owner and only to the others, so A's own character keeps its state while B's
        // copy takes the kill count and the rifle.
        w.mine[A]->GetView()->RPC(rpc::RpcInit, relay::RpcTarget::Others(), int32_t{1}, int32_t{0},
                                  int32_t{0}, int32_t{0}, rifle,
                                  static_cast<int32_t>(UNIT_STATUS::IDLE), int32_t{0}, true);
    });
    w.rig.Step(3);
    Player* aOnB = w.Copy(B, A);
    w.In(B, [&] {
        EXPECT_EQ(aOnB->GetKillPlayerCount(), 1);
        ASSERT_NE(aOnB->GetMainWeaponData(), nullptr);
        EXPECT_EQ(aOnB->GetMainWeaponData()->_id, rifle);
        EXPECT_EQ(aOnB->GetMountWeaponSlot(), Player::MAIN_WEAPON_SLOT);
        EXPECT_NE(aOnB->GetWeaponModel(), nullptr);
    });
}

// A bot killer gloats once in all, from the victim's client; an emote over
// a fresh kill counts once toward the emote achievement.
TEST(Characters, KillEmotesAreSentAndCountedOnce) {
    CharacterWorld<2> w;
    // The bot is a room object that both clients build, so each needs the template registered
    // before the bot is created.
    for (size_t i : {A, B})
        w.In(i, [] {
            engine::Resources::RegisterTemplate("Prefab/AIPlayer", [](engine::GameObject& r) {
                BuildCharacter(r, [](engine::GameObject& o) { return o.AddComponent<AIPlayer>(); });
            });
        });
    ASSERT_TRUE(w.JoinAll());
    ASSERT_TRUE(w.SpawnAll());
    const int32_t actorA = w.Actor(A);
    w.In(A, [] {
        NetworkManager::InstantiateRoomObject(
            "Prefab/AIPlayer", {20, 0.1f, 0}, glm::quat(1, 0, 0, 0), 0,
            {relay::Value(0.0), relay::Value(int32_t{-1}), relay::Value(int32_t{1})});
    });
    // Both registries must list the bot, because its view is taken from element 0 on each client
    // below.
    ASSERT_TRUE(w.rig.StepUntil([&] {
        return w.In(A, [] { return ObjectManager::GetAIList().size(); }) == 1 &&
               w.In(B, [] { return ObjectManager::GetAIList().size(); }) == 1;
    }));
    // Every client counts the emotes its copy of the bot receives.
    std::array<std::vector<int32_t>, 2> emotes;
    for (size_t i : {A, B})
        w.In(i, [&] {
            // The client number is captured by value, since the handler runs after the loop has
            // ended.
            ObjectManager::GetAIList()[0]->GetView()->RegisterRpc<int32_t>(
                rpc::RpcEmoticon,
                [&emotes, i](int32_t id, const RpcInfo&) { emotes[i].push_back(id); });
        });

    // The bot kills B's player: B's client announces it and sends the emote.
    w.In(B, [&] { w.mine[B]->Die(-1, 2101); });
    w.rig.Step(10);
    for (size_t i : {A, B}) {
        // An ASSERT, because the next line reads the first element. Two entries would mean that
        // more than one client had sent the emote.
        ASSERT_EQ(emotes[i].size(), 1u) << i;
        EXPECT_NE(w.In(i, [&] { return DataManager::GetEmoticonData(emotes[i][0]); }), nullptr);
        EXPECT_EQ(w.In(i, [] { return ObjectManager::GetAIList()[0]->GetKillPlayerCount(); }), 1);
    }

    // B's player again, now by A's hand: A's emotes over it count once.
    w.In(B, [&] { w.mine[B]->GetView()->RPC(rpc::RpcRevive, relay::RpcTarget::All(), false); });
    w.In(A, [] {
        // Loaded on A only after the bot's kill, with a single achievement, so that the count at
        // the end comes from A's own emotes.
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("root");
        root.append_child("achievement").append_attribute("id") = 11;  // the emote one
        AchievementManager::Load(root);
    });
    // Lets the revival reach both clients before the next death is announced.
    w.rig.Step(3);
    w.In(B, [&] { w.mine[B]->Die(actorA, 2101); });
    w.rig.Step(5);
    w.In(A, [] {
        // Two emotes follow a single kill, and the count of 1 shows that the second adds nothing.
        NetworkManager::SendEmoticon(1);
        NetworkManager::SendEmoticon(2);
    });
    w.rig.Step(5);
    EXPECT_EQ(w.In(A, [] { return AchievementManager::GetCount(); }), 1);
}

}  // namespace
}  // namespace combattest
