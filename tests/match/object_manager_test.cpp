/*
 * Checks the registry that answers, through static ObjectManager calls, which players, bots,
 * zombies, boxes, mines, leave zones and spawn points a match holds. The first two tests use a
 * bare engine; the rest share a fixture that loads the data tables, initializes PlayManager and
 * creates one ObjectManager component. Its helpers build a game object, bind a NetworkView where
 * the unit needs one, and add the unit last. Players, bots, zombies and boxes can be queried as
 * soon as they are added, while leave zones and mines are queried after a stepped frame. Destroyed
 * objects also stay listed until the frame is stepped.
 */
#include "match/object_manager.h"

#include <gtest/gtest.h>

#include "combat/mine.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "match/network_view.h"
#include "match/play_manager.h"
#include "match/regen_point.h"
#include "tests/support/engine_harness.h"
#include "world/ai_player.h"
#include "world/item_box.h"
#include "world/leave_zone.h"
#include "world/zombie.h"

namespace {

TEST(ObjectManager, BotListIgnoresNullAndRepeats) {
    testsupport::EngineHarness h;
    // The registry only keeps the pointers; these stand in for bots.
    auto* a = reinterpret_cast<AIPlayer*>(uintptr_t{0x1000});
    auto* b = reinterpret_cast<AIPlayer*>(uintptr_t{0x2000});
    ObjectManager::AddAI(nullptr);
    ObjectManager::AddAI(a);
    ObjectManager::AddAI(b);
    // The repeat must neither add a second entry nor move the first, so the list stays a, b.
    ObjectManager::AddAI(a);
    EXPECT_EQ(ObjectManager::GetAIList(), (std::vector<AIPlayer*>{a, b}));
    ObjectManager::RemoveAI(a);
    // The second removal finds nothing to remove and has to leave b alone.
    ObjectManager::RemoveAI(a);
    EXPECT_EQ(ObjectManager::GetAIList(), (std::vector<AIPlayer*>{b}));
}

// The inner scope ends the first engine before the second starts. A bot list that outlived its
// engine would still hold the made-up pointer and later tests would inherit it.
TEST(ObjectManager, ListStartsEmptyWithEveryEngine) {
    {
        testsupport::EngineHarness h;
        ObjectManager::AddAI(reinterpret_cast<AIPlayer*>(uintptr_t{0x1000}));
    }
    testsupport::EngineHarness h;
    EXPECT_TRUE(ObjectManager::GetAIList().empty());
}

// A bot whose id is given, as its spawn data would give it.
class TestBot : public AIPlayer {
public:
    // The id is set during construction, so it is already in place when AddComponent returns the
    // bot.
    explicit TestBot(int id) { _id = id; }
    // Start and Update are empty so that stepping a frame runs no bot behaviour.
    void Start() override {}
    void Update() override {}
    void Name(std::string name) { _nickname = std::move(name); }
};

// A player that does not run its first frame: these tests are about the
// registry, not the character.
class TestPlayer : public Player {
public:
    void Start() override {}
    void Update() override {}
    // Writes the score counters directly, then reports the change through PointsChanged, so that
    // GetTopPlayer is asked only after the registry has been told.
    void Counters(int players, int zombies, int carried) {
        _killPlayer = players;
        _killZombie = zombies;
        _chickenCount = carried;
        ObjectManager::PointsChanged();
    }
    void Team(int team) { _teamNumber = team; }
    void Name(std::string name) { _nickname = std::move(name); }
};

// Shared setup for the tests that need real components registered with an ObjectManager.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here keeps the test body from running, so no test goes on without its
        // data tables.
        ASSERT_TRUE(DataManager::Initialize());
        PlayManager::Initialize();
        engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    }

    // Gives the object its network identity. The helpers call this before adding the player or
    // bot, so the unit can find its view id and owner from the moment it is added.
    static void Bind(engine::GameObject* o, int viewId, int owner) {
        relay::NetworkObject object;
        object.viewId = viewId;
        object.owner = owner;
        o->AddComponent<NetworkView>()->Bind(object);
    }
    TestPlayer* MakePlayer(int viewId, int owner, glm::vec3 at = glm::vec3(0)) {
        auto* o = engine::GameObject::Create("Player(Clone)");
        o->transform()->SetPosition(at);
        Bind(o, viewId, owner);
        return o->AddComponent<TestPlayer>();
    }
    // The view id and the bot's own id are separate: MakeBot(5, 7) has view id 5 but is looked up
    // as 7. The owner is 0, as for a room object.
    TestBot* MakeBot(int viewId, int id) {
        auto* o = engine::GameObject::Create("AIPlayer(Clone)");
        Bind(o, viewId, 0);
        return o->AddComponent<TestBot>(id);
    }
    // The type is set after the component is added and no frame follows, so a search by type such
    // as ChickenBox has to read it when asked, not when the box registers.
    static ItemBox* MakeBox(ITEMBOX_TYPE type, glm::vec3 at) {
        auto* o = engine::GameObject::Create("Box");
        o->transform()->SetPosition(at);
        auto* box = o->AddComponent<ItemBox>();
        box->_itemType = type;
        return box;
    }

    // Constructed with the fixture object, so the engine and its data directory exist before SetUp
    // initializes DataManager.
    testsupport::EngineHarness h{{.dataDir = ASHFALLOW_SHIPPED_DATA_DIR}};
};

