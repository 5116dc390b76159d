#pragma once
// When a proximity mine goes off and what its spawn data says; which units
// a honey or fire area takes in, and which areas hold a unit in honey.
//
// Distances to mines and areas are measured on the ground plane: a unit
// standing on a raised floor right above a mine is as near as one beside it.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/relay/value.h"

class MineRules {
public:
    // How near a unit sets a mine off (DataManager's MINE_DETECTION_RANGE).
    static constexpr float DETECTION_RANGE = 2.2f;

    // What the master wrote into a mine's spawn data.
    struct Spawn {
        float power = 0.0f;
        float radius = 0.0f;
        int32_t placerViewID = 0;
        int32_t teamNumber = 0;  // the two-team mode only
    };
    // Reads [power, radius, placer view id] and, in the two-team mode, the
    // placer's team number, each of its own kind. Nothing when an entry is
    // missing or of the wrong kind, or an amount is not a finite number.
    static std::optional<Spawn> ReadSpawn(const relay::ValueArray& data, bool teamMode);
    // The spawn data ObjectManager writes for a mine.
    static relay::ValueArray WriteSpawn(const Spawn& spawn, bool teamMode);

    // A unit near a mine, as the placer's client sees it.
    struct Candidate {
        bool hasView = false;
        int32_t viewID = 0;
        bool live = false;
        bool active = false;
        bool playerOrBot = false;  // team numbers count for players and bots only
        int32_t teamNumber = 0;
        glm::vec3 position{0.0f};
    };
    // The unit sets the mine off: it is live and active, has a view, is not
    // the placer, is not the placer's team-mate in the two-team mode, and
    // stands within the detection range on the ground plane.
    static bool SetsOff(const Candidate& unit, const glm::vec3& minePos, int32_t placerViewID,
                        bool teamMode, int32_t mineTeam);

    // Squared distance on the ground plane.
    static float GroundDistanceSq(const glm::vec3& a, const glm::vec3& b);
};

// Which honey areas hold which units. A unit is slowed while at least one
// area holds it, so leaving one of two overlapping areas keeps it slowed,
// and an area that ends lets go of exactly the units it held.
class HoneyHolds {
public:
    using Key = uint64_t;

    // The area takes the unit in; true (the unit is held).
    bool Enter(Key unit, Key area);
    // The area lets the unit go; whether another area still holds it.
    bool Leave(Key unit, Key area);
    // The area ends: the units it held that no area holds any more.
    std::vector<Key> EndArea(Key area);
    // The unit is gone: it is forgotten.
    void Forget(Key unit);
    bool Held(Key unit) const;

private:
    std::map<Key, std::set<Key>> _areasOf;
};
