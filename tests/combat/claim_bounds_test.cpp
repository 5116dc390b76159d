/*
 * Checks the limits that decide whether a claimed hit, blast, weapon drop or chicken score is
 * believable. SetUp writes small design tables and loads them; the tests then take a weapon's best
 * case from ClaimBounds::Ceiling and try claims on and beyond it. Chicken scores and the refusal
 * log work from plain values, so those tests run without the tables.
 */
#include "combat/claim_bounds.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/data/data_manager.h"
#include "tests/foundation/data/design_fixture.h"

namespace {

// Small tables whose best case is easy to add up by hand (a later record
// of the same name replaces the base weapon's).
class ClaimBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The extra weapons go in before the last closing tag, behind the base rows; placed in
        // front, Default_Pistol would lose to the base record of that name.
        designtest::WriteTables(
            h, {
                   {"weapon",
                    std::string(designtest::kBaseWeapons)
                        .insert(std::string(designtest::kBaseWeapons).rfind("</weapons>"), R"(
  <weapon id="2101" name="Default_Pistol" detail="hg" get_type="none" type="range"><stats power="10" headshot_power="2" bullet_number="999"/></weapon>
  <weapon id="2401" name="Ranger" detail="ar" get_type="none" type="range"><stats power="20" headshot_power="1.5" bullet_number="30"/></weapon>
  <weapon id="2601" name="Grenade" detail="grenade" get_type="none" type="boom"><stats power="50" radius="4"/></weapon>
  <weapon id="2902" name="ZombieHand" detail="" type="melee"><stats power="0"/></weapon>
)")},
                   {"weapon_upgrade", R"(<root>
  <upgrade waepon_type="hg" value_type="power" max="10" start="1" add="1"/>
  <upgrade waepon_type="hg" value_type="headshot_power" max="5" start="10" add="10"/>
  <upgrade waepon_type="grenade" value_type="range" max="5" start="0.5" add="0.5"/>
</root>)"},
                   {"ability", R"(<root>
  <ability id="1" name="hg_power" max="5" start="1" add="1"/>
  <ability id="2" name="headshot_damage" max="10" start="5" add="5"/>
</root>)"},
                   {"skin", R"(<root>
  <skin id="4" name="Spike" gender="male" value="5"><resource prefab="Prefab/Body/Spike"/><hit_sound_list/></skin>
  <skin id="29" name="Goody" gender="female" value="3"><resource prefab="Prefab/Body/Goody"/><hit_sound_list/></skin>
</root>)"},
                   {"bot", R"(<root>
  <bot id="1" name="Ace" skin_id="4" lv="1" type="default"><ability_list><ability name="hg_power" lv="7"/></ability_list></bot>
</root>)"},
                   {"zombie", R"(<root>
  <zombie id="101" type="special" weapon="ZombieHand" name="Brute" power="20" hp="400" speed="3"/>
</root>)"},
               });
        ASSERT_TRUE(DataManager::Initialize()) << DataManager::GetLoadError();
    }
    // ASSERT needs a void function, so an unknown name is recorded with EXPECT and an empty
    // HitCeiling returned instead of reading a null record.
    static HitCeiling Of(const char* name) {
        const WeaponData* w = DataManager::GetWeaponData(name);
        EXPECT_NE(w, nullptr) << name;
        return w ? ClaimBounds::Ceiling(*w) : HitCeiling{};
    }
    testsupport::EngineHarness h;
};

TEST_F(ClaimBoundsTest, CeilingsFromTheTables) {
    // 10 + the class upgrade at level 10 + the best skin's power + HG_POWER at the
    // highest level anyone carries (a bot's 7, above the shop's 5).
    HitCeiling pistol = Of("Default_Pistol");
    // Upgrade level 10 gives 1 + 9 x 1 = 10 and ability level 7 gives 1 + 6 x 1 = 7. Stopping at
    // the shop's 5 would give 28 and refuse the bot's best honest hit.
    EXPECT_FLOAT_EQ(pistol.power, 10 + 10 + 3 + 7);
    // The table values are percentages: 10 + 4 x 10 = 50 at upgrade level 5 and 5 + 9 x 5 = 50 at
    // ability level 10, each worth 0.5.
    EXPECT_FLOAT_EQ(pistol.headshotFactor, 2 + 0.5f + 0.5f);
    EXPECT_FALSE(pistol.zombieWeapon);
    // A class without upgrade rows.
    EXPECT_FLOAT_EQ(Of("Ranger").power, 20 + 3);
    // Thrown: the grenade bonuses on top; the radius with its upgrade.
    HitCeiling grenade = Of("Grenade");
    EXPECT_FLOAT_EQ(grenade.power, 50 + 3 + 5 + 3);
    EXPECT_FLOAT_EQ(grenade.radius, 4 + 2.5f);
    // Zombies hit with their own power.
    HitCeiling hand = Of("ZombieHand");
    EXPECT_TRUE(hand.zombieWeapon);
    // The weapon row has power 0; the 20 comes from the zombie row naming this weapon, without the
    // skin bonus.
    EXPECT_FLOAT_EQ(hand.power, 20);
}