// The sort keys are 2005 / 1000 = 2 for human2, 3 for bot3, 1 for bot1 and 1001 / 1000 = 1 for
// human1. The tie at 1 compares as 0, and SortPlayer puts the human first although the bot was
// made earlier.
TEST_F(Registry, TeamSortOrdersByTheRelayPlayerBehindTheView) {
    // View ids above 1000 belong to a relay player (id / 1000); a bot's room
    // object keeps its small view id.
    TestPlayer* human2 = MakePlayer(2005, 2);
    TestBot* bot3 = MakeBot(3, -1);
    TestBot* bot1 = MakeBot(1, -2);
    TestPlayer* human1 = MakePlayer(1001, 1);
    struct Case {
        const Player* a;
        const Player* b;
        int sign;
    };
    const Case cases[] = {
        {human2, bot3, -1}, {bot3, human2, 1},   {bot1, human2, -1},
        {human1, bot1, 0},  {human2, human2, 0},
    };
    for (const Case& c : cases) {
        const int got = ObjectManager::TeamSort(c.a, c.b);
        // Only the sign of TeamSort matters to a sort, so the result is reduced to -1, 0 or 1 and
        // its size is left free.
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
    }
    EXPECT_EQ(ObjectManager::SortPlayer(), (std::vector<Player*>{human1, bot1, human2, bot3}));
}

TEST_F(Registry, TopPlayerNeedsFiveThousandPoints) {
    // 100 a player, 10 a zombie, 1 a chicken outside the two-team mode.
    TestPlayer* a = MakePlayer(1001, 1);
    TestPlayer* b = MakePlayer(2001, 2);
    // 49 * 100 + 9 * 10 + 9 = 4999, one point short; the next call gives exactly 5000, which is
    // enough.
    a->Counters(49, 9, 9);
    EXPECT_EQ(a->GetCurrentPoint(), 4999);
    EXPECT_EQ(ObjectManager::GetTopPlayer(), nullptr);
    a->Counters(50, 0, 0);
    EXPECT_EQ(ObjectManager::GetTopPlayer(), a);
    // A tie goes to the one registered first; more points win.
    b->Counters(50, 0, 0);
    EXPECT_EQ(ObjectManager::GetTopPlayer(), a);
    // The single chicken makes 5001 against 5000, so the later registered player now leads.
    b->Counters(50, 0, 1);
    EXPECT_EQ(ObjectManager::GetTopPlayer(), b);
    // In the two-team mode there is no top player, even though both counters still stand at 5000
    // or more.
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    EXPECT_EQ(ObjectManager::GetTopPlayer(), nullptr);
}

