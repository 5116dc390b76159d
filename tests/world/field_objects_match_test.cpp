// Field objects over the relay with whole game clients on the field map:
// item boxes, air drops, the treasure zombie and the evacuation ship.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/item_data.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/resources/resource_manager.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "profile/weapon_manager.h"
#include "tests/world/field_match.h"
#include "world/chicken_zone.h"
#include "world/drop_box.h"
#include "world/item_box.h"
#include "world/leave_zone.h"
#include "world/treasure_zombie.h"
#include "world/zombie_tree.h"

namespace {

using worldtest::FieldMatch;
using worldtest::kOpenGround;

// Client numbers. A is client 0, which joins first, creates the room and is the master; B and C
// are ordinary clients.
constexpr size_t A = 0, B = 1, C = 2;
// About 80 m from kOpenGround, so a player parked here does not touch the boxes made there.
const glm::vec3 kFarAway{-52.0f, 0.0f, -52.0f};

// The item's name picks the prefab, and the data travels with the object to every client. The box
// is made by the master, and the call returns once each client has its copy.
int32_t MakeBox(FieldMatch& m, const std::string& item, const glm::vec3& at,
                const relay::ValueArray& data = {}) {
    return m.CreateRoomObject("Prefab/Items/" + item, at, data);
}

// True once the view is missing on every client, so the removal must have reached all of them and
// not just the master.
bool GoneEverywhere(FieldMatch& m, int32_t viewID) {
    return m.rig.InEach([&] { return NetworkManager::FindView(viewID) == nullptr; });
}

TEST(ItemBoxMatch, TwoPlayersAtOneBoxInTheSameFrameAndOnlyOneGetsIt) {
    FieldMatch m(3);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    // B and C arrive at the box in the same round; it is taken on contact.
    Player* b = m.SpawnPlayer(B, kFarAway + glm::vec3(40, 0, 0));
    Player* c = m.SpawnPlayer(C, kFarAway + glm::vec3(44, 0, 0));
    // The data gives the box two units, so the counts at the end show who received them and
    // whether they were split.
    const int32_t box = MakeBox(m, "heal", kOpenGround, {relay::Value(int32_t{2})});
    // Both players are put half a metre from the box, on opposite sides, so neither is closer to
    // it.
    m.In(B, [&] { b->Warp(kOpenGround + glm::vec3(0.5f, 0, 0), glm::quat(1, 0, 0, 0)); });
    m.In(C, [&] { c->Warp(kOpenGround + glm::vec3(-0.5f, 0, 0), glm::quat(1, 0, 0, 0)); });
    // Both ask before either hears back.
    m.rig.Step();
    // The asking client marks its own copy as taken without waiting for an answer, so for a moment
    // both clients show the box as taken.
    EXPECT_TRUE(m.In(B, [&] { return m.Find<ItemBox>(B, box)->IsTaken(); }));
    EXPECT_TRUE(m.In(C, [&] { return m.Find<ItemBox>(C, box)->IsTaken(); }));
    // Asking alone hands out nothing; the units come only with the master's answer.
    EXPECT_EQ(m.In(B, [&] { return b->GetInventory(INVENTORY::HEAL); }), 0);
    ASSERT_TRUE(m.rig.StepUntil([&] { return GoneEverywhere(m, box); }));
    // Two more rounds give a second, wrong grant still on its way the time to arrive and show up
    // in the counts.
    m.rig.Step(2);
    const int healB = m.In(B, [&] { return b->GetInventory(INVENTORY::HEAL); });
    const int healC = m.In(C, [&] { return c->GetInventory(INVENTORY::HEAL); });
    // The box's two units went to exactly one of them: the first asker.
    EXPECT_EQ(healB, 2);
    EXPECT_EQ(healC, 0);
}

TEST(ItemBoxMatch, TheChickenIsCarriedOnlyOnceTheMasterGrantsTheBox) {
    FieldMatch m(2);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    Player* b = m.SpawnPlayer(B, kFarAway + glm::vec3(40, 0, 0));
    const int32_t box = MakeBox(m, "chicken", kOpenGround);
    // A carrier holds the chicken as his main weapon, so the name of that weapon's record tells
    // whether he has it. A player without a main weapon carries nothing.
    auto carries = [&] {
        return m.In(B, [&] {
            const WeaponData* main = b->GetMainWeaponData();
            return main && main->_name == "Chicken";
        });
    };
    m.In(B, [&] { b->Warp(kOpenGround + glm::vec3(0.5f, 0, 0), glm::quat(1, 0, 0, 0)); });
    m.rig.Step();
    EXPECT_TRUE(m.In(B, [&] { return m.Find<ItemBox>(B, box)->IsTaken(); }));
    // The box is already marked as taken on B, but his weapon must not change before the grant
    // arrives.
    EXPECT_FALSE(carries());
    ASSERT_TRUE(m.rig.StepUntil([&] { return carries(); }));
    ASSERT_TRUE(m.rig.StepUntil([&] { return GoneEverywhere(m, box); }));
}

TEST(ItemBoxMatch, TheMasterRefusesAnAskerWhoIsNotAtTheBox) {
    FieldMatch m(2);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    Player* b = m.SpawnPlayer(B, kFarAway + glm::vec3(0, 0, 10));
    const int32_t box = MakeBox(m, "food_zombie", kOpenGround);
    const int food = m.In(B, [] { return PlayManager::GetFood(); });
    // Called directly because B stands about 72 m from the box and would not ask for it by
    // contact.
    m.In(B, [&] { m.Find<ItemBox>(B, box)->PickUp(); });
    // Half a second at the default step of 1/60 s, to let the request and any answer cross the
    // relay before checking that nothing changed.
    m.rig.Step(30);
    EXPECT_FALSE(GoneEverywhere(m, box));
    EXPECT_EQ(m.In(B, [] { return PlayManager::GetFood(); }), food);
    (void)b;
}

}  // namespace

