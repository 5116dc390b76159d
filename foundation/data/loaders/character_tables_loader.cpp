/*
 * Turns the XML records of items, skins, abilities, inventory, zombies and bots into the
 * containers of DesignTables. ForEachRecord passes each record to a lambda, which fills a local
 * value, takes its key and moves the value into its map. The weapon table must be filled before
 * ZombieLoad and BotLoad run, since both look weapons up in it. A repeated key replaces the
 * earlier record, except for bots, where the first one stays.
 */
#include <fmt/format.h>

#include "foundation/data/loaders/resource_fields.h"
#include "foundation/data/loaders/table_loaders.h"
#include "foundation/data/word_converters.h"
#include "foundation/strings/string_manager.h"
#include "foundation/util/util.h"

namespace {

// Tests three values because the platform has a general Chinese language besides the simplified
// and traditional ones.
bool UsesChineseResources() {
    using engine::SystemLanguage;
    SystemLanguage lang = StringManager::GetLanguage();
    return lang == SystemLanguage::Chinese || lang == SystemLanguage::ChineseSimplified ||
           lang == SystemLanguage::ChineseTraditional;
}

AbilityData XmlToAbilityData(RecordReader& r) {
    AbilityData a;
    a._id = r.Int("id");
    // The record's name decides the ABILITY, which AbilityLoad then uses as the key; the numeric
    // id is only stored.
    a._type = words::ToAbility(r.View("name"));
    a._icon = Prefixed("Icon/", r.View("icon"));
    a._max = r.Int("max");
    a._start = r.Number("start");
    a._add = r.Number("add");
    a._cost = r.Int("cost");
    a._costVal1 = r.Number("val_1");
    a._costVal2 = r.Number("val_2");
    a._strEnd = r.Text("str_end");
    a._sort = r.Int("sort");
    return a;
}

void AbilityLoad(const TableSource& table, OrderedMap<ABILITY, AbilityData>& out) {
    ForEachRecord(table, [&](RecordReader& r) {
        AbilityData a = XmlToAbilityData(r);
        // The key is copied out before the record is moved, so the insertion never reads it from a
        // moved-from value. The other loaders do the same.
        ABILITY key = a._type;
        out.InsertOrAssign(key, std::move(a));
    });
}

// Supplies the class word for BotLoad's error message, in the lower-case spelling used for data
// words.
const char* ClassWord(WEAPON_DETAIL d) {
    switch (d) {
        case WEAPON_DETAIL::HG:
            return "hg";
        case WEAPON_DETAIL::SMG:
            return "smg";
        case WEAPON_DETAIL::SG:
            return "sg";
        case WEAPON_DETAIL::AR:
            return "ar";
        case WEAPON_DETAIL::SR:
            return "sr";
        case WEAPON_DETAIL::GRENADE:
            return "grenade";
        case WEAPON_DETAIL::RPG:
            return "rpg";
        case WEAPON_DETAIL::MINIGUN:
            return "minigun";
        case WEAPON_DETAIL::NONE:
            break;
    }
    return "none";
}

}  // namespace

void ItemLoad(const TableSource& table, DesignTables& out) {
    ForEachRecord(table, [&](RecordReader& r) {
        ItemData item;
        item._id = r.Int("id");
        item._type = words::ToItemType(r.View("type"));
        item._name = r.Text("name");
        item._zombie = r.Int("zombie");
        item._specialZombie = r.Int("special_zombie");
        item._dropbox = r.Int("dropbox");
        item._player = r.Int("player");
        item._treasureZombie = r.Int("treasure_zombie");
        item._chickenbox = r.Int("chickenbox");
        item._min = r.Int("min");
        item._max = r.Int("max");
        std::string_view sound = r.View("pickup_sound");
        // An item without a pickup sound keeps its default clip; prefixing an empty name would ask
        // for the bare "Sound/" path.
        if (!sound.empty()) item._pickUpSound = LoadClip(Prefixed("Sound/", sound));
        int32_t key = item._id;
        out._itemDic.InsertOrAssign(key, std::move(item));
    });
}

void SkinLoad(const TableSource& table, DesignTables& out) {
    // The language is read once per load, so a later change of language does not alter skins
    // already loaded.
    const bool chinese = UsesChineseResources();
    ForEachRecord(table, [&](RecordReader& r) {
        SkinData skin;
        skin._id = r.Int("id");
        skin._type = words::ToSkin(r.View("name"));
        skin._gender = words::ToGender(r.View("gender"));
        skin._weapon1 = r.Text("weapon_1");
        skin._weapon2 = r.Text("weapon_2");
        skin._cost = r.Int("cost");
        skin._value = r.Number("value");
        skin._sort = r.Int("sort");
        skin._getType = words::ToGetType(r.View("get_type"));
        pugi::xml_node resource = chinese ? r.Child("resource_cn") : pugi::xml_node();
        // Chinese resources are optional per skin: without "resource_cn" the ordinary "resource"
        // element is used, and only then is it required.
        if (!resource) resource = r.RequiredChild("resource");
        skin._prefab = r.Text(resource, "prefab");
        skin._icon = r.Text(resource, "icon");
        skin._hide = r.Flag("hide");
        // The list element must exist but may be empty, which leaves the skin with no hit clips.
        // Its paths are passed on as written, without the "Sound/" prefix that item sounds get.
        pugi::xml_node hits = r.RequiredChild("hit_sound_list");
        ForEachChildElement(hits, [&](pugi::xml_node clip) {
            skin._hitClips.push_back(LoadClip(r.View(clip, "path")));
        });
        int32_t key = skin._id;
        out._skinDic.InsertOrAssign(key, std::move(skin));
    });
}