TEST_F(Registry, FindTargetsIncludesTheRim) {
    // The distance is sqrt(9 + 16) = 5, equal to the radius and therefore included. With z at 4.01
    // it is about 5.008, so that player is left out. The bot is never moved from its default
    // position.
    TestPlayer* atRim = MakePlayer(1001, 1, {3, 0, 4});  // 5 from the origin
    MakePlayer(2001, 2, {3, 0, 4.01f});
    TestBot* inside = MakeBot(1, -1);
    EXPECT_EQ(ObjectManager::FindTargets(glm::vec3(0), 5.0f), (std::vector<Unit*>{atRim, inside}));
    EXPECT_TRUE(ObjectManager::FindTargets({100, 0, 0}, 1.0f).empty());
}

TEST_F(Registry, LookupsByIdAndTheirFallbacks) {
    TestPlayer* p = MakePlayer(2001, 2);
    p->Name("Ann");
    p->Team(2);
    TestBot* bot = MakeBot(4, -3);
    bot->Name("Bot");
    TestBot* substitute = MakeBot(5, 7);  // stands in for relay player 7
    // View id 2001 makes this relay player 2. FindPlayer answers for humans only, FindAIPlayer
    // finds bots by their own id, and FindPlayerAndAI also finds a bot that carries a relay
    // player's positive id.
    EXPECT_EQ(ObjectManager::FindPlayer(2), p);
    EXPECT_EQ(ObjectManager::FindPlayer(-3), nullptr);
    EXPECT_EQ(ObjectManager::FindAIPlayer(-3), bot);
    EXPECT_EQ(ObjectManager::FindPlayerAndAI(-3), bot);
    EXPECT_EQ(ObjectManager::FindPlayerAndAI(7), substitute);
    EXPECT_EQ(ObjectManager::GetUserNickname(2), "Ann");
    // Nobody has id 99. The lookups then answer with a fixed fallback instead of failing:
    // "UNKNOWN" for the name and 0 for team and skin.
    EXPECT_EQ(ObjectManager::GetUserNickname(99), "UNKNOWN");
    EXPECT_EQ(ObjectManager::GetUserTeamNumber(2), 2);
    EXPECT_EQ(ObjectManager::GetUserTeamNumber(99), 0);
    EXPECT_EQ(ObjectManager::GetUserSkin(99), 0);
    EXPECT_EQ(ObjectManager::FindTeamPlayers(TEAM_TYPE::RED_TEAM), (std::vector<Player*>{p}));
    // Neither bot was given a team, so both are listed under NONE, in the order they were made.
    EXPECT_EQ(ObjectManager::FindTeamPlayers(TEAM_TYPE::NONE),
              (std::vector<Player*>{bot, substitute}));
    // Id 0 is nobody, even with a unit of id 0 around.
    MakeBot(6, 0);
    EXPECT_EQ(ObjectManager::GetBonusGoldRate(0), 0);
}

TEST_F(Registry, UnitsLeaveTheirListsWhenDestroyed) {
    TestPlayer* p = MakePlayer(1001, 1);
    TestBot* bot = MakeBot(1, -1);
    auto* zombie = engine::GameObject::Create("Zombie")->AddComponent<Zombie>();
    // The unit list spans all three kinds, so one player, one bot and one zombie make three.
    EXPECT_EQ(ObjectManager::GetUnitList().size(), 3u);
    EXPECT_EQ(ObjectManager::GetZombieList(), (std::vector<Zombie*>{zombie}));
    engine::Destroy(p->gameObject());
    engine::Destroy(bot->gameObject());
    engine::Destroy(zombie->gameObject());
    // Until the end of the frame they are still there.
    EXPECT_EQ(ObjectManager::GetPlayerList().size(), 1u);
    // Destruction is carried out when the frame ends, and only then do the units drop out of every
    // list checked below.
    h.Step();
    EXPECT_TRUE(ObjectManager::GetUnitList().empty());
    EXPECT_TRUE(ObjectManager::GetPlayerList().empty());
    EXPECT_TRUE(ObjectManager::GetAIList().empty());
    EXPECT_TRUE(ObjectManager::GetZombieList().empty());
}