namespace {

// What an air drop's announcement does on every client: the crate from
// its pool at the place, falling from there.
void PlaceCrate(FieldMatch& m, size_t i, const glm::vec3& at) {
    m.In(i, [&] {
        std::vector<const ItemData*> items;
        // Item ids run from 1 up to and including the count. Ids without a record are skipped, and
        // so are items whose _dropbox is not positive.
        for (int id = 1; id <= DataManager::GetItemCount(); ++id)
            if (const ItemData* item = DataManager::GetItemData(id); item && item->_dropbox > 0)
                items.push_back(item);
        ObjectManager::SetDropBoxItemList(DROPBOX_TYPE::NONE, items);
        engine::GameObject* o = ResourceManager::Load("Prefab/Items/DropBox", nullptr, at);
        auto* crate = o->GetComponent<DropBox>();
        crate->Drop(at);
        // Once added, the crate is what GetDropBox returns for this type. The tests reach it that
        // way, and take a null there as the sign that it has gone back to its pool.
        ObjectManager::AddDropBox(crate);
    });
}

// Collects client i's boxes less than 2 m from the place, skipping empty entries in the list. The
// result is gathered anew on every call, so it can be polled while boxes are still arriving.
std::vector<ItemBox*> BoxesNear(FieldMatch& m, size_t i, const glm::vec3& at) {
    return m.In(i, [&] {
        std::vector<ItemBox*> out;
        for (ItemBox* box : ObjectManager::GetBoxList())
            if (box && glm::length(box->transform()->position() - at) < 2.0f) out.push_back(box);
        return out;
    });
}

TEST(AirDropMatch, FallsAfterThirtySecondsAndOpensIntoACoinBoxAndThreeOthers) {
    FieldMatch m(2, 1.0 / 30.0);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    m.SpawnPlayer(B, kFarAway + glm::vec3(3, 0, 0));
    // Several drops in turn, at places far apart, so the draws vary.
    for (int drop = 0; drop < 4; ++drop) {
        SCOPED_TRACE(drop);
        // The places are 12 m apart, so the 2 m reach of BoxesNear leaves out the boxes of earlier
        // drops.
        const glm::vec3 at = kOpenGround + glm::vec3(0, 0, -12.0f * drop);
        // Both clients place their own crate before the next round, so the two clocks run side by
        // side.
        for (size_t i : {A, B}) PlaceCrate(m, i, at);
        DropBox* onB = m.In(B, [] {
            return ObjectManager::GetDropBox(DROPBOX_TYPE::NONE)->GetComponent<DropBox>();
        });
        // At 1/30 s a step, 30 rounds make a second. After 29 s the crate still waits with its
        // body hidden; the 31 rounds below end one round past 30 s, which leaves room for rounding
        // in the step.
        m.rig.Step(29 * 30);
        EXPECT_EQ(m.In(B, [&] { return onB->GetStatus(); }), DropBox::DROPBOX_STATUS::WAIT);
        EXPECT_FALSE(m.In(B, [&] { return onB->_body->activeSelf(); }));
        m.rig.Step(31);
        EXPECT_EQ(m.In(B, [&] { return onB->GetStatus(); }), DropBox::DROPBOX_STATUS::DROP);
        // It lands, opens and goes back to its pool on every client; the
        // master's opening made the boxes.
        ASSERT_TRUE(m.rig.StepUntil([&] {
            return m.rig.InEach(
                [] { return ObjectManager::GetDropBox(DROPBOX_TYPE::NONE) == nullptr; });
        }));
        ASSERT_TRUE(m.rig.StepUntil([&] { return BoxesNear(m, B, at).size() == 4; }));
        // The contents are drawn at random, so beyond the one coin box only the upper limits can
        // be checked. Each test of a box adds 0 or 1.
        int coins = 0, weapons = 0, specials = 0;
        for (ItemBox* box : BoxesNear(m, B, at)) {
            coins += box->GetItemType() == ITEMBOX_TYPE::FOOD_DROPBOX;
            weapons += box->IsWeapon();
            specials += box->IsSpecial();
        }
        EXPECT_EQ(coins, 1);
        EXPECT_LE(weapons, 2);
        EXPECT_LE(specials, 1);
    }
}

TEST(AirDropMatch, ACrateWhoseFallNeverReportsStillOpens) {
    FieldMatch m(1, 1.0 / 30.0);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    PlaceCrate(m, A, kOpenGround);
    m.In(A, [] {
        // With the animator off, the fall animation cannot report its end, so only the crate's own
        // clock is left to open it.
        DropBox* crate = ObjectManager::GetDropBox(DROPBOX_TYPE::NONE)->GetComponent<DropBox>();
        // A body without its fall animation.
        crate->_body->GetComponent<engine::Animator>()->SetEnabled(false);
    });
    // This is 30 s of waiting and 4 s of falling, and the crate must still be there. The 2 s that
    // follow take it past the fall's time limit, after which it has to be gone and have left its
    // usual four boxes.
    m.rig.Step(30 * 30 + 30 * 4);
    EXPECT_NE(m.In(A, [] { return ObjectManager::GetDropBox(DROPBOX_TYPE::NONE); }), nullptr);
    m.rig.Step(30 * 2);
    EXPECT_EQ(m.In(A, [] { return ObjectManager::GetDropBox(DROPBOX_TYPE::NONE); }), nullptr);
    EXPECT_EQ(BoxesNear(m, A, kOpenGround).size(), 4u);
}

}  // namespace

