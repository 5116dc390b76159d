#pragma once
// The weapon side of the player's profile. So far the mounted weapon of each
// class; ownership, the defaults of a new profile, loading and saving and the
// upgrades join it with the profile subsystem.
//
// One holder object "WeaponManager" kept across scenes; the state is
// class-wide. Initialize also answers the design data's question for the
// mounted weapon of a class (a skin's weapons).

#include <cstdint>

#include "foundation/data/ordered_map.h"
#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

struct WeaponData;

class WeaponManager : public engine::Behaviour {
public:
    // Finds the existing instance or creates the holder; loads nothing.
    static void Initialize();

    // Mounts the weapon of that id in its own class (replacing the class's
    // previous weapon, or adding the class last) and returns its record;
    // null, changing nothing, for an id without a record. Ownership is the
    // caller's test.
    static const WeaponData* Mount(int id);
    // The mounted weapon of the class; null when the class has no entry, or
    // its id has no record or a record of another class.
    static const WeaponData* GetMountedData(WEAPON_DETAIL type);

private:
    static void ResetStatics();
    static engine::Ref<WeaponManager> _instance;
    static OrderedMap<WEAPON_DETAIL, int32_t> _mountedDic;
};
