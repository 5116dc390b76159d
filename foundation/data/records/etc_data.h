#pragma once
// A named tuning value of "Data/etc" ("ship_delay", "player_hp" ...).

struct EtcData {
    float _val1 = 0;  // "val_1"
    float _val2 = 0;  // "val_2"
};