TEST_F(ClaimBoundsTest, HitsAndBlasts) {
    const HitCeiling pistol = Of("Default_Pistol");
    const HitCeiling grenade = Of("Grenade");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float power;
        bool headShot;
        bool within;
    };
    // Limits are inclusive: 30 is the full power and 90 is 30 x 3. Ordering comparisons with NaN
    // are false, so a check that just refused amounts above the limit would let it through.
    const Case hits[] = {
        {"the best honest body hit", 30, false, true},
        {"the best honest head shot", 90, true, true},
        {"a head-shot amount claimed as a body hit", 90, false, false},
        {"ten times the weapon's power", 300, false, false},
        {"no damage", 0, false, true},
        {"negative", -5, false, false},
        {"no number", nan, false, false},
    };
    for (const Case& c : hits)
        EXPECT_EQ(ClaimBounds::HitWithin(pistol, c.power, c.headShot), c.within) << c.what;

    // Exactly the two ceilings, so equality has to pass.
    EXPECT_TRUE(ClaimBounds::BlastWithin(grenade, 61, 6.5f));
    EXPECT_FALSE(ClaimBounds::BlastWithin(grenade, 61, 100));  // a huge radius
    EXPECT_FALSE(ClaimBounds::BlastWithin(grenade, 610, 4));
    EXPECT_FALSE(ClaimBounds::BlastWithin(grenade, 61, nan));
}

TEST_F(ClaimBoundsTest, DroppedWeapons) {
    const WeaponData* rifle = DataManager::GetWeaponData("Ranger");
    const WeaponData* pistol = DataManager::GetWeaponData("Default_Pistol");
    const glm::vec3 at{10, 0, 10};
    using D = ClaimBounds::Drop;
    struct Case {
        const char* what;
        D drop;
        bool within;
    };
    // Claimed weapon, weapon seen in the main slot, rounds, drop position, sender position. 150 is
    // 5 x 30 rounds; (3, 4) away is a distance of 5. Two nulls compare equal, so matching the
    // weapons is not enough to refuse the unknown one.
    const Case cases[] = {
        {"five magazines at the sender's feet", {rifle, rifle, 150, at, at}, true},
        {"none left", {rifle, rifle, 0, at, at}, true},
        {"9999 rounds", {rifle, rifle, 9999, at, at}, false},
        {"negative rounds", {rifle, rifle, -1, at, at}, false},
        {"a weapon the sender is not seen holding", {pistol, rifle, 10, at, at}, false},
        {"nothing seen in the main slot", {rifle, nullptr, 10, at, at}, false},
        {"an unknown weapon", {nullptr, nullptr, 10, at, at}, false},
        {"dropped across the map", {rifle, rifle, 10, {90, 0, 90}, at}, false},
        {"a step away", {rifle, rifle, 10, {13, 0, 14}, at}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ClaimBounds::DropWithin(c.drop), c.within) << c.what;
}

TEST(ClaimBounds, ChickenScores) {
    EXPECT_TRUE(ClaimBounds::ChickenScoreWithin(true, 3, 3));
    EXPECT_FALSE(ClaimBounds::ChickenScoreWithin(false, 3, 3));  // never held
    EXPECT_FALSE(ClaimBounds::ChickenScoreWithin(true, 2, 3));   // credited to someone else
}

TEST(ClaimLog, OneLinePerCallAndSender) {
    testsupport::LogCapture log;
    ClaimLog claims;
    // Repeats of one call from one sender collapse into a single line, while another sender or
    // another call still gets its own.
    for (int i = 0; i < 5; ++i) claims.Dropped("RpcDamage", 3, "over the weapon's power");
    claims.Dropped("RpcDamage", 2, "over the weapon's power");
    claims.Dropped("RpcDropWeapon", 3, "9999 rounds");
    EXPECT_EQ(log.Count("RpcDamage dropped from 3"), 1u);
    EXPECT_EQ(log.Count("RpcDamage dropped from 2"), 1u);
    EXPECT_EQ(log.Count("RpcDropWeapon dropped from 3"), 1u);
}

}  // namespace