void HumanAbilityLoad(const TableSource& table, DesignTables& out) {
    AbilityLoad(table, out._humanAbilityDic);
}

void ZombieAbilityLoad(const TableSource& table, DesignTables& out) {
    AbilityLoad(table, out._zombieAbilityDic);
}

void InventoryLoad(const TableSource& table, DesignTables& out) {
    ForEachRecord(table, [&](RecordReader& r) {
        InventoryData inv;
        inv._id = r.Int("id");
        inv._name = r.Text("name");
        // The name doubles as the type word, and the resulting INVENTORY is the key, so two names
        // that convert to the same type share one entry and the later record wins.
        inv._type = words::ToInventory(inv._name);
        inv._value = r.Number("value");
        inv._limit = r.Number("limit");
        inv._castTIme = r.Number("cast_time");
        // The "resource" and "sound" elements are both optional; when one is absent, its fields
        // keep their defaults. An empty effect name likewise creates no template reference.
        if (pugi::xml_node res = r.Child("resource")) {
            std::string effect = r.Text(res, "effect");
            if (!effect.empty()) inv._effect = TemplateRef(effect);
            inv._icon = r.Text(res, "icon");
        }
        if (pugi::xml_node snd = r.Child("sound")) {
            inv._castSound = LoadClip(r.View(snd, "cast_sound"));
            inv._effectSound = LoadClip(r.View(snd, "effect_sound"));
        }
        INVENTORY key = inv._type;
        out._inventoryDic.InsertOrAssign(key, std::move(inv));
    });
}

void ZombieLoad(const TableSource& table, DesignTables& out) {
    ForEachRecord(table, [&](RecordReader& r) {
        ZombieData z;
        z._id = r.Int("id");
        z._type = words::ToZombieType(r.View("type"));
        // This points at the record inside out._weaponDic, so zombies and weapons must stay
        // together in one table set. A weapon name the table does not hold gives null and does not
        // stop the load.
        z._weapon = out._weaponDic.Find(r.View("weapon"));
        z._name = r.Text("name");
        z._power = r.Number("power");
        z._hp = r.Number("hp");
        z._speed = r.Number("speed");
        int32_t key = z._id;
        // Each kind has its own map, so a repeated id replaces a record only within the same kind.
        switch (z._type) {
            case ZOMBIE_TYPE::SPECIAL:
                out._zombieSpecialDic.InsertOrAssign(key, std::move(z));
                break;
            case ZOMBIE_TYPE::TREASURE:
                out._zombieTreasureDic.InsertOrAssign(key, std::move(z));
                break;
            case ZOMBIE_TYPE::NORMAL:
                out._zombieNormalDic.InsertOrAssign(key, std::move(z));
                break;
        }
    });
}

void BotLoad(const TableSource& table, DesignTables& out) {
    // The weapon table is complete by now; its base weapon per class is
    // asked for by nearly every bot.
    constexpr auto kClasses = Util::EnumValues<WEAPON_DETAIL>();
    // Runs parallel to kClasses: entry i is the base weapon of class i, or null when there is
    // none. A null matters only once a bot needs that class.
    const WeaponData* baseWeapons[kClasses.size()];
    for (size_t i = 0; i < kClasses.size(); ++i) baseWeapons[i] = FindBaseWeapon(out, kClasses[i]);
    constexpr auto kAbilities = Util::EnumValues<ABILITY>();
    ForEachRecord(table, [&](RecordReader& r) {
        BotData bot;
        bot._id = r.Int("id");
        bot._name = r.Text("name");
        bot._skinID = r.Int("skin_id");
        bot._aim = r.Number("aim");
        bot._lv = r.Int("lv");
        bot._type = words::ToAiType(r.View("type"));

        bot._abilites.Reserve(kAbilities.size());
        pugi::xml_node abilities = r.RequiredChild("ability_list");
        ForEachChildElement(abilities, [&](pugi::xml_node a) {
            bot._abilites.InsertOrAssign(words::ToAbility(r.View(a, "name")), r.Int(a, "lv"));
        });
        // Fills in the abilities the bot does not list without touching those it does: one listed
        // with lv 3 stays at 3 and the rest become 0. Code that reads a bot's level can therefore
        // count on an entry for each enumerated ability.
        for (ABILITY a : kAbilities) bot._abilites.TryInsert(a, 0);

        if (pugi::xml_node weapons = r.Child("weapon_list")) {
            ForEachChildElement(weapons, [&](pugi::xml_node w) {
                // A class listed twice keeps the later weapon name.
                bot._weapons.InsertOrAssign(words::ToBotWeaponDetail(r.View(w, "detail")),
                                            r.Text(w, "name"));
            });
        }
        for (size_t i = 0; i < kClasses.size(); ++i) {
            const WEAPON_DETAIL d = kClasses[i];
            // NONE is no real weapon class and gets no entry. A bot that lists only an AR keeps it
            // and receives the base weapon for each other class.
            if (d == WEAPON_DETAIL::NONE || bot._weapons.Contains(d)) continue;
            const WeaponData* base = baseWeapons[i];
            // The check has to come before base->_name is read, and it relies on Fail not
            // returning. A class without a base weapon is accepted as long as each bot names its
            // own weapon for it.
            if (!base)
                r.Fail(
                    r.node(),
                    fmt::format("no weapon of class \"{}\" is listed and the weapon table has no "
                                "base weapon of that class",
                                ClassWord(d)));
            bot._weapons.InsertOrAssign(d, base->_name);
        }
        int32_t key = bot._id;
        // TryInsert keeps the first bot of an id, so a later record with the same id is still
        // parsed and checked but not stored.
        out._botDic.TryInsert(key, std::move(bot));
    });
}
