// The shipped data, loaded as the game loads it at start-up: complete (every
// record, tuning value and text id the game names) and consistent (every
// cross-reference between tables resolves).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

#include <pugixml.hpp>

#include "foundation/data/data_manager.h"
#include "foundation/data/load_game_data.h"
#include "foundation/data/loaders/table_loaders.h"
#include "foundation/strings/string_manager.h"
#include "foundation/util/util.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "tests/support/engine_harness.h"

namespace {

// Set by the build. The tests expect the folders Data and Font directly below it, and the fault
// test copies them from here without changing the originals.
const std::filesystem::path kData = ASHFALLOW_SHIPPED_DATA_DIR;

// Text ids that screens, popups and messages name directly.
const char* const kTextIds[] = {
    "ad_error",
    "ad_reward_only",
    "ad_reward_only_comment",
    "ask_battle_exit",
    "ask_exit",
    "ask_retry_network",
    "ask_save",
    "ask_training",
    "ask_training_exit",
    "barrier_close",
    "blue_team",
    "cast_bandage",
    "cast_drink",
    "cast_firebomb",
    "cast_grenade",
    "cast_heal",
    "cast_honeybomb",
    "cast_mine",
    "chicken_drop_end",
    "chicken_drop_start",
    "cloud_load_failure",
    "cloud_load_notfound",
    "cloud_load_success",
    "cloud_save_failure",
    "cloud_save_success",
    "custom_room_info",
    "daily_reward_only",
    "daily_reward_only_comment",
    "died_human",
    "died_player",
    "died_suicide",
    "died_water",
    "died_zombie",
    "empty_ship_title",
    "enemy_chicken",
    "error_login",
    "error_login_retry",
    "friend_count",
    "friend_invite_mode",
    "friend_mode_ai",
    "friend_mode_custom_default",
    "friend_mode_custom_team",
    "friend_mode_default",
    "friend_mode_team",
    "friend_mode_zombie",
    "game_does_not_exist",
    "get_gold",
    "get_skin",
    "get_weapon",
    "id_length_error",
    "inven_armor",
    "inven_armor_info",
    "inven_helmet",
    "inven_helmet_info",
    "inven_pan",
    "inven_pan_info",
    "inven_scope",
    "inven_scope_info",
    "inven_shoes",
    "inven_shoes_info",
    "kill_count",
    "kill_log_dead",
    "kill_log_killer",
    "kill_player_count",
    "leave_emoticon_info",
    "leave_emoticon_title",
    "leave_notification",
    "leave_ship_info",
    "live_player_count",
    "loading",
    "lobby_info_kill",
    "lobby_info_kill_rank",
    "lobby_info_time",
    "lobby_info_time_rank",
    "lobby_info_total_rank",
    "lobby_main_rank",
    "low_version",
    "message_info",
    "mvp",
    "my_chicken",
    "need_register",
    "need_room_name",
    "net_disconnected",
    "net_join_failed",
    "net_join_failed_already_start",
    "net_join_failed_full_room",
    "net_join_failed_not_exist",
    "net_join_failed_team_zombie",
    "nickname_length_min_error",
    "no_coin",
    "not_empty_emoticon_slot",
    "num_point",
    "other_device_error",
    "play_mode_custom_default_info",
    "profile_read_failure",
    "push_message",
    "push_title",
    "pw_again_error",
    "pw_length_error",
    "red_team",
    "register_failure",
    "register_invalid_email",
    "register_invalid_id",
    "register_invalid_password",
    "register_success",
    "register_used_email",
    "register_used_id",
    "rejoin_game",
    "rejoin_retry",
    "repos_timer",
    "result_suicide_title",
    "result_timer",
    "result_title",
    "result_water_title",
    "revive_timer_time",
    "ride_ship_title",
    "share_msg",
    "ship_arrive",
    "shop_bonus",
    "shop_only",
    "shop_only_comment",
    "shop_success",
    "soloplay",
    "team_chicken",
    "team_draw_info",
    "team_goal_info",
    "team_lose_info",
    "team_rank_kill",
    "team_timer_time",
    "team_win_info",
    "team_win_title",
    "teamplay",
    "time_event_skin_cost",
    "time_over",
    "time_remain",
    "today_reward_skin",
    "tutorial_1",
    "tutorial_2",
    "tutorial_3",
    "tutorial_4",
    "tutorial_5",
    "weapon_change",
    "weapon_stats_distance",
    "weapon_stats_headshot_rate",
    "weapon_stats_power",
    "weapon_stats_time",
    "weapon_type_ar",
    "weapon_type_grenade",
    "weapon_type_hg",
    "weapon_type_minigun",
    "weapon_type_rpg",
    "weapon_type_sg",
    "weapon_type_smg",
    "weapon_type_sr",
    "zombie",
    "zombie_hp_ad",
};

// Looked up by name in WeaponsTheGameNames, which prints the name that did not resolve. Being
// listed does not make a weapon a player loadout: "Chicken", for one, has the detail NONE.
const char* const kWeaponNames[] = {"Default_Pistol", "Chicken",      "Grenade",    "Mine",
                                    "Zombie_ACID",    "Zombie_Melee", "FireBomb",   "HoneyBomb",
                                    "Minigun",        "RPG",          "ZombieHand", "ZombieThrow"};

// In item id order: the item box kinds SMG 1 ... FOOD_FAKE 22.
const char* const kItemNames[] = {"smg",          "ar",           "sg",          "sr",
                                  "pan",          "helmet",       "heal",        "drink",
                                  "rpg",          "shoes",        "scope",       "armor",
                                  "bandage",      "bomb",         "food_zombie", "food_player",
                                  "food_special", "food_dropbox", "minigun",     "food_treasure",
                                  "chicken",      "food_fake"};

// Each name goes to GetEtcData exactly as written, so it must be spelled as the table spells it.
// Renaming a value on one side alone makes TuningValues fail and print the name.
const char* const kTuningNames[] = {
    "ad_level_bonus",
    "bandage_hp_recovery",
    "boost_hp_recovery",
    "boost_move",
    "bot_level_exp",
    "default_food",
    "max_rebirth_count",
    "max_shot_slow",
    "max_weapon_power",
    "max_weapon_time",
    "max_weapon_distance",
    "max_weapon_rotation",
    "max_weapon_headshot_rate",
    "max_weapon_headshot_power",
    "max_weapon_ammo",
    "max_weapon_range",
    "min_angle_speed",
    "min_spread_angle",
    "player_hp",
    "player_kill_point",
    "rebirth_cost",
    "reposition_coin",
    "ship_delay",
    "special_kill_point",
    "team_carry_point",
    "team_player_kill_point",
    "team_point_rebirth_time",
    "team_special_kill_point",
    "team_zombie_kill_point",
    "timelimit_rebirth_time",
    "timelimit_time",
    "today_reward",
    "today_reward_add",
    "treasure_zombie_time",
    "zombie_bomb_delay",
    "zombie_boost_cast",
    "zombie_boost_delay",
    "zombie_boost_speed",
    "zombie_boost_time",
    "zombie_food",
    "zombie_hp",
    "zombie_kill_point",
    "zombie_mode_player_kill_point",
    "zombie_mode_taming_point",
    "zombie_recovery_time",
    "zombie_reocvery_hp",
    "zombie_speed",
    "zombie_taming_cast",
    "zombie_taming_delay",
    "zombie_taming_max",
    "zombie_taming_radius",
};

// The tests ask the data for a base weapon, a weapon list and upgrade rows for each of these, so a
// class added here needs all three. NONE stays out because it marks weapons that are not a
// loadout.
const WEAPON_DETAIL kClasses[] = {WEAPON_DETAIL::HG,  WEAPON_DETAIL::SMG,    WEAPON_DETAIL::SG,
                                  WEAPON_DETAIL::AR,  WEAPON_DETAIL::SR,     WEAPON_DETAIL::GRENADE,
                                  WEAPON_DETAIL::RPG, WEAPON_DETAIL::MINIGUN};

// Turns a weapon name into the tail of its cast text id: "FireBomb" becomes "firebomb", for
// "cast_firebomb". The lambda takes an unsigned char because std::tolower is undefined for
// negative values, which a plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The shipped data in a headless engine, as the game starts it.
class ShippedData : public ::testing::Test {
protected:
    // The engine has to exist before the load, because LoadGameData is given no path and reads
    // from the data folder in the engine's config. A failed ASSERT here makes GoogleTest skip the
    // test body, so the tests can rely on loaded data.
    void SetUp() override {
        engine::EngineConfig config;
        config.dataDir = kData;
        // Kept apart from the data folder, so that what the engine saves on the device goes to a
        // temporary directory and not into the shipped files.
        config.device.dataFolder = save_.path();
        config.wallClock = std::make_shared<engine::ManualWallClock>();
        engine_ = std::make_unique<engine::Engine>(config);
        std::string error;
        ASSERT_TRUE(LoadGameData(&error)) << error;
    }
    // GoogleTest calls this before it destroys the fixture, so the engine goes away while the
    // temporary folder and the log capture still exist. Each test gets a new fixture and therefore
    // loads the data afresh.
    void TearDown() override { engine_.reset(); }