namespace {

TEST(ShipMatch, ArrivesWaitsTakesExactlyOneBoarderAndEndsHisMatch) {
    FieldMatch m(3, 1.0 / 30.0);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    // Leave zones are numbered in the order the map lists them, starting at 0.
    LeaveZone* zoneOnA = m.In(A, [] { return LeaveZone::Find(0); });
    ASSERT_NE(zoneOnA, nullptr);
    const glm::vec3 goal = m.In(A, [&] { return zoneOnA->transform()->position(); });
    // Two players stand at the goal; both claim in the same round.
    Player* b = m.SpawnPlayer(B, goal + glm::vec3(0.5f, 0, 0));
    Player* c = m.SpawnPlayer(C, goal + glm::vec3(-0.5f, 0, 0));

    // The master calls the ship; every client runs the call from then on.
    m.In(A, [] {
        // Sent to all, so the master runs the call as well as the others.
        NetworkManager::GetMaster()->RPC(rpc::CreateShip, relay::RpcTarget::All(), int32_t{0});
    });
    m.rig.Step(2);
    for (size_t i : {A, B, C})
        EXPECT_EQ(m.In(i, [] { return LeaveZone::Find(0)->GetMode(); }), LeaveZone::MODE::ARRIVE)
            << i;
    // About 29 s into the 30 s arrival the ship is still coming in, and the players at the goal
    // have not been able to cut that short.
    m.rig.Step(30 * 29);
    EXPECT_EQ(m.In(B, [] { return LeaveZone::Find(0)->GetMode(); }), LeaveZone::MODE::ARRIVE);
    // A boarder ends the wait at once, so the departure must start within these 5 s. An unclaimed
    // ship would still be in its 30 s wait by then.
    ASSERT_TRUE(m.rig.StepUntil(
        [&] {
            return m.rig.InEach(
                [] { return LeaveZone::Find(0)->GetMode() == LeaveZone::MODE::LEAVE; });
        },
        30 * 5));

    // One boarder, the same on every client.
    Player* boarderOnA = m.In(A, [] { return LeaveZone::Find(0)->GetBoarder(); });
    ASSERT_NE(boarderOnA, nullptr);
    const int32_t boarder = m.In(A, [&] { return boarderOnA->GetID(); });
    for (size_t i : {B, C}) {
        EXPECT_EQ(m.In(i,
                       [] {
                           Player* p = LeaveZone::Find(0)->GetBoarder();
                           // A client that knows of no boarder gives 0, so it fails the comparison
                           // instead of dereferencing null.
                           return p ? p->GetID() : 0;
                       }),
                  boarder)
            << i;
    }
    // Which of the two gets aboard is left open, so the checks below are written for whoever did.
    // Any id other than B's is taken to be C's.
    const size_t on = boarder == m.Actor(B) ? B : C, off = on == B ? C : B;
    Player* mine = on == B ? b : c;
    Player* other = on == B ? c : b;
    // Each player is asked on his own client, where his match is decided.
    EXPECT_TRUE(m.In(on, [&] { return mine->IsLeave(); }));
    EXPECT_FALSE(m.In(off, [&] { return other->IsLeave(); }));

    // His match ends 5 s into the departure; the other player's goes on.
    m.rig.Step(30 * 4);
    // Still playing about 4 s into the departure and finished 2 s later: this brackets the 5 s
    // mark without fixing the exact round.
    EXPECT_FALSE(m.In(on, [&] { return mine->IsEnd(); }));
    m.rig.Step(30 * 2);
    EXPECT_TRUE(m.In(on, [&] { return mine->IsEnd(); }));
    EXPECT_FALSE(m.In(off, [&] { return other->IsEnd(); }));
    // The ship is gone 20 s after it left.
    ASSERT_TRUE(m.rig.StepUntil(
        [&] { return m.rig.InEach([] { return LeaveZone::Find(0)->IsReady(); }); }, 30 * 16));
}

TEST(ShipMatch, NobodyAboardMeansAnEmptyDepartureAfterTheWholeWait) {
    FieldMatch m(1, 1.0 / 30.0);
    m.JoinAll();
    Player* a = m.SpawnPlayer(A, kFarAway);
    // A zombie-form player at the goal may not board.
    const glm::vec3 goal = m.In(A, [] { return LeaveZone::Find(0)->transform()->position(); });
    m.In(A, [&] {
        // He is placed right at the goal, so his zombie form is the thing that has to keep him off
        // the ship.
        a->_isZombie = true;
        a->Warp(goal, glm::quat(1, 0, 0, 0));
        ObjectManager::CreateShip(0);
    });
    // One round past the 30 s arrival, so the wait has just begun. The 29 s below stay inside its
    // 30 s, and the last 2 s carry the ship over into its departure.
    m.rig.Step(30 * 30 + 1);
    EXPECT_EQ(m.In(A, [] { return LeaveZone::Find(0)->GetMode(); }), LeaveZone::MODE::WAIT);
    m.rig.Step(30 * 29);
    EXPECT_EQ(m.In(A, [] { return LeaveZone::Find(0)->GetMode(); }), LeaveZone::MODE::WAIT);
    m.rig.Step(30 * 2);
    EXPECT_EQ(m.In(A, [] { return LeaveZone::Find(0)->GetMode(); }), LeaveZone::MODE::LEAVE);
    EXPECT_EQ(m.In(A, [] { return LeaveZone::Find(0)->GetBoarder(); }), nullptr);
    EXPECT_FALSE(m.In(A, [&] { return a->IsLeave(); }));
}

}  // namespace

