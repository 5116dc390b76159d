#pragma once
// Puts a map into the active scene and builds its navigation mesh.
//
//   "Map" root
//     "Ground"     solid boxes on layer "Ground", static
//     "Static"     solid boxes (buildings, walls, cover) on "Default", static
//     "Water"      per volume: a trigger box and a solid box on "Water"
//                  (queries see the surface; characters enter, not stand on it)
//     "<Element>s"  per marker element ("SpawnPoints" ...): a marker
//                   object "<Element>" per marker, placed and turned
//     "Waypoints"   a "Waypoint" object per waypoint
//     leave zones by their names, with their named children
//
// The scene builder adds the game's components to the marker objects. Item
// boxes are only listed: the match spawns them.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/ref.h"
#include "platform/nav/map/map_data.h"
#include "platform/nav/nav_mesh.h"

namespace engine {

class GameObject;

struct MapInstance {
    Ref<GameObject> root;
    // In the map's order.
    std::vector<std::pair<Ref<GameObject>, MapMarker>> markers;
    std::vector<Ref<GameObject>> leaveZones;
    std::vector<Ref<GameObject>> waypoints;
    std::vector<MapItemBox> itemBoxes;
};

class MapBuilder {
public:
    // The walkable geometry and cut-outs the navigation mesh is built from.
    static NavMeshSource NavSource(const MapData& map);
    // Objects and navigation mesh; false (with error, nothing left in the
    // scene) when the navigation mesh cannot be built.
    static bool Build(const MapData& map, MapInstance& out, std::string* error = nullptr);
};

}  // namespace engine
