// The numbers and places of the master's spawning.

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/data/records/etc_data.h"
#include "match/spawn_places.h"
#include "match/spawn_rules.h"
#include "tests/support/engine_harness.h"

namespace {

// The limits become 1100 and 1400, and a level is gained only above its limit. 1400 is still level
// 2 and 1401 is level 3, while a limit rounded up to 1401 would have kept it at 2.
TEST(SpawnRules, BotLevelByExperience) {
    const EtcData record{1100.0f, 1400.9f};  // both truncated
    const std::pair<int, int> cases[] = {
        {0, 1}, {1100, 1}, {1101, 2}, {1400, 2}, {1401, 3}, {99999, 3},
    };
    for (auto [exp, level] : cases)
        EXPECT_EQ(SpawnRules::BotLevel(exp, &record), level) << "experience " << exp;
    // Without a record there are no limits to compare with, so even high experience gives level 1.
    EXPECT_EQ(SpawnRules::BotLevel(5000, nullptr), 1);
}

// Grades 1 and 2 stop at 30 zombies and 3 bots, grade 0 at 40 zombies and 4 bots. A bot must also
// find humans and bots together at five or fewer: 1 + 3 passes in grade 0, while 3 + 3 is refused
// although 3 is below the bot cap.
TEST(SpawnRules, CapsByGradeDecideWhoMaySpawn) {
    struct Case {
        int grade, zombies, humans, bots;
        bool zombie, bot;
    };
    const Case cases[] = {
        {1, 29, 1, 2, true, true},   {1, 30, 1, 3, false, false}, {2, 29, 1, 2, true, true},
        {2, 30, 1, 3, false, false}, {0, 39, 1, 3, true, true},   {0, 40, 1, 4, false, false},
        {0, 0, 5, 0, true, true},   // five humans and no bot: one more still joins
        {0, 0, 6, 0, true, false},  // six: none
        {0, 0, 3, 3, true, false},  // humans plus bots above five
    };
    for (const Case& c : cases) {
        const SpawnCaps caps = SpawnRules::CapsForGrade(c.grade);
        EXPECT_EQ(c.zombies < caps.zombies, c.zombie) << "grade " << c.grade << " " << c.zombies;
        EXPECT_EQ(SpawnRules::AddsBot(c.humans, c.bots, caps), c.bot)
            << "grade " << c.grade << " " << c.humans << "+" << c.bots;
    }
}

// The pattern keeps its position between calls and repeats after six, so draws 6 and 12 are
// special. Fourteen draws cover two full rounds and the start of a third, which shows that the
// count starts again after each special one.
TEST(SpawnRules, PeriodicZombiesAreFiveNormalThenOneSpecial) {
    ZombiePattern pattern;
    std::string seen;
    for (int i = 0; i < 14; ++i) seen += pattern.Next() == ZOMBIE_TYPE::SPECIAL ? 'S' : 'n';
    EXPECT_EQ(seen, "nnnnnSnnnnnSnn");
}

// The next id is one below the lowest of the last id given and the negative ids in use, so gaps
// are not filled: with -1, -2 and -5 in use the answer is -6, not -3. Where the step down would
// reach or pass INT_MIN, numbering starts again at -1.
TEST(SpawnRules, NextBotIdStaysBelowEveryBotInUse) {
    struct Case {
        int last;
        std::vector<int> inUse;
        int next;
    };
    const Case cases[] = {
        {0, {}, -1},           {-3, {-1, -2, -3}, -4},
        {0, {-1, -2, -5}, -6},  // a new master finds the old master's bots
        {-7, {-2}, -8},         // its own counter is further down
        {0, {4, 1002}, -1},     // substitutes carry player ids: not bot ids
        {INT_MIN + 1, {}, -1},  // the smallest int is never given: back to -1
        {-1, {INT_MIN}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpawnRules::NextBotId(c.last, c.inUse), c.next) << "last " << c.last;
}

// The spawn place helpers are templates over the point type, so a bare position is enough here.
// ChooseRepos gets the position through the function passed to it, which is Where in these tests.
struct Point {
    glm::vec3 at;
};

glm::vec3 Where(const Point& p) {
    return p.at;
}

TEST(SpawnPlaces, AnEmptyKindFallsBackToAllPointsAndSaysSo) {
    testsupport::EngineHarness harness;
    Point a{{1, 0, 0}}, b{{2, 0, 0}}, w{{9, 0, 9}};
    const std::vector<Point*> all = {&a, &b}, wait = {&w}, none;
    {
        testsupport::LogCapture log;
        // With one point of the wanted kind each draw must give that point, and the fallback list
        // must stay unused.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(SpawnPlaces::Draw(wait, all, "WAIT"), &w);
        EXPECT_FALSE(log.Contains("No "));
    }
    testsupport::LogCapture log;
    bool sawA = false, sawB = false;
    // The draw is random, so both points are looked for over many rounds. With even odds, forty
    // draws miss one of the two about once in 2^39 runs.
    for (int i = 0; i < 40; ++i) {
        Point* p = SpawnPlaces::Draw(none, all, "CHICKEN");
        ASSERT_TRUE(p == &a || p == &b);
        sawA |= p == &a;
        sawB |= p == &b;
    }
    EXPECT_TRUE(sawA && sawB);
    EXPECT_TRUE(log.Contains("error: No CHICKEN spawn point"));
    // With the fallback list empty as well the result is null, which a caller has to expect.
    EXPECT_EQ(SpawnPlaces::Draw(none, none, "ALL"), nullptr);
}

// Draws go on until a point lies at least five metres from the start position, and the farthest so
// far is remembered in case none does. With 1, 2, 3 and 7 the fourth draw ends the search; with 1,
// 4.9 and 2 repeating, all draws are used and 4.9 wins. A null draw ends the search at once.
TEST(SpawnPlaces, ReposStopsAtFiveMetresOrTakesTheFarthestAfterItsDraws) {
    struct Case {
        const char* what;
        std::vector<float> distances;  // along x, in draw order (repeating)
        float chosen;                  // -1: none
        int draws;
    };
    const Case cases[] = {
        {"first far point", {6, 1}, 6, 1},
        {"exactly five metres", {1, 5, 9}, 5, 2},
        {"later far point", {1, 2, 3, 7}, 7, 4},
        {"all close: farthest", {1, 4.9f, 2}, 4.9f, SpawnPlaces::MAX_REPOS_DRAWS},
        {"no points", {}, -1, 1},
    };
    for (const Case& c : cases) {
        std::vector<Point> points;
        // All points are added before the lambda hands out addresses into the vector, since
        // growing it later could move them.
        for (float d : c.distances) points.push_back({{d, 0, 0}});
        int draws = 0;
        Point* got = SpawnPlaces::ChooseRepos<Point>(
            {0, 0, 0},
            [&]() -> Point* {
                ++draws;
                // The counter has already gone up, so one is taken off to start at index 0. The
                // test for an empty list also keeps the modulo from dividing by zero.
                return points.empty() ? nullptr : &points[(draws - 1) % points.size()];
            },
            Where);
        EXPECT_EQ(draws, c.draws) << c.what;
        if (c.chosen < 0) {
            EXPECT_EQ(got, nullptr) << c.what;
        } else {
            ASSERT_NE(got, nullptr) << c.what;
            EXPECT_FLOAT_EQ(got->at.x, c.chosen) << c.what;
        }
    }
}

// A place is clear when no human is nearer than three metres, and exactly three is enough. At x =
// 7 the second human is 3 m away and the place passes; at 7.5 he is 2.5 m away and it fails.
TEST(SpawnPlaces, AZombieKeepsThreeMetresFromEveryHuman) {
    const std::vector<glm::vec3> humans = {{0, 0, 0}, {10, 0, 0}};
    struct Case {
        glm::vec3 at;
        bool clear;
    };
    const Case cases[] = {
        {{3, 0, 0}, true},  // exactly 3 m from the nearest
        {{2.99f, 0, 0}, false}, {{7.0f, 0, 0}, true},
        {{7.5f, 0, 0}, false},  // near the second human
        {{0, 3, 0}, true},      // height counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpawnPlaces::IsClear(c.at, humans), c.clear) << c.at.x << "," << c.at.y;
    // With no humans there is nothing to keep away from, so any place is clear.
    EXPECT_TRUE(SpawnPlaces::IsClear({0, 0, 0}, {}));
}

TEST(SpawnPlaces, AZombieTriesElevenPlacesThenGivesUp) {
    const std::vector<glm::vec3> humans = {{0, 0, 0}};
    // The three values cover a hit on the first try, on the last one allowed and one try too late;
    // for 12 the search ends empty after 11.
    for (int clearAt : {1, 11, 12}) {
        int tries = 0;
        std::optional<glm::vec3> got = SpawnPlaces::FindZombiePlace(
            [&]() -> std::optional<glm::vec3> {
                ++tries;
                // 5 m from the human at the origin is clear and 1 m is not, so the search can
                // succeed only on try number clearAt.
                return glm::vec3(tries == clearAt ? 5.0f : 1.0f, 0, 0);
            },
            humans);
        EXPECT_EQ(got.has_value(), clearAt <= SpawnPlaces::MAX_ZOMBIE_TRIES) << clearAt;
        EXPECT_EQ(tries, std::min(clearAt, SpawnPlaces::MAX_ZOMBIE_TRIES)) << clearAt;
    }
    int tries = 0;
    EXPECT_FALSE(SpawnPlaces::FindZombiePlace(
        [&]() -> std::optional<glm::vec3> {
            ++tries;
            return glm::vec3(1, 0, 0);
        },
        humans, 8));
    // The 8 passed in counts as tries already made, which leaves 11 - 8 = 3 calls.
    EXPECT_EQ(tries, 3);  // a retry from outside counts its earlier tries
    tries = 0;
    EXPECT_FALSE(SpawnPlaces::FindZombiePlace(
        [&]() -> std::optional<glm::vec3> {
            ++tries;
            return std::nullopt;
        },
        humans));
    EXPECT_EQ(tries, 1);  // a map without points is not asked again
}

}  // namespace
