#pragma once
// Checks a map against what its scene needs. Each problem is one message;
// an empty list means the map is fit to play.
//
// Required for every map: ground and spawn points of kind ALL (the match
// draws them for zombies and crates). Per scene:
//   "PlayScene"      hiding points, a leave zone with "Point_start" and a
//                    descendant "LookatPos", water
//   "TeamPlayScene"  WAIT points, TEAM points and a chicken zone for teams 1
//                    and 2, CHICKEN points
//   "TrainingScene"  walkable ground at the origin
//
// With the navigation mesh built (engine::MapBuilder::Build): every spawn point,
// waypoint, item box and zone stands on the mesh; the ±3 m square around
// ALL and CHICKEN points (where zombies, crates and boxes are placed) is
// walkable ground at the point's height; the ALL points, hiding points,
// waypoints, item boxes and leave zones are reachable from the first ALL
// point; each team's chicken zone and the CHICKEN points from that team's
// points.

#include <string>
#include <vector>

#include "match/match_map.h"

class MapValidator {
public:
    // What needs no navigation mesh.
    static std::vector<std::string> CheckContents(const MatchMap& map);
    // Placement on the built navigation mesh.
    static std::vector<std::string> CheckOnNavMesh(const MatchMap& map);
};
