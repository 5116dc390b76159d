#pragma once
// A match map with the game's meaning read from its markers: spawn points
// ("SpawnPoint", kind ALL, WAIT, TEAM or CHICKEN, numbered as the game
// files them, with a team and a hiding flag) and the teams' chicken zones
// ("ChickenZone"). Any other marker element is not part of a match map.
// Format in docs/maps.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/map/map_data.h"

enum class SpawnKind { ALL = 0, WAIT = 1, TEAM = 2, CHICKEN = 3 };

struct SpawnPoint {
    SpawnKind kind = SpawnKind::ALL;
    int team = 0;  // above 0 for TEAM points
    bool hide = false;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
};

// Named apart from the ChickenZone component the scene puts on the marker.
struct ChickenZonePlace {
    int team = 0;  // above 0
    glm::vec3 position{0.0f};
};

struct MatchMap {
    engine::MapData map;  // geometry, nodes, waypoints, item boxes, the markers
    std::vector<SpawnPoint> spawnPoints;
    std::vector<ChickenZonePlace> chickenZones;
};

struct MatchMapResult {
    std::optional<MatchMap> map;
    std::string error;
    explicit operator bool() const { return map.has_value(); }
};

// Gives the markers their meaning. One message, naming source, the element
// and its line, for the first marker that is not a sound spawn point or
// chicken zone; then no map.
MatchMapResult ReadMatchMap(engine::MapData map, std::string_view source);
// The resource "Map/<name>", loaded and read.
MatchMapResult LoadMatchMap(std::string_view name);

// The kind's word in maps and messages ("ALL" ...).
const char* SpawnKindName(SpawnKind kind);