    // These two are declared ahead of engine_, so they are built first and destroyed last. The
    // capture is thus already in place when SetUp loads the data, and LoadsCleanlyWithEveryAsset
    // can read the lines written then.
    testsupport::TempDir save_;
    testsupport::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(ShippedData, LoadsCleanlyWithEveryAsset) {
    // Exactly one: a count of 0 would mean the load never reported its end, and 2 that it ran
    // twice.
    EXPECT_EQ(log_.Count("game data loaded: "), 1u);
    for (const std::string& line : log_.lines()) {
        // Searches the whole line, so the marker is found wherever it stands, for instance after a
        // prefix.
        EXPECT_EQ(line.find("error: "), std::string::npos)
            << line;  // no missing asset, no unknown word
    }
    EXPECT_TRUE(engine_->resources().missing().empty());
}

TEST_F(ShippedData, WeaponsTheGameNames) {
    for (const char* name : kWeaponNames) {
        EXPECT_NE(DataManager::GetWeaponData(name), nullptr) << name;
    }
    // Looks the default pistol up by number instead of by name, which ties id 2101 to that record.
    // Giving the weapon another id in the table breaks this check even if its name stays.
    const WeaponData* fallback = DataManager::GetWeaponData(2101);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->_name, "Default_Pistol");
    EXPECT_TRUE(fallback->IsBaseWeapon());
    for (WEAPON_DETAIL c : kClasses) {
        // Asserted before use because the next check reads the record. A class without a base
        // weapon stops the test here and prints the number of the class.
        const WeaponData* base = DataManager::GetBaseWeaponData(c);
        ASSERT_NE(base, nullptr) << static_cast<int>(c);
        EXPECT_GT(base->_power, 0) << base->_name;
    }
    // The bombs the grenade class can mount, and what is not a loadout.
    for (const char* bomb : {"Grenade", "Mine", "FireBomb", "HoneyBomb"})
        EXPECT_EQ(DataManager::GetWeaponData(bomb)->_detail, WEAPON_DETAIL::GRENADE) << bomb;
    // The chicken belongs to no loadout class, yet it still needs a bullet count above zero.
    EXPECT_EQ(DataManager::GetWeaponData("Chicken")->_detail, WEAPON_DETAIL::NONE);
    EXPECT_GT(DataManager::GetWeaponData("Chicken")->_bulletNum, 0);
    // The two zombie weapons must differ in type: the throw is ranged and the hand is not.
    EXPECT_EQ(DataManager::GetWeaponData("ZombieThrow")->_type, WEAPON_TYPE::RANGE);
    EXPECT_NE(DataManager::GetWeaponData("ZombieHand")->_type, WEAPON_TYPE::RANGE);
    EXPECT_EQ(DataManager::GetWeaponData("Mine")->_type, WEAPON_TYPE::MINE);
    for (const char* area : {"FireBomb", "HoneyBomb"}) {
        const WeaponData* w = DataManager::GetWeaponData(area);
        EXPECT_EQ(w->_type, WEAPON_TYPE::OBSTACLE) << area;
        EXPECT_FALSE(w->_damageEffect.empty()) << area;  // the ground area's template
    }

