/*
 * Turns the words of the design tables into enum values. Short vocabularies are scanned row by row
 * through Match, the three long ones (skins, abilities, achievements) go through a hashed
 * WordIndex built on the converter's first call, and two-way choices compare directly. Matching is
 * exact: case and surrounding spaces count. An unlisted word is not reported to the caller but
 * becomes that converter's fallback, and only ToSkin and ToGender log it. The fallback is
 * sometimes a real kind rather than NONE, so a misspelled word can pass as valid data.
 */
#include "foundation/data/word_converters.h"

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace words {
namespace {

// Equal words; the length and the first letter rule out most rows before
// any string comparison.
bool SameWord(std::string_view a, std::string_view b) {
    // front() on an empty view is undefined, so the empty case is let through before it; two empty
    // words count as equal.
    return a.size() == b.size() && (a.empty() || a.front() == b.front()) && a == b;
}

// Gives the value of the first row holding w, else the fallback. N is deduced from the array, so a
// row added to a table needs no count kept in step.
template <typename E, size_t N>
E Match(std::string_view w, const std::pair<std::string_view, E> (&table)[N], E fallback) {
    for (const auto& [word, value] : table)
        if (SameWord(w, word)) return value;
    return fallback;
}

// The same for the long tables, which the loaders ask hundreds of times: an
// open-addressed index over the table, which each converter makes once. The
// first row of a word wins, as in the scan.
template <typename E>
class WordIndex {
public:
    // Twice the row count, rounded up to a power of two, leaves at least half the slots free and
    // lets a mask replace the modulo: 36 skin rows give bit_ceil(72) = 128 slots and mask 127. The
    // slots keep views of the words, so the characters must outlive the index; the converters pass
    // string literals.
    template <size_t N>
    explicit WordIndex(const std::pair<std::string_view, E> (&table)[N])
        : slots_(std::bit_ceil(2 * N)), mask_(slots_.size() - 1) {
        for (const auto& [word, value] : table) {
            Slot& slot = slots_[SlotOf(word)];
            // SlotOf returns a used slot only when it already holds this word, so skipping it
            // keeps the first row of a duplicate.
            if (!slot.used) slot = Slot{word, value, true};
        }
    }

    E Find(std::string_view w, E fallback) const {
        // A free slot means w is absent: words are never removed, so no probe chain has gaps.
        const Slot& slot = slots_[SlotOf(w)];
        return slot.used ? slot.value : fallback;
    }

private:
    struct Slot {
        std::string_view word;
        E value{};
        // A value-initialised E may equal a real enumerator, so the value alone can't mark a free
        // slot.
        bool used = false;
    };

    static size_t Hash(std::string_view w) {
        // The 32-bit product wraps by design. The cast stops bytes above 127 from being
        // sign-extended where char is signed, which would make the hash depend on the platform.
        uint32_t h = 2166136261u;  // FNV-1a
        for (char c : w) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h;
    }

    // The slot holding w, or the free one where it would go.
    size_t SlotOf(std::string_view w) const {
        // Linear probing: start at the masked hash and step past slots held by other words,
        // wrapping from the last slot to 0. The loop has no bound of its own and ends on an absent
        // word only because free slots remain, so the constructor must never size the table to be
        // full.
        for (size_t i = Hash(w) & mask_;; i = (i + 1) & mask_)
            if (!slots_[i].used || slots_[i].word == w) return i;
    }

    std::vector<Slot> slots_;  // at most half full
    // Must stay declared after slots_: members are initialised in declaration order and this one
    // reads slots_.size().
    size_t mask_;
};

}  // namespace

GET_TYPE ToGetType(std::string_view w) {
    static constexpr std::pair<std::string_view, GET_TYPE> t[] = {
        {"daily_reward", GET_TYPE::DAILY_REWARD},
        {"ad_reward", GET_TYPE::AD_REWARD},
        {"skin_bonus", GET_TYPE::SKIN_BONUS},
        {"none", GET_TYPE::NONE},
    };
    // An empty or unlisted word means FOOD_BUY, not NONE. WeaponData::IsBaseWeapon tests for NONE,
    // which this converter yields only when "none" is spelled out.
    return Match(w, t, GET_TYPE::FOOD_BUY);
}

WEAPON_TYPE ToWeaponType(std::string_view w) {
    static constexpr std::pair<std::string_view, WEAPON_TYPE> t[] = {
        {"range", WEAPON_TYPE::RANGE},   {"flame", WEAPON_TYPE::FLAME},
        {"mine", WEAPON_TYPE::MINE},     {"drone", WEAPON_TYPE::DRONE},
        {"medic", WEAPON_TYPE::MEDIC},   {"lightsaber", WEAPON_TYPE::LIGHT_SABER},
        {"poison", WEAPON_TYPE::POISON}, {"melee", WEAPON_TYPE::MELEE},
        {"boom", WEAPON_TYPE::BOOM},     {"obstacle", WEAPON_TYPE::OBSTACLE},
    };
    return Match(w, t, WEAPON_TYPE::NONE);
}

// "poison" is a word both here and in ToWeaponType; the lookups are independent, so the converter
// called decides which enum it lands in.
WEAPON_SPECIAL ToWeaponSpecial(std::string_view w) {
    static constexpr std::pair<std::string_view, WEAPON_SPECIAL> t[] = {
        {"spear", WEAPON_SPECIAL::SPEAR},   {"chain", WEAPON_SPECIAL::CHAIN},
        {"poison", WEAPON_SPECIAL::POISON}, {"explosion", WEAPON_SPECIAL::EXPLOSION},
        {"dash", WEAPON_SPECIAL::DASH},     {"return", WEAPON_SPECIAL::RETURN},
    };
    return Match(w, t, WEAPON_SPECIAL::NONE);
}

// The bot and mission converters below yield the same enum but differ in accepted words and
// fallback, so the three aren't interchangeable: "grenade" is GRENADE here, MINIGUN for bots and
// AR for missions.
WEAPON_DETAIL ToWeaponDetail(std::string_view w) {
    static constexpr std::pair<std::string_view, WEAPON_DETAIL> t[] = {
        {"ar", WEAPON_DETAIL::AR},           {"smg", WEAPON_DETAIL::SMG},
        {"sr", WEAPON_DETAIL::SR},           {"sg", WEAPON_DETAIL::SG},
        {"hg", WEAPON_DETAIL::HG},           {"rpg", WEAPON_DETAIL::RPG},
        {"minigun", WEAPON_DETAIL::MINIGUN}, {"grenade", WEAPON_DETAIL::GRENADE},
    };
    return Match(w, t, WEAPON_DETAIL::NONE);
}

WEAPON_DETAIL ToBotWeaponDetail(std::string_view w) {
    static constexpr std::pair<std::string_view, WEAPON_DETAIL> t[] = {
        {"hg", WEAPON_DETAIL::HG}, {"smg", WEAPON_DETAIL::SMG}, {"ar", WEAPON_DETAIL::AR},
        {"sg", WEAPON_DETAIL::SG}, {"sr", WEAPON_DETAIL::SR},   {"rpg", WEAPON_DETAIL::RPG},
    };
    // "minigun" has no row and gets its value through the fallback, as does an empty word.
    return Match(w, t, WEAPON_DETAIL::MINIGUN);
}

WEAPON_DETAIL ToMissionWeaponDetail(std::string_view w) {
    static constexpr std::pair<std::string_view, WEAPON_DETAIL> t[] = {
        {"HG", WEAPON_DETAIL::HG},   {"SMG", WEAPON_DETAIL::SMG},         {"SR", WEAPON_DETAIL::SR},
        {"RPG", WEAPON_DETAIL::RPG}, {"Grenade", WEAPON_DETAIL::GRENADE}, {"SG", WEAPON_DETAIL::SG},
    };
    // Without this test an empty word would fall through to AR below.
    if (w.empty()) return WEAPON_DETAIL::NONE;
    // "AR" has no row and relies on the fallback. Case matters, so a lower-case "hg" ends as AR
    // too.
    return Match(w, t, WEAPON_DETAIL::AR);
}

ATTRIBUTE_TYPE ToAttributeType(std::string_view w) {
    return w == "piercing" ? ATTRIBUTE_TYPE::PIERCING : ATTRIBUTE_TYPE::NONE;
}

WEAPON_VALUE ToWeaponValue(std::string_view w) {
    static constexpr std::pair<std::string_view, WEAPON_VALUE> t[] = {
        {"power", WEAPON_VALUE::POWER},
        {"time", WEAPON_VALUE::TIME},
        {"distance", WEAPON_VALUE::DISTANCE},
        {"rotation", WEAPON_VALUE::ROTATION},
        {"headshot_rate", WEAPON_VALUE::HEADSHOT_RATE},
        {"headshot_power", WEAPON_VALUE::HEADSHOT_POWER},
        {"ammo", WEAPON_VALUE::AMMO},
        {"range", WEAPON_VALUE::RANGE},
    };
    // "range" and "distance" are separate values, not synonyms; an unlisted word gives NONE
    // silently.
    return Match(w, t, WEAPON_VALUE::NONE);
}

ITEM_TYPE ToItemType(std::string_view w) {
    static constexpr std::pair<std::string_view, ITEM_TYPE> t[] = {
        {"weapon", ITEM_TYPE::WEAPON},
        {"equipment", ITEM_TYPE::EQUIPMENT},
        {"consumable", ITEM_TYPE::CONSUMABLE},
    };
    return Match(w, t, ITEM_TYPE::NONE);
}

SKIN ToSkin(std::string_view w) {
    static constexpr std::pair<std::string_view, SKIN> t[] = {
        {"Default", SKIN::DEFAULT},
        {"Afro", SKIN::AFRO},
        {"Agent", SKIN::AGENT},
        {"Hunter", SKIN::HUNTER},
        {"Spike", SKIN::SPIKE},
        {"Singer", SKIN::SINGER},
        {"Richking", SKIN::RICHKING},
        {"Chfnurse", SKIN::CHFNURSE},
        {"Builder", SKIN::BUILDER},
        {"Mystery", SKIN::MYSTERY},
        {"Cops", SKIN::COPS},
        {"Ghilliesuitvillain", SKIN::GHILLIE},
        {"Zombiecostume", SKIN::ZOMBIE},
        {"Ironarmor", SKIN::IRONARMOR},
        {"Greenbro", SKIN::GREENBRO},
        {"Sheriff", SKIN::SHERIFF},
        {"Courier", SKIN::COURIER},
        {"Redbro", SKIN::REDBRO},
        {"Ltlee", SKIN::LTLEE},
        {"Bossbro", SKIN::BOSSBRO},
        {"Farmer", SKIN::FARMER},
        {"Rocker", SKIN::ROCKER},
        {"Dictator", SKIN::DICTATOR},
        {"MW", SKIN::MOONWALKER},
        {"Santada", SKIN::SANTADA},
        {"Santane", SKIN::SANTANE},
        {"Ghillie2", SKIN::GHILLIE2},
        {"MyFather", SKIN::MYFATHER},
        {"Gentleman", SKIN::GENTLEMAN},
        {"Goody", SKIN::GOODY},
        {"Unknown", SKIN::NAMELESS},
        {"Nodiva", SKIN::NODIVA},
        {"Cops2", SKIN::COPS2},
        {"Choon", SKIN::CHOON},
        {"Maid", SKIN::MAID},
        {"Terminator", SKIN::TERMINATOR},
    };
    // Built once, on the first call; C++ makes the initialisation of a function-local static
    // thread-safe, and later calls only read it.
    static const WordIndex<SKIN> index(t);
    static constexpr SKIN kUnknown = static_cast<SKIN>(-1);  // no skin kind
    // The sentinel tells an unlisted word from a listed "Default": both return SKIN::DEFAULT, but
    // only the unlisted one is logged. "Unknown" is an ordinary row that gives NAMELESS and logs
    // nothing.
    if (SKIN skin = index.Find(w, kUnknown); skin != kUnknown) return skin;
    engine::Log::Errorf("Unkown skin {}", w);
    return SKIN::DEFAULT;
}

GENDER ToGender(std::string_view w) {
    if (w == "male") return GENDER::MALE;
    if (w == "female") return GENDER::FEMALE;
    // An empty word is logged too, then treated as MALE, which is also the default of
    // SkinData::_gender.
    engine::Log::Errorf("Unkown gender {}", w);
    return GENDER::MALE;
}

// Words are compared letter by letter, so "bomb_matery" and "meele" are the spellings the data has
// to use; "bomb_mastery" gives NONE.
ABILITY ToAbility(std::string_view w) {
    static constexpr std::pair<std::string_view, ABILITY> t[] = {
        {"ar", ABILITY::AR},
        {"smg", ABILITY::SMG},
        {"sr", ABILITY::SR},
        {"sg", ABILITY::SG},
        {"hg", ABILITY::HG},
        {"hp", ABILITY::PLAYER_HP},
        {"speed", ABILITY::PLAYER_SPEED},
        {"headshot_damage", ABILITY::HEADSHOT_DAMAG},
        {"food_bonus", ABILITY::FOOD_BONUS},
        {"ad_bonus", ABILITY::AD_BONUS},
        {"quick_recovery", ABILITY::QUICK_RECOVERY},
        {"bandage_mastery", ABILITY::BANDAGE_MASTERY},
        {"increase_drink", ABILITY::INCREASE_DRNK},
        {"grenade_mastery", ABILITY::GRENADE_MASTERY},
        {"rpg_mastery", ABILITY::RPG_MASTERY},
        {"bomb_matery", ABILITY::BOMB_MASTERY},
        {"revive_time", ABILITY::REVIVE_TIME},
        {"headshot_resist", ABILITY::HEADSHOT_RESIST},
        {"zombie_hunter", ABILITY::ZOMBIE_HUNTER},
        {"veteran_hunter", ABILITY::VETERAN_HUNTER},
        {"last_bullet", ABILITY::LAST_BULLET},
        {"hg_time", ABILITY::HG_TIME},
        {"hg_power", ABILITY::HG_POWER},
        {"revenger", ABILITY::REVENGER},
        {"ranker", ABILITY::RANKER},
        {"death_insurance", ABILITY::DEATH_INSURANCE},
        {"explosion_detect", ABILITY::EXPLOSION_DETECT},
        {"body_shaking", ABILITY::BODY_SHAKING},
        {"zombie_perfume", ABILITY::ZOMBIE_PERFUME},
        {"meele", ABILITY::MEELE},
        {"headshot_rate", ABILITY::HEADSHOT_RATE},
        {"kill_recovery", ABILITY::KILL_RECOVERY},
        {"auto_recovery", ABILITY::AUTO_RECOVERY},
        {"dash_cooltime", ABILITY::DASH_COOLTIME},
        {"dash_speed", ABILITY::DASH_SPEED},
        {"acid_cooltime", ABILITY::ACID_COOLTIME},
        {"acid_damage", ABILITY::ACID_DAMAGE},
        {"acid_range", ABILITY::ACID_RANGE},
        {"taming_count", ABILITY::TAMING_COUNT},
        {"taming_cooltime", ABILITY::TAMING_COOLTIME},
        {"taming_radius", ABILITY::TAMING_RADIUS},
    };
    static const WordIndex<ABILITY> index(t);
    return index.Find(w, ABILITY::NONE);
}

INVENTORY ToInventory(std::string_view w) {
    static constexpr std::pair<std::string_view, INVENTORY> t[] = {
        {"helmet", INVENTORY::HELMET}, {"armor", INVENTORY::ARMOR},     {"shoes", INVENTORY::SHOES},
        {"scope", INVENTORY::SCOPE},   {"pan", INVENTORY::PAN},         {"heal", INVENTORY::HEAL},
        {"drink", INVENTORY::DRINK},   {"bandage", INVENTORY::BANDAGE}, {"bomb", INVENTORY::BOMB},
    };
    // An unlisted word becomes HELMET, a real item, so the caller can't tell it from "helmet".
    return Match(w, t, INVENTORY::HELMET);
}

ZOMBIE_TYPE ToZombieType(std::string_view w) {
    static constexpr std::pair<std::string_view, ZOMBIE_TYPE> t[] = {
        {"special", ZOMBIE_TYPE::SPECIAL},
        {"normal", ZOMBIE_TYPE::NORMAL},
        {"treasure", ZOMBIE_TYPE::TREASURE},
    };
    // The fallback equals the "normal" row, so dropping that row would change no result.
    return Match(w, t, ZOMBIE_TYPE::NORMAL);
}

MISSION_TYPE ToMissionType(std::string_view w) {
    static constexpr std::pair<std::string_view, MISSION_TYPE> t[] = {
        {"kill_count", MISSION_TYPE::KILL_COUNT},
        {"move", MISSION_TYPE::MOVE},
        {"coin", MISSION_TYPE::COIN},
        {"zombie", MISSION_TYPE::ZOMBIE},
        {"point", MISSION_TYPE::POINT},
        {"kill_weapon", MISSION_TYPE::KILL_WEAPON},
        {"heal", MISSION_TYPE::HEAL},
        {"kill_top", MISSION_TYPE::KILL_TOP},
    };
    // An empty or unlisted word becomes a KILL_COUNT mission, the same as the first row.
    return Match(w, t, MISSION_TYPE::KILL_COUNT);
}

ACHIEVEMENT_TYPE ToAchievementType(std::string_view w) {
    static constexpr std::pair<std::string_view, ACHIEVEMENT_TYPE> t[] = {
        {"zombie_kill", ACHIEVEMENT_TYPE::ZOMBIE_KILL},
        {"player_kill", ACHIEVEMENT_TYPE::PLAYER_KILL},
        {"single_high_point", ACHIEVEMENT_TYPE::SINGLE_HIGH_POINT},
        {"escape_count", ACHIEVEMENT_TYPE::ESCAPE_COUNT},
        {"chicken_delivery", ACHIEVEMENT_TYPE::CHICKEN_DELIVERY},
        {"team_win", ACHIEVEMENT_TYPE::TEAM_WIN},
        {"team_mvp", ACHIEVEMENT_TYPE::TEAM_MVP},
        {"food", ACHIEVEMENT_TYPE::FOOD},
        {"ad", ACHIEVEMENT_TYPE::AD},
        {"play_time", ACHIEVEMENT_TYPE::PLAY_TIME},
        {"use_emoji", ACHIEVEMENT_TYPE::USE_EMOJI},
        {"chicken_delivery_kill", ACHIEVEMENT_TYPE::CHICKEN_DELIVERY_KILL},
        {"single_player_kill", ACHIEVEMENT_TYPE::SINGLE_PLAYER_KILL},
        {"team_player_kill", ACHIEVEMENT_TYPE::TEAM_PLAYER_KILL},
        {"team_high_point", ACHIEVEMENT_TYPE::TEAM_HIGH_POINT},
        {"use_drink", ACHIEVEMENT_TYPE::USE_DRINK},
        {"use_bomb", ACHIEVEMENT_TYPE::USE_BOMB},
        {"use_shop", ACHIEVEMENT_TYPE::USE_SHOP},
        {"skin_change", ACHIEVEMENT_TYPE::SKIN_CHANGE},
        {"ability_upgrade", ACHIEVEMENT_TYPE::ABILITY_UPGRADE},
        {"weapon_upgrade", ACHIEVEMENT_TYPE::WEAPON_UPGRADE},
    };
    static const WordIndex<ACHIEVEMENT_TYPE> index(t);
    // No sentinel as in ToSkin: NONE itself marks an unlisted word, and nothing is logged.
    return index.Find(w, ACHIEVEMENT_TYPE::NONE);
}

COUNT_TYPE ToCountType(std::string_view w) {
    // Everything but "high" counts as COUNT, "High" and the empty word included.
    return w == "high" ? COUNT_TYPE::HIGH : COUNT_TYPE::COUNT;
}

AI_TYPE ToAiType(std::string_view w) {
    static constexpr std::pair<std::string_view, AI_TYPE> t[] = {
        {"default", AI_TYPE::DEFAULT},
        {"runaway", AI_TYPE::RUNAWAY},
        {"assassin", AI_TYPE::ASSASSIN},
        {"teamplayer", AI_TYPE::TEAM_PLAYER},
    };
    // STOKER has no word of its own: whatever isn't one of the four rows selects it, so
    // "team_player" with an underscore gives STOKER, not TEAM_PLAYER.
    return Match(w, t, AI_TYPE::STOKER);
}

EMOTICON_TYPE ToEmoticonType(std::string_view w) {
    return w == "buy" ? EMOTICON_TYPE::BUY : EMOTICON_TYPE::DEFAULT;
}

PURCHASE_EVENT_TYPE ToPurchaseEventType(std::string_view w) {
    // The fallback agrees with the default of PurchaseEventData::_type, so an empty word leaves an
    // offer at MORE_COIN.
    return w == "package" ? PURCHASE_EVENT_TYPE::PACKAGE : PURCHASE_EVENT_TYPE::MORE_COIN;
}

}  // namespace words
