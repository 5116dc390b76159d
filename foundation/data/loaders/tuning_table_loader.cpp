/*
 * Stores the named tuning pairs and checks that the required names are among them. EtcLoad accepts
 * any name, a later row replacing an earlier one; the check looks only for presence, so a value of
 * 0 passes.
 */
#include <fmt/format.h>

#include "foundation/data/loaders/table_loaders.h"

// Keep the count equal to the list: a shorter list still compiles and leaves empty names that the
// check would then demand.
const std::string_view kRequiredTuningNames[12] = {
    "ad_level_bonus",
    "bot_level_exp",
    "player_hp",
    "reposition_coin",
    "ship_delay",
    "team_carry_point",
    "team_player_kill_point",
    "team_special_kill_point",
    "team_zombie_kill_point",
    "today_reward",
    "today_reward_add",
    "treasure_zombie_time",
};

void EtcLoad(const TableSource& table, DesignTables& out) {
    ForEachRecord(table, [&](RecordReader& r) {
        EtcData e;
        std::string name = r.Text("name");
        e._val1 = r.Number("val_1");
        e._val2 = r.Number("val_2");
        out._etcDic.InsertOrAssign(name, e);
    });
}

void CheckRequiredTuning(const DesignTables& tables) {
    for (std::string_view name : kRequiredTuningNames)
        if (!tables._etcDic.Contains(name))
            throw TableError(
                fmt::format("Data/etc.xml: the required tuning value \"{}\" is missing", name));
}