namespace {

TEST(ItemBoxMatch, AWeaponOfAnotherClassIsOfferedWhileNearAndTakenOnDemand) {
    FieldMatch m(1);
    m.JoinAll();
    Player* a = m.SpawnPlayer(A, kFarAway);
    const WeaponData* smg =
        m.In(A, [] { return WeaponManager::GetMountedData(WEAPON_DETAIL::SMG); });
    ASSERT_NE(smg, nullptr);
    // With an SR in the main slot the SMG in the box is of another class, so contact offers it
    // instead of taking it.
    m.In(A, [&] {
        a->SetWeapon(Player::MAIN_WEAPON_SLOT, WeaponManager::GetMountedData(WEAPON_DETAIL::SR), 5);
    });
    const int32_t id = MakeBox(m, "smg", kOpenGround);
    ItemBox* box = m.Find<ItemBox>(A, id);
    const int bullets = m.In(A, [&] { return box->GetCount(); });
    // A box made without data holds as many bullets as the weapon's record gives.
    EXPECT_EQ(bullets, smg->_bulletNum);
    // Looks only at the first place in the list, which is enough with a single box on the ground.
    auto listed = [&] {
        return m.In(A, [&] { return ObjectManager::GetPickableWeaponList()[0] == box; });
    };

    m.In(A, [&] { a->Warp(kOpenGround + glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0)); });
    m.rig.Step(2);
    // At 1 m the box is within reach and offered, yet it stays untouched until the player asks for
    // it.
    EXPECT_FALSE(m.In(A, [&] { return box->IsTaken(); }));
    EXPECT_TRUE(listed());
    // Stepping out of reach takes it off the list at once.
    m.In(A, [&] { a->Warp(kOpenGround + glm::vec3(3, 0, 0), glm::quat(1, 0, 0, 0)); });
    m.rig.Step();
    EXPECT_FALSE(listed());
    // Coming back must put the box on the list again, so leaving its reach does not rule it out
    // for good.
    m.In(A, [&] { a->Warp(kOpenGround + glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0)); });
    m.rig.Step();
    ASSERT_TRUE(listed());
    // The pick-up cell takes it: the SMG with the box's bullets replaces the SR.
    m.In(A, [&] { box->PickUp(); });
    ASSERT_TRUE(m.rig.StepUntil([&] { return GoneEverywhere(m, id); }));
    // Records are compared by address: the player must hold the very record that GetMountedData
    // returned above.
    EXPECT_EQ(m.In(A, [&] { return a->GetMainWeaponData(); }), smg);
    EXPECT_EQ(m.In(A, [&] { return a->GetMainWeapon()->_ammo; }), bullets);
}

}  // namespace