    // The dictionary is keyed by name, so it cannot itself rule out two weapons with the same
    // number. The set does: insert reports false in second when the id was already there.
    std::set<int> ids;
    for (const auto& e : DataManager::GetWeaponDic()) {
        const WeaponData& w = e.value;
        EXPECT_TRUE(ids.insert(w._id).second) << "weapon id used twice: " << w._id;
        // Only player loadouts are base weapons, so no profile owns a zombie's hand.
        if (w._detail == WEAPON_DETAIL::NONE) {
            EXPECT_FALSE(w.IsBaseWeapon()) << w._name;
        }
        if (w._getType == GET_TYPE::SKIN_BONUS) {
            // For a SKIN_BONUS weapon _value holds a skin id, not a price, hence the cast. The
            // skin found must name the weapon in one of its two entries, so the link holds from
            // both sides.
            const SkinData* skin = DataManager::GetSkinData(static_cast<int>(w._value));
            ASSERT_NE(skin, nullptr) << w._name;
            EXPECT_TRUE(skin->_weapon1 == w._name || skin->_weapon2 == w._name)
                << w._name << " is not on its skin";
        }
        // Here _value is the price, and a loadout weapon on sale must not cost 0. Weapons with the
        // detail NONE are exempt.
        if (w._getType == GET_TYPE::FOOD_BUY && w._detail != WEAPON_DETAIL::NONE) {
            EXPECT_GT(w._value, 0) << w._name;
        }
    }
}

TEST_F(ShippedData, PricesRiseWithinAClass) {
    for (WEAPON_DETAIL c : kClasses) {
        const WeaponData* base = DataManager::GetBaseWeaponData(c);
        // Power is compared only within the same _type, because one class can mix kinds. In
        // GRENADE, for example, "Mine" has the type MINE and "FireBomb" has OBSTACLE, so at most
        // one of them is measured against the base weapon.
        for (const WeaponData* w : DataManager::GetWeaponList(c))
            // A bought weapon of the same kind is no weaker than the free one.
            if (w->_getType == GET_TYPE::FOOD_BUY && w->_type == base->_type) {
                EXPECT_GE(w->_power, base->_power) << w->_name;
            }
    }
    for (const WeaponUpgradeData& row : DataManager::GetWeaponUpgradeList()) {
        // Compares neighbouring costs up to GetCost(_max - 1). With a _max of 5 the pairs are 0
        // and 1, 1 and 2, 2 and 3, 3 and 4. A row with a _max of 1 has a single cost and nothing
        // to compare. Equal costs fail, since each step must be dearer than the one before.
        for (int lv = 1; lv < row._max; ++lv) {
            EXPECT_GT(row.GetCost(lv), row.GetCost(lv - 1)) << row._sort;
        }
    }
    // The same rule for human abilities, again with levels counted from 0.
    for (const auto& e : DataManager::GetHumanAbilityDic())
        for (int lv = 1; lv < e.value._max; ++lv) {
            EXPECT_GT(e.value.GetCost(lv), e.value.GetCost(lv - 1)) << e.value._id;
        }
}

TEST_F(ShippedData, UpgradeRowsAndWeaponMasteries) {
    for (WEAPON_DETAIL c : kClasses) {
        // Beyond having some row, each class must have one for POWER; the other stats may differ
        // from class to class.
        EXPECT_FALSE(DataManager::GetWeaponUpgradeList(c).empty()) << static_cast<int>(c);
        EXPECT_NE(DataManager::GetWeaponUpgradeData(c, WEAPON_VALUE::POWER), nullptr)
            << static_cast<int>(c);
    }
    for (const WeaponUpgradeData& row : DataManager::GetWeaponUpgradeList()) {
        // Class and stat together are the key by which GetWeaponUpgradeData finds a row, so
        // neither may be NONE.
        EXPECT_NE(row._weaponType, WEAPON_DETAIL::NONE);
        EXPECT_NE(row._valueType, WEAPON_VALUE::NONE);
    }
    // The nine weapon masteries count as upgrade levels: each has its row,
    // and no mastery level goes past the row's own maximum.
    struct Fold {
        // One pairing: the levels of ability count toward the upgrade row that cls and stat select
        // together.
        ABILITY ability;
        WEAPON_DETAIL cls;
        WEAPON_VALUE stat;
    };
    // The class alone does not identify a row: HG appears three times, with HEADSHOT_RATE, TIME
    // and POWER. A new mastery needs an entry here to be checked against its row.
    const Fold folds[] = {
        {ABILITY::AR, WEAPON_DETAIL::AR, WEAPON_VALUE::TIME},
        {ABILITY::SMG, WEAPON_DETAIL::SMG, WEAPON_VALUE::ROTATION},
        {ABILITY::SR, WEAPON_DETAIL::SR, WEAPON_VALUE::DISTANCE},
        {ABILITY::SG, WEAPON_DETAIL::SG, WEAPON_VALUE::HEADSHOT_RATE},
        {ABILITY::HG, WEAPON_DETAIL::HG, WEAPON_VALUE::HEADSHOT_RATE},
        {ABILITY::GRENADE_MASTERY, WEAPON_DETAIL::GRENADE, WEAPON_VALUE::DISTANCE},
        {ABILITY::RPG_MASTERY, WEAPON_DETAIL::RPG, WEAPON_VALUE::RANGE},
        {ABILITY::HG_TIME, WEAPON_DETAIL::HG, WEAPON_VALUE::TIME},
        {ABILITY::HG_POWER, WEAPON_DETAIL::HG, WEAPON_VALUE::POWER},
    };
    for (const Fold& f : folds) {
        const AbilityData* a = DataManager::GetHumanAbilityData(f.ability);
        const WeaponUpgradeData* row = DataManager::GetWeaponUpgradeData(f.cls, f.stat);
        ASSERT_NE(a, nullptr) << static_cast<int>(f.ability);
        ASSERT_NE(row, nullptr) << static_cast<int>(f.ability);
        // The mastery may stop earlier than the row but not later. If the row ended at 5 and the
        // mastery at 6, its last level would have no step in the row to stand for.
        EXPECT_LE(a->_max, row->_max) << static_cast<int>(f.ability);
    }
}

TEST_F(ShippedData, ItemsInBoxKindOrder) {
    // Fatal, because the loops below run from 1 to 22 and kItemNames has exactly 22 entries. A new
    // item needs a name at the end of that array and a higher bound in this test.
    ASSERT_EQ(DataManager::GetItemCount(), 22);
    for (int id = 1; id <= 22; ++id) {
        const ItemData* item = DataManager::GetItemData(id);
        ASSERT_NE(item, nullptr) << id;
        // Ids start at 1 and the array at 0, so id 1 is compared with "smg" and id 22 with
        // "food_fake". Swapping two items in the table fails here even though both still exist.
        EXPECT_EQ(item->_name, kItemNames[id - 1]) << id;
        EXPECT_NE(item->_pickUpSound, nullptr) << item->_name;
        // Together with the next check this makes the amount a valid range of at least one: 1 to 1
        // passes, 0 to 3 and 4 to 2 do not.
        EXPECT_LE(item->_min, item->_max) << item->_name;
        EXPECT_GE(item->_min, 1) << item->_name;
    }
    for (WEAPON_DETAIL c : {WEAPON_DETAIL::AR, WEAPON_DETAIL::SMG, WEAPON_DETAIL::SR,
                            WEAPON_DETAIL::SG, WEAPON_DETAIL::RPG, WEAPON_DETAIL::MINIGUN})
        EXPECT_NE(DataManager::GetItemData(c), nullptr) << static_cast<int>(c);
    // Every drop source has something to drop, and a chicken box always
    // yields its first content: the chicken.
    int zombie = 0, special = 0, dropbox = 0, player = 0;
    std::vector<std::string> chickenBox;
    for (int id = 1; id <= 22; ++id) {
        const ItemData* i = DataManager::GetItemData(id);
        // Adds up each drop column over the items. A total above 0 shows that the source can yield
        // something; a single item is enough.
        zombie += i->_zombie, special += i->_specialZombie, dropbox += i->_dropbox,
            player += i->_player;
        // Filled in id order, which is what gives front() its meaning below. The chicken has id
        // 21, so it comes first only as long as no item from 1 to 20 has a positive _chickenbox.
        if (i->_chickenbox > 0) chickenBox.push_back(i->_name);
    }
    EXPECT_GT(zombie, 0);
    EXPECT_GT(special, 0);
    EXPECT_GT(dropbox, 0);
    EXPECT_GT(player, 0);
    ASSERT_FALSE(chickenBox.empty());
    EXPECT_EQ(chickenBox.front(), "chicken");
    EXPECT_TRUE(DataManager::IsSpecialItemData(DataManager::GetItemData("rpg")));
    EXPECT_TRUE(DataManager::IsFoodItemData(DataManager::GetItemData("food_dropbox")));
}

TEST_F(ShippedData, SkinsOneRecordPerKind) {
    // Walks the enum and not the table, so a kind added to SKIN without a record fails here.
    for (SKIN kind : Util::EnumValues<SKIN>()) {
        const SkinData* skin = DataManager::GetSkinData(static_cast<int>(kind));
        ASSERT_NE(skin, nullptr) << static_cast<int>(kind);
        EXPECT_EQ(skin->_type, kind)
            << skin->_id;  // the id is the kind's number (bots wear skin 12 as zombies)
        EXPECT_FALSE(skin->_prefab.empty()) << skin->_id;
        // An empty list would let the loop below pass without checking anything, so it is ruled
        // out first.
        ASSERT_FALSE(skin->_hitClips.empty()) << skin->_id;
        for (const engine::AudioClip* clip : skin->_hitClips) {
            EXPECT_NE(clip, nullptr) << skin->_id;
        }
        EXPECT_NE(engine::Resources::Load<engine::Sprite>(skin->_icon), nullptr) << skin->_icon;
        // An entry can be empty, the name of a weapon, or a word for a weapon class. They are
        // tried in that order, so only text that is none of the three fails.
        for (const std::string& entry : {skin->_weapon1, skin->_weapon2})
            EXPECT_TRUE(entry.empty() || DataManager::GetWeaponData(entry) ||
                        DataManager::StringToWeaponDetailType(entry) != WEAPON_DETAIL::NONE)
                << skin->_id << ": " << entry;
    }
    // Pins how certain skins are obtained. Changing the source of one of them in the table means
    // changing it here too.
    EXPECT_EQ(DataManager::GetSkinData(0)->_getType, GET_TYPE::NONE);
    EXPECT_EQ(DataManager::GetSkinData(SKIN::COURIER)->_getType, GET_TYPE::AD_REWARD);
    EXPECT_EQ(DataManager::GetSkinData(SKIN::GHILLIE2)->_getType, GET_TYPE::DAILY_REWARD);
    EXPECT_GT(DataManager::GetSkinData(SKIN::RICHKING)->_value, 0.0f);
}

TEST_F(ShippedData, AbilitiesInventoryAndZombies) {
    // Holds pointers, so that one loop runs the same checks over both dictionaries without copying
    // them.
    for (const auto* dic :
         {&DataManager::GetHumanAbilityDic(), &DataManager::GetZombieAbilityDic()}) {
        EXPECT_FALSE(dic->empty());
        for (const auto& e : *dic) {
            EXPECT_NE(e.key, ABILITY::NONE) << e.value._id;
            EXPECT_GT(e.value._max, 0) << e.value._id;
            EXPECT_NE(engine::Resources::Load<engine::Sprite>(e.value._icon), nullptr)
                << e.value._icon;
        }
    }
    // Runs over the enum, so each inventory kind needs a record and an icon that loads.
    for (INVENTORY kind : Util::EnumValues<INVENTORY>()) {
        const InventoryData* inv = DataManager::GetInventoryData(kind);
        ASSERT_NE(inv, nullptr) << static_cast<int>(kind);
        EXPECT_NE(engine::Resources::Load<engine::Sprite>(inv->_icon), nullptr) << inv->_icon;
    }
    // The three things a player spends time using: each needs a cast time above zero and a sound.
    for (INVENTORY kind : {INVENTORY::HEAL, INVENTORY::DRINK, INVENTORY::BANDAGE}) {
        EXPECT_GT(DataManager::GetInventoryData(kind)->_castTIme, 0.0f);
        EXPECT_NE(DataManager::GetInventoryData(kind)->_effectSound, nullptr);
    }
    // The normal zombie template and the training ground use record 1.
    const ZombieData* walker = DataManager::GetZombieData(1);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->_type, ZOMBIE_TYPE::NORMAL);
    for (ZOMBIE_TYPE type : {ZOMBIE_TYPE::NORMAL, ZOMBIE_TYPE::SPECIAL, ZOMBIE_TYPE::TREASURE}) {
        // A result other than null shows that the type has at least one record to draw from. The
        // checks that follow look at the record drawn in this run.
        const ZombieData* z = DataManager::GetRandomZombieData(type);
        ASSERT_NE(z, nullptr) << static_cast<int>(type);
        EXPECT_NE(z->_weapon, nullptr) << z->_name;
        EXPECT_GT(z->_hp, 0.0f) << z->_name;
    }
    // Special ids must not hide behind a normal record of the same id.
    EXPECT_EQ(
        DataManager::GetZombieData(DataManager::GetRandomZombieData(ZOMBIE_TYPE::SPECIAL)->_id)
            ->_type,
        ZOMBIE_TYPE::SPECIAL);
}