TEST_F(Registry, PickableWeaponsNearestFirstInThreeSlots) {
    // Without a local player every box compares equal.
    ItemBox* far = MakeBox(ITEMBOX_TYPE::AR, {0, 0, 5});
    ItemBox* near = MakeBox(ITEMBOX_TYPE::SMG, {0, 0, 1});
    EXPECT_EQ(ObjectManager::PickableWeaponSort(far, near), 0);

    TestPlayer* me = MakePlayer(1001, 1);
    // From here on distances are measured from the local player, who stands at the origin: near is
    // 1 away and far is 5. A null box sorts behind a real one on either side of the comparison.
    ObjectManager::AdoptLocalPlayer(me);
    EXPECT_LT(ObjectManager::PickableWeaponSort(near, far), 0);
    EXPECT_GT(ObjectManager::PickableWeaponSort(nullptr, far), 0);
    EXPECT_LT(ObjectManager::PickableWeaponSort(far, nullptr), 0);

    // The list keeps three slots even when fewer boxes are known, and the unused ones are null.
    // Code that reads a slot has to expect that.
    ObjectManager::AddPickableWeapon(far);
    EXPECT_EQ(ObjectManager::GetPickableWeaponList(),
              (std::vector<ItemBox*>{far, nullptr, nullptr}));
    ObjectManager::AddPickableWeapon(near);
    ItemBox* mid = MakeBox(ITEMBOX_TYPE::SG, {0, 0, 3});
    ObjectManager::AddPickableWeapon(mid);
    // The slots already hold the boxes at 1, 3 and 5, so the one at 9 finds no place.
    ObjectManager::AddPickableWeapon(MakeBox(ITEMBOX_TYPE::SR, {0, 0, 9}));
    EXPECT_EQ(ObjectManager::GetPickableWeaponList(), (std::vector<ItemBox*>{near, mid, far}));
    // A box that goes leaves the list.
    engine::Destroy(near->gameObject());
    // After the frame the box at 3 moves up into the first slot.
    h.Step();
    EXPECT_EQ(ObjectManager::GetPickableWeaponList()[0], mid);
}

TEST_F(Registry, TheChickenOnTheGroundIsNobodysEnemy) {
    TestPlayer* me = MakePlayer(1001, 1);
    EXPECT_FALSE(ObjectManager::FindChicken());
    ItemBox* chicken = MakeBox(ITEMBOX_TYPE::CHICKEN, {1, 0, 1});
    // A second box of another type shows that the search picks by type and not simply the latest
    // box.
    MakeBox(ITEMBOX_TYPE::AR, {2, 0, 2});
    EXPECT_EQ(ObjectManager::ChickenBox(), chicken);
    EXPECT_EQ(ObjectManager::FindChickenObject(), chicken->gameObject());
    EXPECT_FALSE(ObjectManager::EnemyChicken(me));
}

TEST_F(Registry, ShipCallsAndLeaveZones) {
    EXPECT_TRUE(ObjectManager::ShipReady());  // a map without leave zones
    testsupport::LogCapture log;
    ObjectManager::CreateShip(0);
    EXPECT_TRUE(log.Contains("Null LeaveZone!"));

    auto* plain = engine::GameObject::Create("Zone")->AddComponent<LeaveZone>();
    auto* withStart = engine::GameObject::Create("Zone2");
    // The child named Point_start is what sets this zone apart from the plain one: only a zone
    // that has it can take a ship.
    engine::GameObject::Create("Point_start", withStart->transform());
    auto* ready = withStart->AddComponent<LeaveZone>();
    // A ship call names a zone by its id from the map.
    plain->_zoneID = 0;
    ready->_zoneID = 1;
    h.Step();  // zones register on their first frame
    ASSERT_EQ(ObjectManager::GetLeaveZoneList().size(), 2u);
    // The zone exists but has no start point, so the call changes nothing and logs nothing.
    ObjectManager::CreateShip(0);  // no start point: nothing
    EXPECT_TRUE(ObjectManager::ShipReady());
    EXPECT_EQ(ObjectManager::GetLeaveZone(), nullptr);
    ObjectManager::CreateShip(1);
    EXPECT_EQ(ObjectManager::GetLeaveZone(), ready);
    // ShipReady turns false once a zone has been called, while the other zone stays ready by
    // itself.
    EXPECT_FALSE(ObjectManager::ShipReady());
    EXPECT_TRUE(plain->IsReady());
    ObjectManager::CreateShip(-1);
    // The two messages come from the first call, made when there were no zones, and from id -1.
    // The call to the zone without a start point added none.
    EXPECT_EQ(log.Count("Null LeaveZone!"), 2u);
}

