#pragma once
// The most another client may claim where its claim decides something for
// others: a hit's damage, a blast's reach, a dropped weapon's ammunition, a
// chicken delivered. Each bound follows from the design tables and what
// this client sees of the sender; a claim beyond it is dropped.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

struct WeaponData;

// The most one hit of a weapon can deal as it leaves any shooter: the
// record at the highest upgrades of its class, with the best abilities and
// skin any shooter may bring, and the best head-shot factor.
struct HitCeiling {
    float power = 0.0f;
    float headshotFactor = 1.0f;
    float radius = 0.0f;
    bool zombieWeapon = false;  // zombies attack with it
};

class ClaimBounds {
public:
    // Room for rounding of float sums made on another device.
    static constexpr float SLACK = 1.001f;
    // A dropped weapon lands within this of where the master sees the sender.
    static constexpr float NEAR_SENDER = 8.0f;
    // Magazines a dropped weapon can carry.
    static constexpr float MAX_DROP_MAGAZINES = 5.0f;

    // From the loaded design tables (DataManager).
    static HitCeiling Ceiling(const WeaponData& w);

    // A hit of `power` (a head shot when `headShot`) is within the ceiling.
    // Not a number, or below 0, is outside.
    static bool HitWithin(const HitCeiling& c, float power, bool headShot);
    // A blast of `power` with `range` is within the ceiling.
    static bool BlastWithin(const HitCeiling& c, float power, float range);

    // A weapon dropped back to the ground by the sender.
    struct Drop {
        const WeaponData* claimed = nullptr;   // the record the call names
        const WeaponData* mirrored = nullptr;  // what this client shows in the sender's main slot
        int32_t ammo = 0;
        glm::vec3 pos{0.0f};
        glm::vec3 senderPos{0.0f};  // where this client sees the sender
    };
    // The record is the one mirrored for the sender's main slot, with
    // 0 to five magazines, near where the sender stands.
    static bool DropWithin(const Drop& d);

    // A delivery announced through a carrier's view: the carrier holds a
    // chicken here and the id is the carrier's own.
    static bool ChickenScoreWithin(bool carrierHoldsChicken, int32_t claimedID, int32_t carrierID);
};

// Logs each kind of refused call once per sender, so a flood of forged
// calls leaves one line each.
class ClaimLog {
public:
    // Logs "<call> dropped from <sender>: <why>" the first time.
    void Dropped(std::string_view call, int32_t sender, std::string_view why);

private:
    std::set<std::pair<std::string, int32_t>> _logged;
};