TEST_F(ShippedData, BotsForEveryMode) {
    int teamPlayers = 0, stalkers = 0;
    std::set<int> levels;
    std::vector<int> ids;
    // Probes the ids one by one and skips gaps, so bots need not be numbered without holes. The
    // bound matters: a bot with id 1000 or above would not be looked at unless it is raised.
    for (int id = 1; id < 1000; ++id) {
        const BotData* bot = DataManager::GetBotData(id);
        if (!bot) continue;
        ids.push_back(id);
        EXPECT_NE(DataManager::GetSkinData(bot->_skinID), nullptr) << bot->_name;
        EXPECT_GE(bot->_lv, 1);
        EXPECT_LE(bot->_lv, 3);
        // The key is a weapon class and the value a weapon name. The named weapon must belong to
        // the class it is filed under, so a rifle listed as the bot's shotgun fails.
        for (const auto& w : bot->_weapons) {
            const WeaponData* weapon = DataManager::GetWeaponData(w.value);
            ASSERT_NE(weapon, nullptr) << bot->_name << ": " << w.value;
            EXPECT_EQ(weapon->_detail, w.key) << bot->_name << ": " << w.value;
        }
        // Levels of 0 are passed over, so an ability needs a record only if the bot has really
        // learned it.
        for (const auto& a : bot->_abilites)
            if (a.value > 0) {
                EXPECT_NE(DataManager::GetHumanAbilityData(a.key), nullptr) << bot->_name;
            }
        // A level filed under NONE comes from a name that matched no ability. The entry itself is
        // expected to exist with the value 0, since the result of Find is read directly.
        EXPECT_EQ(*bot->_abilites.Find(ABILITY::NONE), 0)
            << bot->_name << " lists an unknown ability";
        // Team players and stalkers are counted apart, so their levels do not help to fill the
        // set. The remaining bots alone must cover levels 1, 2 and 3.
        if (bot->_type == AI_TYPE::TEAM_PLAYER)
            ++teamPlayers;
        else if (bot->_type == AI_TYPE::STOKER)
            ++stalkers;
        else
            levels.insert(bot->_lv);
    }
    EXPECT_GE(ids.size(), 10u);
    EXPECT_GE(teamPlayers, 3);  // the two-team mode fills seats with distinct team players
    EXPECT_GE(stalkers, 1);
    EXPECT_EQ(levels, (std::set<int>{1, 2, 3}));
    EXPECT_NE(DataManager::GetRandomBot({}, 1), nullptr);
}