TEST_F(Registry, SpawnPointsAreFiledByKind) {
    struct Point {
        RegenPoint::TYPE type;
        int team;
        bool hide;
    };
    // Entry i here becomes made[i] below. Apart from the general points, each kind asked for has a
    // single candidate, which makes the random draws predictable. The hidden WAIT point must be
    // filed as a hide point, and the unknown type 9 is filed with the general ones.
    const Point points[] = {
        {RegenPoint::TYPE::ALL, 0, false},           {RegenPoint::TYPE::WAIT, 0, false},
        {RegenPoint::TYPE::TEAM, 1, false},          {RegenPoint::TYPE::TEAM, 2, false},
        {RegenPoint::TYPE::CHICKEN, 0, false},       {RegenPoint::TYPE::WAIT, 0, true},
        {static_cast<RegenPoint::TYPE>(9), 0, false}};
    std::vector<RegenPoint*> made;
    for (const Point& p : points) {
        auto* point = engine::GameObject::Create("Regen")->AddComponent<RegenPoint>();
        point->_type = p.type;
        point->_teamNumber = p.team;
        point->_hide = p.hide;
        made.push_back(point);
    }
    // A new registry files the scene's points.
    engine::GameObject::Create("ObjectManager2")->AddComponent<ObjectManager>();
    EXPECT_EQ(ObjectManager::RandomWaitPoint(), made[1]);
    EXPECT_EQ(ObjectManager::RandomTeamRegenPoint(2), made[3]);
    // A team without points draws from the general ones.
    RegenPoint* fallback = ObjectManager::RandomTeamRegenPoint(3);
    EXPECT_TRUE(fallback == made[0] || fallback == made[6]);
    EXPECT_EQ(ObjectManager::RandomChickenPoint(), made[4]);
    EXPECT_EQ(ObjectManager::RandomHidePoint(), made[5]);
    // One draw could miss a wrongly filed point by luck, so the draw is repeated to give it a
    // chance to show up.
    for (int i = 0; i < 20; ++i) {
        RegenPoint* any = ObjectManager::RandomRegenPoint();
        EXPECT_TRUE(any == made[0] || any == made[6]);
    }
}

TEST_F(Registry, MinesOfThisClientsPlayer) {
    // The third data entry names the placer by view id, which is what ties a mine to its player.
    // Adding 50 keeps the mine's own view id (1051 or 2051) apart from the players' ids.
    auto mine = [](int placer) {
        auto* o = engine::GameObject::Create("Mine");
        relay::NetworkObject object;
        object.viewId = 50 + placer;
        object.data = {relay::Value(10.0f), relay::Value(2.0f), relay::Value(int32_t{placer})};
        o->AddComponent<NetworkView>()->Bind(object);
        return o->AddComponent<Mine>();
    };
    Mine* own = mine(1001);
    mine(2001);
    TestPlayer* me = MakePlayer(1001, 1);
    MakePlayer(2001, 2);  // a mine arms only while its placer is in the match
    ObjectManager::AdoptLocalPlayer(me);
    h.Step();
    // Without the flag both mines are returned. With it, asking for 2001 yields nothing although
    // that player's mine is registered, because the local player is 1001.
    EXPECT_EQ(ObjectManager::GetMines(0, false).size(), 2u);
    EXPECT_EQ(ObjectManager::GetMines(1001, true), (std::vector<Mine*>{own}));
    EXPECT_TRUE(ObjectManager::GetMines(2001, true).empty());
}

}  // namespace
