/*
 * Checks the functions that turn words from the tables into enum values. Each is a direct lookup
 * that tells upper from lower case and gives a fixed value for a word it does not know; that value
 * differs from one converter to the next and is not NONE everywhere. The skin and gender
 * converters also write an error line for an unknown word. Weapon classes have three converters
 * with different spellings and fallbacks, so they cannot stand in for one another.
 */
#include "foundation/data/word_converters.h"

#include <gtest/gtest.h>

#include "tests/support/engine_harness.h"

namespace {

// Each converter: exact words only, and its own value for anything else.
TEST(WordConverters, WordsAndFallbacks) {
    struct GetCase {
        const char* word;
        GET_TYPE value;
    };
    // The fallback here is FOOD_BUY, not NONE, so an empty or miswritten word makes a thing cost
    // coins instead of giving it away.
    for (GetCase c :
         {GetCase{"none", GET_TYPE::NONE}, GetCase{"daily_reward", GET_TYPE::DAILY_REWARD},
          GetCase{"ad_reward", GET_TYPE::AD_REWARD}, GetCase{"skin_bonus", GET_TYPE::SKIN_BONUS},
          GetCase{"food_buy", GET_TYPE::FOOD_BUY}, GetCase{"", GET_TYPE::FOOD_BUY},
          GetCase{"None", GET_TYPE::FOOD_BUY}})
        EXPECT_EQ(words::ToGetType(c.word), c.value) << c.word;

    // One word with the answer each of the three weapon class converters must give for it.
    struct DetailCase {
        const char* word;
        WEAPON_DETAIL table, bot, mission;
    };
    using D = WEAPON_DETAIL;
    // The table words are lower case and fall back to NONE. Bots also use lower case but fall back
    // to MINIGUN, even for "grenade". Missions want "HG", "RPG" and "Grenade"; other text gives
    // AR, except empty text, which gives NONE.
    const DetailCase details[] = {
        {"hg", D::HG, D::HG, D::AR},
        {"HG", D::NONE, D::MINIGUN, D::HG},
        {"grenade", D::GRENADE, D::MINIGUN, D::AR},
        {"Grenade", D::NONE, D::MINIGUN, D::GRENADE},
        {"minigun", D::MINIGUN, D::MINIGUN, D::AR},
        {"rpg", D::RPG, D::RPG, D::AR},
        {"RPG", D::NONE, D::MINIGUN, D::RPG},
        {"Minigun", D::NONE, D::MINIGUN, D::AR},
        {"", D::NONE, D::MINIGUN, D::NONE},
    };
    for (const DetailCase& c : details) {
        EXPECT_EQ(words::ToWeaponDetail(c.word), c.table) << c.word;
        EXPECT_EQ(words::ToBotWeaponDetail(c.word), c.bot) << c.word;
        EXPECT_EQ(words::ToMissionWeaponDetail(c.word), c.mission) << c.word;
    }

    // In the pairs below, one line usually shows a known word and another the fallback. Several
    // fallbacks are ordinary values, such as HELMET for "boots" or KILL_COUNT for "escape", so a
    // result alone does not tell whether the word was known.
    EXPECT_EQ(words::ToAiType("teamplayer"), AI_TYPE::TEAM_PLAYER);
    EXPECT_EQ(words::ToAiType("stoker"), AI_TYPE::STOKER);
    EXPECT_EQ(words::ToAiType(""), AI_TYPE::STOKER);
    EXPECT_EQ(words::ToAiType("Runaway"), AI_TYPE::STOKER);
    EXPECT_EQ(words::ToInventory("bomb"), INVENTORY::BOMB);
    EXPECT_EQ(words::ToInventory("boots"), INVENTORY::HELMET);
    EXPECT_EQ(words::ToZombieType("treasure"), ZOMBIE_TYPE::TREASURE);
    EXPECT_EQ(words::ToZombieType("boss"), ZOMBIE_TYPE::NORMAL);
    EXPECT_EQ(words::ToMissionType("kill_top"), MISSION_TYPE::KILL_TOP);
    EXPECT_EQ(words::ToMissionType("escape"), MISSION_TYPE::KILL_COUNT);
    EXPECT_EQ(words::ToAchievementType("weapon_upgrade"), ACHIEVEMENT_TYPE::WEAPON_UPGRADE);
    EXPECT_EQ(words::ToAchievementType("Food"), ACHIEVEMENT_TYPE::NONE);
    EXPECT_EQ(words::ToCountType("high"), COUNT_TYPE::HIGH);
    EXPECT_EQ(words::ToCountType("max"), COUNT_TYPE::COUNT);
    EXPECT_EQ(words::ToEmoticonType("buy"), EMOTICON_TYPE::BUY);
    EXPECT_EQ(words::ToEmoticonType("BUY"), EMOTICON_TYPE::DEFAULT);
    EXPECT_EQ(words::ToPurchaseEventType("package"), PURCHASE_EVENT_TYPE::PACKAGE);
    EXPECT_EQ(words::ToPurchaseEventType("Package"), PURCHASE_EVENT_TYPE::MORE_COIN);
    EXPECT_EQ(words::ToWeaponType("lightsaber"), WEAPON_TYPE::LIGHT_SABER);
    EXPECT_EQ(words::ToWeaponType("sword"), WEAPON_TYPE::NONE);
    EXPECT_EQ(words::ToWeaponSpecial("return"), WEAPON_SPECIAL::RETURN);
    EXPECT_EQ(words::ToWeaponValue("headshot_power"), WEAPON_VALUE::HEADSHOT_POWER);
    EXPECT_EQ(words::ToWeaponValue("speed"), WEAPON_VALUE::NONE);
    EXPECT_EQ(words::ToItemType("consumable"), ITEM_TYPE::CONSUMABLE);
    EXPECT_EQ(words::ToItemType("food"), ITEM_TYPE::NONE);
    EXPECT_EQ(words::ToAttributeType("Piercing"), ATTRIBUTE_TYPE::NONE);
}

TEST(WordConverters, AbilityWordsIncludingTheMisspeltOnes) {
    // The odd spellings are the words the converter accepts, and the usual spelling "bomb_mastery"
    // gives NONE. Correcting a word in the converter would make any table that still has the old
    // one lose that ability without an error.
    EXPECT_EQ(words::ToAbility("bomb_matery"), ABILITY::BOMB_MASTERY);
    EXPECT_EQ(words::ToAbility("bomb_mastery"), ABILITY::NONE);
    EXPECT_EQ(words::ToAbility("meele"), ABILITY::MEELE);
    EXPECT_EQ(words::ToAbility("increase_drink"), ABILITY::INCREASE_DRNK);
    EXPECT_EQ(words::ToAbility("headshot_damage"), ABILITY::HEADSHOT_DAMAG);
    EXPECT_EQ(words::ToAbility("taming_radius"), ABILITY::TAMING_RADIUS);
    EXPECT_EQ(words::ToAbility("block"), ABILITY::NONE);  // BLOCK has no word
}

TEST(WordConverters, SkinAndGenderLogUnknownWords) {
    testsupport::LogCapture log;
    EXPECT_EQ(words::ToSkin("MW"), SKIN::MOONWALKER);
    // "Unknown" is a real skin word with its own value and not the fallback, which is why the log
    // has to be empty after these four lookups.
    EXPECT_EQ(words::ToSkin("Unknown"), SKIN::NAMELESS);
    EXPECT_EQ(words::ToSkin("Ghilliesuitvillain"), SKIN::GHILLIE);
    EXPECT_EQ(words::ToSkin("Terminator"), SKIN::TERMINATOR);
    EXPECT_EQ(log.lines().size(), 0u);
    // DEFAULT comes back as the fallback here: "default" is not among the known words, so the
    // lookup is logged although the result looks right.
    EXPECT_EQ(words::ToSkin("default"), SKIN::DEFAULT);
    EXPECT_EQ(words::ToGender("female"), GENDER::FEMALE);
    EXPECT_EQ(words::ToGender("Female"), GENDER::MALE);
    // The log holds one line per unknown word in the order of the calls, and the messages are
    // compared letter for letter, including "Unkown".
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"error: Unkown skin default",
                                                     "error: Unkown gender Female"}));
}

}  // namespace
