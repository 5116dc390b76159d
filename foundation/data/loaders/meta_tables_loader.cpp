/*
 * Fills the mission, achievement, shop, emoticon and purchase event containers: for each record a
 * local struct is built from the attributes and then moved into its container. What a repeated id
 * does differs: missions, shops and purchase events keep the later row in the earlier one's place,
 * emoticons fail the load, and achievements store both rows.
 */
#include <fmt/format.h>

#include "foundation/data/loaders/resource_fields.h"
#include "foundation/data/loaders/table_loaders.h"
#include "foundation/data/word_converters.h"

void MissionLoad(const TableSource& table, DesignTables& out) {
    ForEachRecord(table, [&](RecordReader& r) {
        MissionData m;
        m._id = r.Int("id");
        m._name = r.Text("name");
        m._type = words::ToMissionType(m._name);
        // Other kinds leave the weapon attribute unread and _weapon at NONE.
        if (m._name == "kill_weapon") m._weapon = words::ToMissionWeaponDetail(r.View("weapon"));
        m._value = r.Int("value");
        m._reward = r.Int("reward");
        m._rate = r.Int("rate");
        int32_t key = m._id;
        out._missionDic.InsertOrAssign(key, std::move(m));
    });
    // Only stored rows are drawn, so only their rates count.
    out._missionTotal = 0;
    // Summed after the loop because a repeated id replaces its row: rates 30 and then 50 under one
    // id give 50, where adding while reading would give 80.
    for (const auto& entry : out._missionDic) out._missionTotal += entry.value._rate;
}

void AchievementLoad(const TableSource& table, DesignTables& out) {
    ForEachRecord(table, [&](RecordReader& r) {
        AchievementData a;
        a._id = r.Int("id");
        a._name = r.Text("name");
        a._type = words::ToAchievementType(a._name);
        a._countType = words::ToCountType(r.View("count_t"));
        a._value = r.Int("value");
        a._reward = r.Int("reward");
        // Rows are kept in the order they are read; nothing here sorts them by id.
        out._achievementList.push_back(std::move(a));
    });
}

void ShopLoad(const TableSource& table, DesignTables& out) {
    ForEachRecord(table, [&](RecordReader& r) {
        ShopData s;
        s._index = r.Int("index");
        s._tab = r.Text("tab");
        s._cost = r.Int("cost");
        s._value = r.Int("value");
        s._bonus = r.Int("bonus");
        s._pID = r.Text("p_id");
        s._onePID = r.Text("one_pid");
        int32_t key = s._index;
        out._shopDic.InsertOrAssign(key, std::move(s));
    });
}

void EmoticonLoad(const TableSource& table, DesignTables& out) {
    out._emoticonDic.Clear();
    ForEachRecord(table, [&](RecordReader& r) {
        EmoticonData e;
        e._id = r.Int("id");
        e._type = words::ToEmoticonType(r.View("type"));
        e._icon = Prefixed("Icon/Emoji/", r.View("icon"));
        e._cost = r.Int("cost");
        int32_t key = e._id;
        // For an id already present TryInsert keeps the stored row and returns false, which is
        // reported as a fault of this record.
        if (!out._emoticonDic.TryInsert(key, std::move(e)))
            r.Fail(r.node(), fmt::format("emoticon id {} is used twice", key));
    });
}

void PurchaseEventLoad(const TableSource& table, DesignTables& out) {
    out._purchaseEventDic.Clear();
    ForEachRecord(table, [&](RecordReader& r) {
        PurchaseEventData e;
        e._id = r.Int("id");
        e._shopIndex = r.Int("shop_id");
        e._type = words::ToPurchaseEventType(r.View("skin"));
        e._starter = r.Flag("starter");
        // A child whose type is missing or is neither word adds nothing, and one event may fill
        // both lists.
        ForEachChildElement(r.node(), [&](pugi::xml_node child) {
            std::string_view type = child.attribute("type").value();
            if (type == "skin")
                e._skinList.push_back(r.Int(child, "value"));
            else if (type == "weapon")
                e._weaponList.push_back(r.Int(child, "value"));
        });
        int32_t key = e._id;
        out._purchaseEventDic.InsertOrAssign(key, std::move(e));
    });
}
