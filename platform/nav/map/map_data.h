#pragma once
// A map as data (data/Map/<name>.xml, format in docs/maps.md): ground and
// static geometry, water volumes, markers, named nodes with their named
// children, bot waypoints and item-box placements. What a marker means
// (its element and "kind" text) is the game's to say.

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

// A placed point: any element of the map that is not geometry, a node, a
// waypoint or an item box.
struct MapMarker {
    std::string element;  // "SpawnPoint", "ChickenZone" ...
    std::string kind;     // the "kind" attribute; empty without one
    int team = 0;
    bool hide = false;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    size_t line = 0;  // where it stands in the file, for messages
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
    std::vector<MapMarker> markers;
    std::vector<MapNode> leaveZones;
    std::vector<glm::vec3> waypoints;
    std::vector<MapItemBox> itemBoxes;
};

}  // namespace engine
