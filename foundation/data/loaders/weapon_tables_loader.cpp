/*
 * Reads weapons and their upgrade rows, and finds the base weapon of a class. A weapon record has
 * plain attributes plus optional attributes, stats, resource and sound children; a missing child
 * leaves its fields at their defaults. Weapons are keyed by name in first-insertion order, which
 * FindBaseWeapon relies on, while upgrade rows go to a plain list that keeps repeats.
 */
#include <string>

#include "foundation/data/loaders/resource_fields.h"
#include "foundation/data/loaders/table_loaders.h"
#include "foundation/data/word_converters.h"

void WeaponLoad(const TableSource& table, DesignTables& out) {
    ForEachRecord(table, [&](RecordReader& r) {
        WeaponData w;
        w._id = r.Int("id");
        w._name = r.Text("name");
        w._getType = words::ToGetType(r.View("get_type"));
        w._value = r.Int("value");
        w._type = words::ToWeaponType(r.View("type"));
        w._special = words::ToWeaponSpecial(r.View("special"));
        w._detail = words::ToWeaponDetail(r.View("detail"));
        w._ani = r.Int("ani");

        if (pugi::xml_node attributes = r.Child("attributes")) {
            ForEachChildElement(attributes, [&](pugi::xml_node a) {
                w._attributes.push_back(
                    WeaponAttributeData{words::ToAttributeType(a.attribute("type").value())});
            });
        }
        if (pugi::xml_node s = r.Child("stats")) {
            w._power = static_cast<float>(r.Int(s, "power"));
            w._powerUp = static_cast<float>(r.Int(s, "up"));
            w._headshotRate = r.Number(s, "headshot_rate");
            w._headshotPower = r.Number(s, "headshot_power");
            w._time = r.Number(s, "time");
            // Times below 0.1, zero and negatives included, are raised to 0.1. The floor applies
            // only to records that have a stats child.
            if (w._time <= 0.1f) w._time = 0.1f;
            w._radius = r.Number(s, "radius");
            w._speed = r.Int(s, "speed");
            w._targetOnly = r.Flag(s, "target_only");
            w._distance = r.Number(s, "distance");
            w._randomDistance = r.Number(s, "random_distance");
            w._count = r.Int(s, "count");
            // A count of 0 or less becomes 1.
            if (w._count <= 0) w._count = 1;
            w._gap = r.Number(s, "gap");
            w._gapCount = r.Int(s, "gap_count");
            w._minRandomRotate = r.Number(s, "min_random_rotate");
            w._maxRandomRotate = r.Number(s, "max_random_rotate");
            w._curve = r.Number(s, "curve");
            w._halfTime = r.Number(s, "half_time");
            w._bulletNum = r.Int(s, "bullet_number");
            w._piercingTarget = r.Flag(s, "piercing_target");
        }
        // The projectile goes through units by the flag and through armour by
        // the attribute; a weapon that did one without the other would be
        // half piercing.
        bool piercingAttribute = false;
        for (const WeaponAttributeData& a : w._attributes)
            if (a._type == ATTRIBUTE_TYPE::PIERCING) piercingAttribute = true;
        // The fault is reported at the child holding the half that is set: the flag without the
        // attribute points at stats, the attribute without the flag at attributes. A weapon with
        // neither passes.
        if (piercingAttribute != w._piercingTarget)
            r.Fail(w._piercingTarget ? r.Child("stats") : r.Child("attributes"),
                   "piercing_target and the piercing attribute must agree");
        if (pugi::xml_node res = r.Child("resource")) {
            // "gun" becomes "Prefab/gun"; an empty name gives an empty reference instead of one to
            // the bare folder.
            auto prefab = [&](const char* attribute) {
                std::string_view name = r.View(res, attribute);
                return name.empty() ? TemplateRef() : TemplateRef(Prefixed("Prefab/", name));
            };
            w._icon = r.Text(res, "icon");
            // Keeps the name as written in the table, without the folder that _prefab gets.
            w._prefabPath = r.Text(res, "prefab");
            w._prefab = prefab("prefab");
            w._flash = prefab("flash");
            w._bullet = prefab("bullet");
            w._trail = prefab("trail");
            w._damageEffect = prefab("damage");
            w._flashTime = r.Number(res, "flash_t");
            w._damageTime = r.Number(res, "damage_time");
        }
        if (pugi::xml_node snd = r.Child("sound")) {
            // Sound paths are used as written, with no folder added, and an empty one gives null.
            w._reloadSound = LoadClip(r.View(snd, "reload_sound"));
            w._shotSound = LoadClip(r.View(snd, "shot_sound"));
            w._damageSound = LoadClip(r.View(snd, "damage_sound"));
        }
        // Copied because the map takes the key by reference while w, which holds the name, is
        // moved from in the same call.
        std::string key = w._name;
        // A repeated name replaces the whole earlier weapon but keeps its place in the order.
        out._weaponDic.InsertOrAssign(key, std::move(w));
    });
}

void WeaponUpgradeLoad(const TableSource& table, DesignTables& out) {
    ForEachRecord(table, [&](RecordReader& r) {
        WeaponUpgradeData u;
        u._weaponType = words::ToWeaponDetail(r.View("waepon_type"));
        u._valueType = words::ToWeaponValue(r.View("value_type"));
        u._max = r.Int("max");
        u._start = r.Number("start");
        u._add = r.Number("add");
        u._cost = r.Int("cost");
        u._costVal1 = r.Number("val_1");
        u._costVal2 = r.Number("val_2");
        u._strEnd = r.Text("str_end");
        u._sort = r.Int("sort");
        out._weaponUpgradeList.push_back(std::move(u));
    });
}

// Scans the weapons in order, so with two base weapons of one class the one whose name was stored
// first wins. The pointer refers to the map's own entry: it stays valid while weapons are added,
// but not after the map is cleared or the tables are destroyed. Callers must handle null.
const WeaponData* FindBaseWeapon(const DesignTables& tables, WEAPON_DETAIL type) {
    for (const auto& entry : tables._weaponDic)
        if (entry.value._detail == type && entry.value.IsBaseWeapon()) return &entry.value;
    return nullptr;
}
