// The zombie's plain rules: status from displacement, the search cadence and
// the choice of target, and the attack rhythm.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "world/zombie_attack.h"
#include "world/zombie_motion.h"
#include "world/zombie_search.h"

namespace {

using Kind = TargetSearch::Pick::Kind;

TEST(DisplacementCheck, StatusFromSquaredDisplacement) {
    struct Row {
        float squared;
        std::optional<UNIT_STATUS> status;
    };
    const Row rows[] = {
        {0.0f, UNIT_STATUS::IDLE},
        {0.00005f, UNIT_STATUS::IDLE},
        {DisplacementCheck::DEFAULT_MOVE_DISTANCE, std::nullopt},
        {0.0002f, UNIT_STATUS::MOVE},
        {4.0f, UNIT_STATUS::MOVE},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DisplacementCheck::StatusFor(r.squared), r.status) << r.squared;
}

TEST(DisplacementCheck, ChecksEveryThreeTenthsOfASecondWhileAliveAndNotAttacking) {
    DisplacementCheck check;
    glm::vec3 last(0.0f);
    const float dt = 0.125f;
    // Two frames are not yet past 0.3 s.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(check.Step(dt, true, UNIT_STATUS::IDLE, last, {1, 0, 0}));
    EXPECT_EQ(check.Step(dt, true, UNIT_STATUS::IDLE, last, {1, 0, 0}), UNIT_STATUS::MOVE);
    EXPECT_EQ(last, glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(check.Timer(), 0.0f);

    // Standing still since the last check: idle.
    for (int i = 0; i < 2; ++i) check.Step(dt, true, UNIT_STATUS::MOVE, last, {1, 0, 0});
    EXPECT_EQ(check.Step(dt, true, UNIT_STATUS::MOVE, last, {1, 0, 0}), UNIT_STATUS::IDLE);

    // While it attacks, or once dead, the timer runs but nothing is decided
    // and the last position stays.
    for (UNIT_STATUS s : {UNIT_STATUS::SHOT, UNIT_STATUS::DIE}) {
        DisplacementCheck c;
        glm::vec3 l(0.0f);
        for (int i = 0; i < 10; ++i)
            EXPECT_FALSE(c.Step(dt, s != UNIT_STATUS::DIE, s, l, {5, 0, 0}));
        EXPECT_EQ(l, glm::vec3(0.0f));
        // Once it stops attacking the overdue check comes at once.
        if (s == UNIT_STATUS::SHOT) {
            EXPECT_EQ(c.Step(dt, true, UNIT_STATUS::IDLE, l, {5, 0, 0}), UNIT_STATUS::MOVE);
        }
    }
}

TEST(SearchCadence, OnceASecondAndAtOnceAfterAFirstHit) {
    SearchCadence cadence;
    int searches = 0;
    for (int frame = 0; frame < 12; ++frame) searches += cadence.Due(0.25f);
    EXPECT_EQ(searches, 3);

    SearchCadence hit;
    hit.Due(0.2f);
    hit.Hasten();
    EXPECT_TRUE(hit.Due(0.0f));
    EXPECT_FALSE(hit.Due(0.5f));
    EXPECT_TRUE(hit.Due(0.5f));
}

TEST(TargetSearch, DetectRangeShrinksWithPerfumeButNeverGrowsBack) {
    struct Row {
        float addDetect, perfume, squared;
    };
    const Row rows[] = {
        {0, 0, 400},    // 20 m
        {30, 0, 2500},  // 50 m after a nearby hit
        {0, 5, 225},    // perfume 5: 15 m
        {0, 20, 0},     // all of it
        {0, 25, 0},     // more perfume than sight: nothing, not 5 m
        {30, 25, 625},  // an alerted zombie still sees 25 m
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(TargetSearch::DetectRange(r.addDetect, r.perfume), r.squared)
            << r.addDetect << " " << r.perfume;
    EXPECT_FLOAT_EQ(TargetSearch::SquaredRange(-3.0f), 0.0f);
}

ChaseCandidate At(float squared, int id = 1) {
    ChaseCandidate c;
    c.squaredDistance = squared;
    c.id = id;
    return c;
}

TEST(TargetSearch, EligibleCandidates) {
    struct Row {
        const char* what;
        ChaseCandidate c;
        int damagePlayer;
        bool eligible;
    };
    ChaseCandidate dead = At(1), protectedOne = At(1), hidden = At(1), zombie = At(1, 7);
    dead.alive = false;
    protectedOne.controllable = false;
    hidden.active = false;
    zombie.countsAsZombie = true;
    const Row rows[] = {
        {"plain", At(1), 0, true},
        {"dead", dead, 0, false},
        {"under protection", protectedOne, 0, false},
        {"inactive", hidden, 0, false},
        {"zombie that did not hit it", zombie, 3, false},
        {"zombie nobody hit", zombie, 0, false},
        {"zombie that hit it", zombie, 7, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TargetSearch::Eligible(r.c, r.damagePlayer), r.eligible) << r.what;
}

TEST(TargetSearch, OwnerSeesEveryoneWithTheFullSight) {
    // Two players and a bot; the owner takes the nearest eligible one and
    // ignores its own player's perfume.
    std::vector<ChaseCandidate> humans{At(300, 1), At(100, 2)};
    std::vector<ChaseCandidate> bots{At(50, -1)};
    auto pick = TargetSearch::Choose(true, false, 0, 19, 0, humans, bots);
    EXPECT_EQ(pick.kind, Kind::BOT);
    bots[0].alive = false;
    pick = TargetSearch::Choose(true, false, 0, 19, 0, humans, bots);
    EXPECT_EQ(pick.kind, Kind::HUMAN);
    EXPECT_EQ(pick.index, 1u);
    // Exactly at the edge of the sight is outside it.
    EXPECT_FALSE(TargetSearch::Choose(true, false, 0, 0, 0, {At(400)}, {}).found());
    EXPECT_TRUE(TargetSearch::Choose(true, false, 0, 0, 0, {At(399)}, {}).found());
}

TEST(TargetSearch, CopySeesItsOwnPlayerThroughThePerfumeAndBotsOnlyOnTheMaster) {
    struct Row {
        const char* what;
        bool master;
        float perfume;
        std::vector<ChaseCandidate> local;
        std::vector<ChaseCandidate> bots;
        Kind kind;
    };
    const Row rows[] = {
        {"own player in sight", false, 0, {At(300)}, {}, Kind::HUMAN},
        {"own player beyond the perfumed sight", false, 5, {At(300)}, {}, Kind::NONE},
        {"no local player", false, 0, {}, {}, Kind::NONE},
        {"bots unseen off the master", false, 0, {}, {At(10, -1)}, Kind::NONE},
        // The perfume hides the player but not the bot behind him.
        {"master: bot beyond the perfumed sight", true, 5, {At(300)}, {At(350, -1)}, Kind::BOT},
        {"master: bot nearer than the player", true, 0, {At(300)}, {At(100, -1)}, Kind::BOT},
        {"master: player nearer than the bot", true, 0, {At(100)}, {At(300, -1)}, Kind::HUMAN},
    };
    for (const Row& r : rows) {
        auto pick = TargetSearch::Choose(false, r.master, 0, r.perfume, 0, r.local, r.bots);
        EXPECT_EQ(pick.kind, r.kind) << r.what;
    }
}

TEST(AttackCycle, FirstStrikeHalfAWeaponTimeInThenOneWeaponTimeApart) {
    // A 1 s melee weapon with 1.6 m reach against a target 1 m away, in
    // quarter-second frames.
    const float time = 1.0f, reach = 1.6f, dt = 0.25f;
    AttackCycle cycle;
    cycle.Reset(time);
    std::vector<int> strikes;
    for (int frame = 1; frame <= 15; ++frame)
        if (cycle.Advance(dt, time, reach, false, 1.0f) == AttackCycle::Step::HIT)
            strikes.push_back(frame);
    // Strictly past 0.5 s, then strictly past 1 s each time.
    EXPECT_EQ(strikes, (std::vector<int>{3, 8, 13}));
}

TEST(AttackCycle, KeepsAttackingUpToOneMetreBeyondTheReach) {
    struct Row {
        float distance;
        bool ranged;
        AttackCycle::Step step;
    };
    const float reach = 1.6f;
    const Row rows[] = {
        {1.0f, false, AttackCycle::Step::HIT},
        {2.1f, false, AttackCycle::Step::HIT},  // 0.5 m beyond the reach
        {2.59f, false, AttackCycle::Step::HIT},
        {2.7f, false, AttackCycle::Step::CHASE},
        {10.0f, true, AttackCycle::Step::CHASE},
        {2.0f, true, AttackCycle::Step::THROW},
    };
    for (const Row& r : rows) {
        AttackCycle cycle;
        cycle.Reset(1.0f);
        EXPECT_EQ(cycle.Advance(0.6f, 1.0f, reach, r.ranged, r.distance * r.distance), r.step)
            << r.distance;
        // After a chase the next strike is half a weapon time away again.
        EXPECT_FLOAT_EQ(cycle.Timer(), r.step == AttackCycle::Step::CHASE ? 0.5f : 0.0f);
    }
}

TEST(AttackCycle, StartsAttackingStrictlyWithinTheReach) {
    EXPECT_TRUE(AttackCycle::InReach(2.55f, 1.6f));
    EXPECT_FALSE(AttackCycle::InReach(1.6f * 1.6f, 1.6f));
    EXPECT_FALSE(AttackCycle::InReach(0.0f, 0.0f));
}

}  // namespace