TEST_F(ShippedData, MetaTables) {
    // Packs 1 to 5 belong on the "human" tab and 6 to 10 on "zombie", so the position of a pack in
    // the table decides where it must appear.
    for (int i = 1; i <= 10; ++i) {
        const ShopData* pack = DataManager::GetShopData(i);
        ASSERT_NE(pack, nullptr) << i;
        EXPECT_EQ(pack->_tab, i <= 5 ? "human" : "zombie") << i;
        EXPECT_GT(pack->_value, 0);
        // Looks the pack up again by each of its two product ids, with the flag choosing which id
        // is matched. Comparing pointers demands the very same record, so two packs sharing a
        // product id fail for at least one of them.
        EXPECT_EQ(DataManager::GetShopData(pack->_pID, false), pack);
        EXPECT_EQ(DataManager::GetShopData(pack->_onePID, true), pack);
    }
    for (const auto& e : DataManager::GetPurchaseEventDic()) {
        const PurchaseEventData& offer = e.value;
        EXPECT_NE(DataManager::GetShopData(offer._shopIndex), nullptr) << offer._id;
        // The icon follows from the pack number: an offer for pack 3 needs "Icon/shop_3".
        EXPECT_NE(engine::Resources::Load<engine::Sprite>("Icon/shop_" +
                                                          std::to_string(offer._shopIndex)),
                  nullptr);
        // An offer may hold only skins or only weapons, but not nothing at all.
        EXPECT_FALSE(offer._skinList.empty() && offer._weaponList.empty()) << offer._id;
        for (int skin : offer._skinList) {
            EXPECT_NE(DataManager::GetSkinData(skin), nullptr) << offer._id;
        }
        for (int id : offer._weaponList) {
            const WeaponData* w = DataManager::GetWeaponData(id);
            ASSERT_NE(w, nullptr) << offer._id;
            EXPECT_FALSE(w->IsBaseWeapon()) << offer._id;  // an owned weapon would void the offer
        }
    }
    EXPECT_GE(DataManager::GetEmoticonList(EMOTICON_TYPE::DEFAULT).size(),
              4u);  // the four default slots
    for (const EmoticonData* e : DataManager::GetEmoticonList())
        EXPECT_NE(engine::Resources::Load<engine::Sprite>(e->_icon), nullptr) << e->_icon;

    // Missions must be numbered from 1 without holes. The first missing id ends the loop, so with
    // 1, 2 and 4 in the table the fourth would go unchecked.
    for (int id = 1; DataManager::GetMissionData(id); ++id) {
        const MissionData* m = DataManager::GetMissionData(id);
        EXPECT_GT(m->_value, 0) << id;
        // A mission about kills with a certain weapon needs to say which class counts.
        if (m->_type == MISSION_TYPE::KILL_WEAPON) {
            EXPECT_NE(m->_weapon, WEAPON_DETAIL::NONE) << id;
        }
        if (m->_type == MISSION_TYPE::KILL_COUNT) {
            EXPECT_EQ(m->_name, "kill_count") << id;
        }
    }
    ASSERT_NE(DataManager::GetRandomMissionData(), nullptr);

    int chain = 0;
    // Follows the chain from the first achievement, asking for the successor of each id until
    // there is none. A link that ends too early shows up as a count below 21.
    for (const AchievementData* a = DataManager::GetFirstAchievementData(); a;
         a = DataManager::GetNextAchievementData(a->_id)) {
        EXPECT_NE(a->_type, ACHIEVEMENT_TYPE::NONE) << a->_id;
        EXPECT_GT(a->_value, 0) << a->_id;
        ++chain;
    }
    EXPECT_GE(chain, 21);
}

