#pragma once
// A match map as data (data/Map/<name>.xml, format in docs/maps.md): ground
// and static geometry, water volumes, spawn points, chicken zones, leave
// zones with their named children, bot waypoints and item-box placements.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A box turned about the vertical axis by yaw degrees.
struct MapBox {
    std::string name;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    float yaw = 0.0f;
};

// Numbered as the game files them.
enum class MapSpawnKind { ALL = 0, WAIT = 1, TEAM = 2, CHICKEN = 3 };

struct MapSpawnPoint {
    MapSpawnKind kind = MapSpawnKind::ALL;
    int team = 0;
    bool hide = false;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
};

struct MapChickenZone {
    int team = 0;
    glm::vec3 position{0.0f};
};

// A named object placed relative to its parent, with its own children.
struct MapNode {
    std::string name;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    std::vector<MapNode> children;

    // This node's first descendant with that name, depth-first; null if none.
    const MapNode* FindDeep(const std::string& name) const;
};

struct MapItemBox {
    std::string item;
    glm::vec3 position{0.0f};
};

struct MapData {
    std::string name;
    std::string scene;  // "PlayScene", "TeamPlayScene", "TrainingScene"
    std::vector<MapBox> ground;
    std::vector<MapBox> statics;
    std::vector<MapBox> water;
    std::vector<MapSpawnPoint> spawnPoints;
    std::vector<MapChickenZone> chickenZones;
    std::vector<MapNode> leaveZones;
    std::vector<glm::vec3> waypoints;
    std::vector<MapItemBox> itemBoxes;
};

}  // namespace engine