namespace {

TEST(ChickenZoneMatch, AChickenBroughtHomeScoresOnceOnEveryClient) {
    // The chicken zone at kChickenHome is built only in TEAM_POINT mode, so this test cannot run
    // in the default mode.
    FieldMatch m(2, 1.0 / 60.0, PLAY_MODE::TEAM_POINT);
    m.JoinAll();
    m.SpawnPlayer(A, kFarAway);
    Player* b = m.SpawnPlayer(B, kFarAway + glm::vec3(40, 0, 0));
    const int32_t actorB = m.Actor(B);
    const glm::vec3 home = worldtest::kChickenHome;
    // The team is set on each client's copy of B, so that both agree he belongs to the team of
    // zone 1.
    for (size_t i : {A, B}) m.In(i, [&] { ObjectManager::FindPlayer(actorB)->SetTeamNumber(1); });
    const auto effectShown = [&](size_t i) {
        return m.In(i, [] { return ObjectManager::GetChickenZone(1)->_effect->activeSelf(); });
    };
    // B takes the chicken.
    const int32_t box = MakeBox(m, "chicken", kOpenGround);
    m.In(B, [&] { b->Warp(kOpenGround + glm::vec3(0.5f, 0, 0), glm::quat(1, 0, 0, 0)); });
    // Waits until A also sees B with the chicken, since the checks below read the carrier on both
    // clients.
    ASSERT_TRUE(m.rig.StepUntil([&] {
        return m.rig.InEach([&] { return ObjectManager::FindPlayer(actorB)->HaveChicken(); });
    }));
    (void)box;
    // Only the gain over this score is checked, so it need not start at zero.
    const int before = m.In(A, [] { return TeamManager::GetTeamScore(TEAM_TYPE::BLUE_TEAM); });

    // Just outside the zone nothing happens; inside it the delivery is
    // announced once, however long he stays.
    m.In(B, [&] { b->Warp(home + glm::vec3(5.6f, 0, 0), glm::quat(1, 0, 0, 0)); });
    // Squared, 5.6 m is 31.36 and just past the zone's limit, while the 5.4 m used below is 29.16
    // and inside it. Half a second of rounds gives a wrong delivery time to show.
    m.rig.Step(30);
    EXPECT_TRUE(m.In(B, [&] { return b->HaveChicken(); }));
    m.In(B, [&] { b->Warp(home + glm::vec3(5.4f, 0, 0), glm::quat(1, 0, 0, 0)); });
    // One second inside the zone is 60 rounds. A delivery repeated in any of them would push the
    // carry count above 1 and the gain above 300.
    m.rig.Step(60);
    for (size_t i : {A, B}) {
        m.In(i, [&] {
            Player* carrier = ObjectManager::FindPlayer(actorB);
            EXPECT_FALSE(carrier->HaveChicken()) << i;
            EXPECT_EQ(carrier->GetCarryCount(), 1) << i;
            EXPECT_EQ(TeamManager::GetTeamScore(TEAM_TYPE::BLUE_TEAM) - before, 300) << i;
        });
        // The zone shows its effect for 3 s (one second of it has passed).
        EXPECT_TRUE(effectShown(i)) << i;
    }
    // These 150 rounds are 2.5 s, which makes 3.5 s since he stepped in and so is past the 3 s of
    // the effect.
    m.rig.Step(150);
    for (size_t i : {A, B}) EXPECT_FALSE(effectShown(i)) << i;
}

}  // namespace