TEST_F(ShippedData, TuningValues) {
    for (const char* name : kTuningNames) {
        EXPECT_NE(DataManager::GetEtcData(name), nullptr) << name;
    }
    const EtcData* ship = DataManager::GetEtcData("ship_delay");
    EXPECT_LT(ship->_val2, ship->_val1);  // the ship panel shows before the ship is called
    const EtcData* botLevels = DataManager::GetEtcData("bot_level_exp");
    // The two experience values have to rise, so equal ones fail as well.
    EXPECT_LT(botLevels->_val1, botLevels->_val2);
    // Pins the result for an argument of 0 at exactly 50, so retuning that cost in the data means
    // updating this number.
    EXPECT_EQ(DataManager::CalcReposCoin(0), 50);
    EXPECT_GE(DataManager::GetMaxRebirthCount(), 1);
}

// Text ids built from records and the fixed ones, in every language.
std::vector<std::string> ExpectedTextIds() {
    // Starts with the fixed ids and adds those built from records. Repeats are harmless, since
    // each id is merely looked up: "cast_heal", for instance, comes from both the list and the end
    // of this function.
    std::vector<std::string> ids(std::begin(kTextIds), std::end(kTextIds));
    for (const auto& e : DataManager::GetSkinDic()) {
        // Skin 12, for example, needs "skin_12" for its name and "skin_info_12" for its
        // description.
        ids.push_back("skin_" + std::to_string(e.key));
        ids.push_back("skin_info_" + std::to_string(e.key));
    }
    for (const auto& e : DataManager::GetWeaponDic()) {
        // The weapon's own name serves as the text id, with its case kept. "HoneyBomb" therefore
        // asks for "HoneyBomb" and "HoneyBomb_info" and, being in the grenade class, for
        // "cast_honeybomb" in lower case.
        ids.push_back(e.key);
        ids.push_back(e.key + "_info");
        if (e.value._detail == WEAPON_DETAIL::GRENADE) ids.push_back("cast_" + Lower(e.key));
    }
    for (const auto& e : DataManager::GetHumanAbilityDic()) {
        ids.push_back("ability_" + std::to_string(e.value._id));
        ids.push_back("ability_info_" + std::to_string(e.value._id));
    }
    for (const auto& e : DataManager::GetZombieAbilityDic()) {
        ids.push_back("zombie_ability_" + std::to_string(e.value._id));
        ids.push_back("zombie_ability_info_" + std::to_string(e.value._id));
    }
    // Stops at the first missing id, the same walk as in MetaTables, so the texts of missions
    // after a gap would not be asked for.
    for (int id = 1; const MissionData* m = DataManager::GetMissionData(id); ++id)
        ids.push_back("mission_" + m->_name);
    for (const AchievementData* a = DataManager::GetFirstAchievementData(); a;
         a = DataManager::GetNextAchievementData(a->_id))
        ids.push_back("achievement_" + a->_name);
    // The bounds of the next three loops are fixed here and not read from the data. Adding an
    // upgrade kind, a league or a tip means raising the matching number, or its text goes
    // unchecked.
    for (int v = 1; v <= 8; ++v) {
        ids.push_back("weapon_upgrade_" + std::to_string(v));
        ids.push_back("weapon_upgrade_info_" + std::to_string(v));
    }
    for (int i = 1; i <= 20; ++i) ids.push_back("league_" + std::to_string(i));
    for (int i = 1; i <= 10; ++i) ids.push_back("tip_" + std::to_string(i));
    // The number of days comes from the tuning table: a _val2 of 7 asks for "today_1" to
    // "today_7". A longer reward calendar thus demands its texts without a change here.
    int days = static_cast<int>(DataManager::GetEtcData("today_reward")->_val2);
    for (int d = 1; d <= days; ++d) ids.push_back("today_" + std::to_string(d));
    for (const char* item : {"heal", "drink", "bandage"})
        ids.push_back(std::string("cast_") + item);
    return ids;
}

