/*
 * Pins down the arithmetic that turns a hit into lost HP. Blast falloff is worked out on its own;
 * Intake takes a filled HitIntake and a source of rolls and answers with the amount dealt and
 * whether the hit was blocked or dropped. Rolls scripts the chance, so the block cases give the
 * same result on every run.
 */
#include "combat/damage_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>

#include "foundation/data/records/weapon_data.h"

namespace {

// Hands out the given rolls in order, then 1 (never a block).
DamageRules::Roll Rolls(std::deque<float> values) {
    // It is mutable because each call takes one value off the captured queue, which belongs to the
    // returned function.
    return [values = std::move(values)]() mutable {
        if (values.empty()) return 1.0f;
        float v = values.front();
        values.pop_front();
        return v;
    };
}

TEST(DamageRules, BlastFalloff) {
    struct Case {
        float d, range, dist, detect, want;
    };
    // The fall runs over range - 2 units, so a range of 2 would divide by zero and has to give
    // full damage instead.
    const Case cases[] = {
        {50, 10, 1.5f, 40, 50},  // inside the first 2 units: full
        {50, 10, 6, 40, 40},     // 50 x (1 - 4/8 x 0.4)
        {50, 10, 10, 40, 30},    // at the radius: 1 - 0.4
        {50, 10, 14, 40, 30},    // beyond it: no further than the radius's share
        {50, 10, 6, 0, 50},      // without the ability: full anywhere
        {50, 2, 6, 40, 50},      // a range of 2 leaves nothing to fall over
        {50, 1, 6, 40, 50},      // nor does a smaller one
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DamageRules::BlastFalloff(c.d, c.range, c.dist, c.detect), c.want)
            << "range " << c.range << " at " << c.dist;
}

TEST(DamageRules, IntakeOrder) {
    struct Case {
        const char* what;
        HitIntake hit;
        float want;
    };
    // The numbers fix the order of steps: 20 with a cut of 5 and armour 0.5 is (20 - 5) x 0.5 =
    // 7.5, where armour first would give 5. The maid's 20 is a percentage, 10 x 1.2 = 12; the
    // hunter's 5 is a flat amount, 3 - 5 = -2, raised to 1 and halved by armour.
    const Case cases[] = {
        {"the minimum 1 comes before the armour", {.d = 0.4f, .armor = 0.5f}, 0.5f},
        {"body hit through armour", {.d = 20, .armor = 0.6f}, 12},
        {"piercing ignores armour and the flat cut",
         {.d = 20, .piercing = true, .dropDamage = 5, .armor = 0.5f},
         20},
        {"flat cut of a non-piercing weapon", {.d = 20, .dropDamage = 5, .armor = 0.5f}, 7.5f},
        {"head shot through the helmet", {.d = 10, .critical = true, .helmet = 0.6f}, 6},
        {"helmet and resist below 0: the factor stops at 0, then the minimum",
         {.d = 10, .critical = true, .helmet = 0.6f, .headshotResist = 70},
         1},
        {"the maid adds her value against a male victim", {.d = 10, .maidBonus = 20}, 12},
        {"a zombie nobody tamed loses the hunter's value, then the minimum 1",
         {.d = 3, .untamedZombie = true, .zombieHunter = 5, .armor = 0.5f},
         0.5f},
        {"a zombie hit gains no maid bonus",
         {.d = 10, .untamedZombie = true, .maidBonus = 50, .zombieHunter = 2},
         8},
        {"armour beyond full protection is full protection", {.d = 20, .armor = -0.4f}, 0},
        {"an armour factor above 1 is no protection", {.d = 20, .armor = 1.5f}, 20},
        {"a helmet above 1 is no protection", {.d = 10, .critical = true, .helmet = 2.0f}, 10},
    };
    for (const Case& c : cases) {
        HitOutcome out = DamageRules::Intake(c.hit, Rolls({}));
        EXPECT_FALSE(out.blocked) << c.what;
        EXPECT_FALSE(out.dropped) << c.what;
        EXPECT_FLOAT_EQ(out.dealt, c.want) << c.what;
    }
}

TEST(DamageRules, PanAndHeadBlock) {
    struct Case {
        const char* what;
        bool critical;
        float pan, headBlock;
        std::deque<float> rolls;
        bool blocked;
    };
    // The pan rolls first and the head block second, so a row's two values answer them in that
    // order. In the body-hit row the second value, 0, would block if it were drawn.
    const Case cases[] = {
        {"the pan blocks at or under its chance", false, 0.3f, -1, {0.3f}, true},
        {"the pan misses above it", false, 0.3f, -1, {0.31f}, false},
        {"a body hit never rolls the head block", false, 0, 1, {0.5f, 0.0f}, false},
        {"a head shot past the pan meets the head block", true, 0.3f, 0.5f, {0.9f, 0.4f}, true},
        {"the head block misses above its chance", true, 0.3f, 0.5f, {0.9f, 0.6f}, false},
        {"no head block at -1, even on a roll of 0", true, 0, -1, {0.5f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        HitIntake hit{.d = 10, .critical = c.critical, .pan = c.pan, .headBlock = c.headBlock};
        HitOutcome out = DamageRules::Intake(hit, Rolls(c.rolls));
        EXPECT_EQ(out.blocked, c.blocked) << c.what;
        EXPECT_EQ(out.dealt == 0.0f, c.blocked) << c.what;
    }
}

// The check has to cover the computed amount as well as the incoming one: in the last case 3e38 x
// (1 + 1000 / 100) is 3.3e39, above the float maximum of about 3.4e38, so a finite input turns
// infinite on the way.
TEST(DamageRules, AmountsThatAreNoNumberAreDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float d : {nan, inf, -inf}) {
        HitOutcome out = DamageRules::Intake({.d = d}, Rolls({0.0f}));
        EXPECT_TRUE(out.dropped) << d;
        EXPECT_EQ(out.dealt, 0.0f);
        EXPECT_FALSE(out.blocked);
    }
    // A maid bonus that overflows the float is no number either.
    EXPECT_TRUE(DamageRules::Intake({.d = 3e38f, .maidBonus = 1000}, Rolls({})).dropped);
}

TEST(DamageRules, PiercingIsAnAttribute) {
    WeaponData rifle;
    // PIERCING stands second in the list, so a look at the first attribute alone would miss it.
    rifle._attributes = {{ATTRIBUTE_TYPE::NONE}, {ATTRIBUTE_TYPE::PIERCING}};
    WeaponData pistol;
    pistol._piercingTarget = true;  // the flight flag alone does not pierce armour
    EXPECT_TRUE(DamageRules::IsPiercing(&rifle));
    EXPECT_FALSE(DamageRules::IsPiercing(&pistol));
    EXPECT_FALSE(DamageRules::IsPiercing(nullptr));
}

}  // namespace
