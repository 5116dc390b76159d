// Field objects as plain rules: the air drop's contents and clock, the
// treasure zombie's wandering, the ship's timeline and the chicken delivery.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/data/records/item_data.h"
#include "tests/support/vector_expect.h"
#include "world/air_drop_contents.h"
#include "world/chicken_delivery.h"
#include "world/crate_clock.h"
#include "world/ship_timeline.h"
#include "world/treasure_wander.h"

namespace {

ItemData Item(const std::string& name, ITEM_TYPE type) {
    ItemData d;
    d._name = name;
    d._type = type;
    return d;
}

// Keeps the order of the list, so the comparisons below check order as well as content. Each entry
// is dereferenced, so the input must hold no nulls.
std::vector<std::string> Names(const std::vector<const ItemData*>& items) {
    std::vector<std::string> out;
    for (const ItemData* i : items) out.push_back(i->_name);
    return out;
}

// Places 0 and 1 lie one unit along and against the right axis, 2 and 3 along and against the
// forward axis, so the boxes turn with the crate.
TEST(AirDropContents, FourPlacesAroundTheCrate) {
    const glm::vec3 right(1, 0, 0), forward(0, 0, 1);
    testsupport::ExpectNear(AirDropContents::PlaceOffset(0, right, forward), glm::vec3(1, 0, 0),
                            1e-6f);
    testsupport::ExpectNear(AirDropContents::PlaceOffset(1, right, forward), glm::vec3(-1, 0, 0),
                            1e-6f);
    testsupport::ExpectNear(AirDropContents::PlaceOffset(2, right, forward), glm::vec3(0, 0, 1),
                            1e-6f);
    testsupport::ExpectNear(AirDropContents::PlaceOffset(3, right, forward), glm::vec3(0, 0, -1),
                            1e-6f);
}

TEST(AirDropContents, AtMostTwoWeaponsAndOneSpecial) {
    const ItemData coin = Item("food_dropbox", ITEM_TYPE::CONSUMABLE);
    const ItemData smg = Item("smg", ITEM_TYPE::WEAPON), rpg = Item("rpg", ITEM_TYPE::WEAPON);
    const ItemData mini = Item("minigun", ITEM_TYPE::WEAPON);
    const ItemData heal = Item("heal", ITEM_TYPE::CONSUMABLE);
    // The coin box and the null entry must both be left out of the candidates, whatever has been
    // counted so far.
    const std::vector<const ItemData*> list{&coin, &smg, nullptr, &rpg, &mini, &heal};

    AirDropContents fill;
    EXPECT_EQ(Names(fill.Candidates(list)),
              (std::vector<std::string>{"smg", "rpg", "minigun", "heal"}));
    // An RPG uses up one of the two weapon places and the only special place, so rpg and minigun
    // both drop out while smg stays.
    fill.Count(ITEMBOX_TYPE::RPG);
    EXPECT_EQ(Names(fill.Candidates(list)), (std::vector<std::string>{"smg", "heal"}));
    fill.Count(ITEMBOX_TYPE::HEAL);  // not a weapon: counts nothing
    EXPECT_EQ(fill.Weapons(), 1);
    // The second weapon reaches the limit of two, so smg goes too. The special count stays at 1,
    // as an SMG is not a special.
    fill.Count(ITEMBOX_TYPE::SMG);
    EXPECT_EQ(Names(fill.Candidates(list)), (std::vector<std::string>{"heal"}));
    EXPECT_EQ(fill.Weapons(), 2);
    EXPECT_EQ(fill.Specials(), 1);

    // With only weapons in the list the third place gets nothing.
    AirDropContents weaponsOnly;
    const std::vector<const ItemData*> guns{&smg, &coin};
    weaponsOnly.Count(ITEMBOX_TYPE::SMG);
    weaponsOnly.Count(ITEMBOX_TYPE::SMG);
    EXPECT_TRUE(weaponsOnly.Candidates(guns).empty());
}

TEST(CrateClock, WaitsThirtySecondsThenFallsAndOpensAtTheLatestOnTimeout) {
    CrateClock clock;
    clock.Wait();
    int frame = 0;
    CrateClock::Due due = CrateClock::Due::NOTHING;
    // Steps of 0.25 s add up in a float without rounding, so the frame counts below can be exact.
    // The cap ends the loop if the clock never comes due.
    while (due == CrateClock::Due::NOTHING && frame < 10000) {
        due = clock.Advance(0.25f);
        ++frame;
    }
    EXPECT_EQ(due, CrateClock::Due::FALL);
    EXPECT_EQ(frame, 120);  // 30 s
    clock.Fall();
    // The frame that returns OPEN ends the loop before it is counted, hence the + 1 in the check
    // below.
    int fallFrames = 0;
    while (clock.Advance(0.25f) != CrateClock::Due::OPEN && fallFrames < 1000) ++fallFrames;
    EXPECT_EQ(fallFrames + 1, static_cast<int>(CrateClock::FALL_TIMEOUT / 0.25f));
    // A new announcement starts the wait afresh.
    clock.Wait();
    // Wait() has to refill the time and clear the falling state together, as it is called here on
    // a clock that has just been through a fall.
    EXPECT_FLOAT_EQ(clock.WaitTime(), CrateClock::WAIT_TIME);
    EXPECT_FALSE(clock.Falling());
}

TEST(StuckCheck, EveryThreeSecondsFromWhereTheLastCheckFoundIt) {
    StuckCheck check;
    check.Start({0, 0, 0});
    // A check needs more than 3 s: six frames make exactly 3 s and give NONE, the seventh makes
    // 3.5 s and gives the answer. The clock then starts from zero; if it kept the spare 0.5 s, the
    // next check would come a frame early.
    const float dt = 0.5f;
    using R = StuckCheck::Result;
    // Seven half-second frames: the check comes on the seventh.
    auto run = [&](glm::vec3 pos) {
        std::vector<R> results;
        for (int i = 0; i < 7; ++i) results.push_back(check.Advance(dt, pos));
        return results;
    };
    const std::vector<R> none(6, R::NONE);
    auto then = [&](R last) {
        std::vector<R> r = none;
        r.push_back(last);
        return r;
    };
    EXPECT_EQ(run({1, 0, 0}), then(R::STUCK));    // 1 m in 3.5 s
    EXPECT_EQ(run({10, 0, 0}), then(R::MOVING));  // 9 m on
    // 10 m from the start but only 1 m since the last check: stuck again,
    // though it is far from where it appeared.
    EXPECT_EQ(run({11, 0, 0}), then(R::STUCK));
}

TEST(WaypointRule, ReachedWithinFiveMetres) {
    EXPECT_TRUE(WaypointRule::Reached({0, 0, 0}, {4.9f, 0, 0}));
    // The limit is strict: a waypoint exactly 5 m away is not reached yet.
    EXPECT_FALSE(WaypointRule::Reached({0, 0, 0}, {5, 0, 0}));
}

TEST(CoinClock, IntervalFromTheTuningWithAFloor) {
    struct Row {
        float tuning, interval;
    };
    // A tuning of zero or less is replaced by the minimum, so it cannot turn into a coin on every
    // frame.
    const Row rows[] = {{8, 8}, {0, CoinClock::MIN_COIN_TIME}, {-2, CoinClock::MIN_COIN_TIME}};
    for (const Row& r : rows) {
        CoinClock c;
        c.SetInterval(r.tuning);
        EXPECT_FLOAT_EQ(c.Interval(), r.interval);
        int coins = 0;
        // The 64 frames make 16 s. With an interval of 8 the coin comes on frame 33, at 8.25 s,
        // and a second would need frame 66. With the minimum one comes on every fifth frame, and
        // 64 / 5 gives 12 whole coins.
        for (int frame = 0; frame < 64; ++frame) coins += c.Advance(0.25f);
        // 16 s of frames: strictly past the interval each time.
        EXPECT_EQ(coins, r.interval == 8 ? 1 : 12) << r.tuning;
    }
}

TEST(ShipTimeline, ArrivesWaitsAndLeavesEmpty) {
    ShipTimeline ship;
    ship.SetMode(ShipTimeline::MODE::NONE);
    EXPECT_TRUE(ship.IsReady());
    ship.SetMode(ShipTimeline::MODE::ARRIVE);
    // Each change is kept with the time it came at, so the comparison at the end checks both the
    // order and the moments.
    std::vector<std::pair<float, ShipTimeline::MODE>> changes;
    bool leftEmpty = false;
    const float dt = 0.25f;
    float t = 0;
    while (t < 100 && (changes.empty() || changes.back().second != ShipTimeline::MODE::NONE)) {
        // Comparing floats with == works here because t grows in exact steps of 0.25. After 10 s
        // of the 30 s arrival the ship has come a third of the way.
        if (t == 10) {
            EXPECT_FLOAT_EQ(ship.GetMoveArrive(), 1.0f / 3.0f);
        }
        t += dt;
        auto e = ship.Advance(dt);
        EXPECT_FALSE(e.endBoarder);
        leftEmpty = leftEmpty || e.leftEmpty;
        if (e.entered) changes.push_back({t, *e.entered});
    }
    // The arrival takes 30 s, the wait 30 s and the departure 20 s, which puts the changes at 30,
    // 60 and 80 s.
    const std::vector<std::pair<float, ShipTimeline::MODE>> expected{
        {30, ShipTimeline::MODE::WAIT},
        {60, ShipTimeline::MODE::LEAVE},
        {80, ShipTimeline::MODE::NONE},
    };
    EXPECT_EQ(changes, expected);
    EXPECT_TRUE(leftEmpty);
    EXPECT_FALSE(ship.Boarder());
}

TEST(ShipTimeline, OneBoarderWhoseMatchEndsFiveSecondsIntoTheDeparture) {
    ShipTimeline ship;
    ship.SetMode(ShipTimeline::MODE::WAIT);
    EXPECT_TRUE(ship.Boardable());
    EXPECT_TRUE(ship.Board(4));
    EXPECT_FALSE(ship.Board(5));
    EXPECT_EQ(ship.Boarder(), 4);
    EXPECT_EQ(ship.Count(), 1);
    // Boarding ends the wait at once: the ship is leaving although no time has been advanced.
    EXPECT_TRUE(ship.IsLeave());
    float firstEnd = -1;
    // The 80 frames cover the whole 20 s departure, so after the loop the ship is ready again and
    // its boarder cleared.
    for (int frame = 1; frame <= 80; ++frame) {
        auto e = ship.Advance(0.25f);
        // Only the first report is kept. Frame 20 leaves exactly 15 s, which is not yet below the
        // limit; frame 21 leaves 14.75 s, at 5.25 s.
        if (e.endBoarder && firstEnd < 0) firstEnd = frame * 0.25f;
    }
    EXPECT_FLOAT_EQ(firstEnd, 5.25f);  // first frame below 15 s left
    EXPECT_TRUE(ship.IsReady());
    EXPECT_FALSE(ship.Boarder());
}

TEST(ShipTimeline, LateClaimAfterAnEmptyDepartureOnlyEarlyInIt) {
    // A client whose wait ran out a moment before the master's announcement
    // still takes the boarder, but not once the departure is well under way.
    ShipTimeline ship;
    ship.SetMode(ShipTimeline::MODE::WAIT);
    // One step as long as the whole wait is enough to send the ship off with nobody aboard.
    ship.Advance(ShipTimeline::WAIT_TIME);
    EXPECT_TRUE(ship.IsLeave());
    EXPECT_TRUE(ship.Board(2));
    EXPECT_FALSE(ship.Board(3));

    ShipTimeline late;
    late.SetMode(ShipTimeline::MODE::WAIT);
    late.Advance(ShipTimeline::WAIT_TIME);
    // With 6 of the departure's 20 s gone the place is refused, even though it is still free.
    late.Advance(6.0f);
    EXPECT_FALSE(late.Board(2));

    ShipTimeline arriving;
    arriving.SetMode(ShipTimeline::MODE::ARRIVE);
    EXPECT_FALSE(arriving.Board(2));
}

TEST(ShipTimeline, WhoMayClaim) {
    // This claim is allowed, and each one below has a single input that rules it out. The first
    // limit is strict, so 4.0 already fails, and the flags have to be true, true and false.
    EXPECT_TRUE(ShipTimeline::CanClaim(3.9f, true, true, false));
    EXPECT_FALSE(ShipTimeline::CanClaim(4.0f, true, true, false));
    EXPECT_FALSE(ShipTimeline::CanClaim(1.0f, false, true, false));
    EXPECT_FALSE(ShipTimeline::CanClaim(1.0f, true, false, false));
    EXPECT_FALSE(ShipTimeline::CanClaim(1.0f, true, true, true));
}

TEST(ChickenDelivery, WhoDelivers) {
    // The fields for alive, active and zombie form keep their defaults, which must describe a
    // living, active human for the first check to hold.
    ChickenCarrier c;
    c.teamNumber = 1;
    c.hasChicken = true;
    // The limit is itself a squared distance, so it is compared without taking a root. The 30.01
    // in the rows below lies just past it.
    c.squaredDistance = ChickenDelivery::PICKUP_AREA;  // exactly at the rim
    EXPECT_TRUE(ChickenDelivery::Delivers(c, 1));
    EXPECT_FALSE(ChickenDelivery::Delivers(c, 2));
    struct Row {
        const char* what;
        void (*change)(ChickenCarrier&);
    };
    // Each row spoils one thing in a carrier who would otherwise deliver, which shows that every
    // one of these conditions is needed by itself. The lambdas capture nothing, so they convert to
    // plain function pointers.
    const Row rows[] = {
        {"a little farther", [](ChickenCarrier& x) { x.squaredDistance = 30.01f; }},
        {"dead", [](ChickenCarrier& x) { x.alive = false; }},
        {"inactive", [](ChickenCarrier& x) { x.active = false; }},
        {"zombie form", [](ChickenCarrier& x) { x.zombieForm = true; }},
        {"no chicken", [](ChickenCarrier& x) { x.hasChicken = false; }},
    };
    for (const Row& r : rows) {
        // A fresh copy for each row keeps one row's change out of the next.
        ChickenCarrier x = c;
        r.change(x);
        EXPECT_FALSE(ChickenDelivery::Delivers(x, 1)) << r.what;
    }
}

}  // namespace