// Returns a set, so order and repetition do not count: "[b] / [a] / [a]" gives the same result as
// "[a] / [b]". That lets a translation move its placeholders around, while one that drops or adds
// a kind still differs. Only [a] and [b] are recognised.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> out;
    static const std::regex kPlaceholder(R"(\[[ab]\])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder);
         it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

TEST_F(ShippedData, StringTableHasEveryTextInFiveLanguages) {
    // Reads the XML directly instead of asking StringManager, so one run can compare the language
    // columns side by side.
    engine::files::ReadResult file = engine::files::ReadFile(kData / "Data" / "string.xml");
    ASSERT_TRUE(file.ok());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(file.content.c_str()));
    // The nodes are handles into doc and not copies, so doc has to outlive this map.
    std::map<std::string, pugi::xml_node> rows;
    for (pugi::xml_node row : doc.document_element().children("string"))
        EXPECT_TRUE(rows.emplace(row.attribute("id").value(), row).second)
            << "repeated id " << row.attribute("id").value();

    for (const std::string& id : ExpectedTextIds()) {
        auto it = rows.find(id);
        if (it == rows.end()) {
            // Reports and goes on instead of asserting, so one run lists the missing ids together
            // and not just the first.
            ADD_FAILURE() << "no text for " << id;
            continue;
        }
        const std::string en = it->second.attribute("en").value();
        EXPECT_FALSE(en.empty()) << id;
        for (const char* column : {"kr", "jp", "cn", "tw"}) {
            const std::string text = it->second.attribute(column).value();
            EXPECT_FALSE(text.empty()) << id << " " << column;
            // The English text is the reference. If it contains [a] and a translation does not,
            // the value meant for that place would not be shown to the player.
            EXPECT_EQ(Placeholders(text), Placeholders(en)) << id << " " << column;
        }
    }
    // Translated, not copied: only texts without words may equal the English.
    for (const auto& [id, row] : rows) {
        const std::string en = row.attribute("en").value();
        if (en == "[a]" || en == "MVP") continue;
        for (const char* column : {"kr", "jp", "cn"}) {
            EXPECT_NE(row.attribute(column).value(), en) << id << " " << column;
        }
    }
}

TEST_F(ShippedData, FontsOfEveryLanguage) {
    // Takes the path from StringManager, so the test follows a change in which font a language
    // uses. Languages may share a font; what matters is that the path loads.
    for (auto lang : {engine::SystemLanguage::Korean, engine::SystemLanguage::Japanese,
                      engine::SystemLanguage::ChineseSimplified,
                      engine::SystemLanguage::ChineseTraditional, engine::SystemLanguage::English})
        EXPECT_NE(engine::Resources::Load<engine::Font>(StringManager::FontPathFor(lang)), nullptr)
            << StringManager::FontPathFor(lang);
}

// A copy of the shipped tables with one fault, as a designer might leave it:
// start-up fails with the file and the reason, and nothing is half-loaded.
TEST(ShippedDataFaults, AFaultyCopyNamesTheFileAndWhatIsWrong) {
    struct Case {
        // A table inside the Data folder. The first occurrence of from is replaced by to, and
        // error is a piece of the message that must come back.
        const char* file;
        const char* from;
        const char* to;
        const char* error;
    };
    // In order: a closing tag removed, an id that is not a number, a required value under another
    // name, and an opening tag left unfinished. Three of the expected messages end at "line ", so
    // the tests do not depend on the exact line number.
    const Case cases[] = {
        {"weapon.xml", "</weapons>", "", "Data/weapon.xml line "},
        {"item.xml", "id=\"7\"", "id=\"7a\"", "Data/item.xml line "},
        {"etc.xml", "name=\"ship_delay\"", "name=\"ship_delay_old\"",
         "Data/etc.xml: the required tuning value \"ship_delay\" is missing"},
        {"string.xml", "<strings>", "<strings", "Data/string.xml line "},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a fault does not carry over into the next one.
        testsupport::TempDir dir;
        // Without options, copy takes the files directly in the folder but does not descend into
        // subfolders. A table moved into a subfolder would be absent from the copy.
        std::filesystem::copy(kData / "Data", dir / "Data");
        std::filesystem::copy(kData / "Font", dir / "Font");
        std::filesystem::path table = dir / "Data" / c.file;
        std::string text = engine::files::ReadFile(table).content;
        size_t at = text.find(c.from);
        // Without a match the table would stay intact and the load would succeed for the wrong
        // reason. If this fails, the shipped file has changed its wording and the case needs a new
        // pattern.
        ASSERT_NE(at, std::string::npos) << c.file;
        text.replace(at, std::string(c.from).size(), c.to);
        ASSERT_TRUE(engine::files::WriteFileAtomic(table, text));

        engine::EngineConfig config;
        // Points the engine at the damaged copy; the same temporary folder also takes its saved
        // files.
        config.dataDir = dir.path();
        config.device.dataFolder = dir.path();
        engine::Engine e(config);
        testsupport::LogCapture log;
        std::string error;
        EXPECT_FALSE(LoadGameData(&error)) << c.file;
        // Searches for a part of the message, so text around it may change as long as the file and
        // the reason stay.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
        EXPECT_FALSE(DataManager::IsLoaded());
        // In three of the cases weapon.xml itself is intact, so finding the pistol would reveal
        // that tables read before the failure had been kept.
        EXPECT_EQ(DataManager::GetWeaponData("Default_Pistol"), nullptr);
    }
}

}  // namespace
