/*
 * Collects a map's problems as text, in two passes. CheckContents looks only at lists, the scene
 * name and named child nodes, so it can run before a mesh exists. CheckOnNavMesh queries the
 * current mesh, which must have been built from the same map; it tests placement first and goes on
 * to path searches only when placement found nothing. Both passes share Points to pick the visible
 * spawn points of a kind, and neither changes the map.
 */
#include "match/map_validator.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/nav/nav_mesh.h"

namespace {

// How far a placed point may be from the mesh (metres).
constexpr float kOnMesh = 0.5f;
// Spread of zombies and crates around a spawn point.
constexpr float kSpread = 3.0f;

std::string Where(const glm::vec3& p) {
    return fmt::format("({:g}, {:g}, {:g})", p.x, p.y, p.z);
}

// Spawn points the match draws from its general list: kind ALL, not hiding.
std::vector<const SpawnPoint*> Points(const MatchMap& mm, SpawnKind kind, int team = -1) {
    // The pointers lead into mm.spawnPoints, so they hold only while that vector is left
    // unchanged. A negative team accepts points of any team.
    std::vector<const SpawnPoint*> out;
    for (const auto& p : mm.spawnPoints)
        if (!p.hide && p.kind == kind && (team < 0 || p.team == team)) out.push_back(&p);
    return out;
}

// A call that succeeds is not enough: a path with any status but PathComplete counts as
// unreachable.
bool Reachable(const glm::vec3& from, const glm::vec3& to) {
    engine::NavMeshPath path;
    return engine::NavMesh::CalculatePath(from, to, path) &&
           path.status == engine::NavMeshPathStatus::PathComplete;
}

}  // namespace

std::vector<std::string> MapValidator::CheckContents(const MatchMap& mm) {
    const engine::MapData& m = mm.map;
    std::vector<std::string> out;
    // Records the message and carries on, so one run can report several problems of the same map.
    auto need = [&](bool ok, const std::string& what) {
        if (!ok) out.push_back(fmt::format("map '{}' ({}): {}", m.name, m.scene, what));
    };
    need(!m.ground.empty(), "no ground");
    // Hiding points do not count here: a map whose ALL points are all hidden still fails.
    need(!Points(mm, SpawnKind::ALL).empty(), "no spawn point of kind ALL");
    if (m.scene == "PlayScene") {
        need(std::any_of(mm.spawnPoints.begin(), mm.spawnPoints.end(),
                         [](const auto& p) { return p.hide; }),
             "no hiding point");
        need(!m.leaveZones.empty(), "no leave zone");
        for (const auto& z : m.leaveZones) {
            need(z.FindDeep("Point_start") != nullptr,
                 fmt::format("leave zone '{}' has no child \"Point_start\"", z.name));
            need(z.FindDeep("LookatPos") != nullptr,
                 fmt::format("leave zone '{}' has no descendant \"LookatPos\"", z.name));
        }
        need(!m.water.empty(), "no water");
    } else if (m.scene == "TeamPlayScene") {
        need(!Points(mm, SpawnKind::WAIT).empty(), "no spawn point of kind WAIT");
        need(!Points(mm, SpawnKind::CHICKEN).empty(), "no spawn point of kind CHICKEN");
        // Each team is tested by itself so the message can name it: three TEAM points that all
        // belong to team 1 still give "no TEAM spawn point of team 2".
        for (int team : {1, 2}) {
            need(!Points(mm, SpawnKind::TEAM, team).empty(),
                 fmt::format("no TEAM spawn point of team {}", team));
            need(std::any_of(mm.chickenZones.begin(), mm.chickenZones.end(),
                             [team](const auto& z) { return z.team == team; }),
                 fmt::format("no chicken zone of team {}", team));
        }
    } else if (m.scene == "TrainingScene") {
        // The origin is checked on the mesh.
    } else {
        need(false, fmt::format("unknown scene '{}'", m.scene));
    }
    return out;
}

std::vector<std::string> MapValidator::CheckOnNavMesh(const MatchMap& mm) {
    const engine::MapData& m = mm.map;
    std::vector<std::string> out;
    auto fail = [&](const std::string& what) {
        out.push_back(fmt::format("map '{}': {}", m.name, what));
    };
    // Without a mesh the queries below have nothing to answer from, so this one message stands in
    // for them.
    if (!engine::NavMesh::IsBuilt()) {
        fail("no navigation mesh");
        return out;
    }
    auto onMesh = [](const glm::vec3& p) {
        engine::NavMeshHit hit;
        return engine::NavMesh::SamplePosition(p, hit, kOnMesh);
    };
    // Samples a 3 by 3 grid, at -3, 0 and 3 on x and z around the point. Each sample needs mesh
    // within 0.3 and a hit height within 0.15 of the point's own: for a point at height 2.0, a hit
    // at 2.1 passes and one at 2.2 fails.
    auto flatAround = [](const glm::vec3& p) {
        for (float dx : {-kSpread, 0.0f, kSpread}) {
            for (float dz : {-kSpread, 0.0f, kSpread}) {
                engine::NavMeshHit hit;
                if (!engine::NavMesh::SamplePosition(p + glm::vec3(dx, 0, dz), hit, 0.3f) ||
                    std::abs(hit.position.y - p.y) > 0.15f)
                    return false;
            }
        }
        return true;
    };

    // A point off the mesh skips the flatness test, so a point yields one message at most. The
    // index in the message counts from 0 in list order.
    for (size_t i = 0; i < mm.spawnPoints.size(); ++i) {
        const auto& p = mm.spawnPoints[i];
        if (!onMesh(p.position)) {
            fail(fmt::format("spawn point {} ({}) at {} is off the navigation mesh", i,
                             SpawnKindName(p.kind), Where(p.position)));
        } else if (!p.hide && (p.kind == SpawnKind::ALL || p.kind == SpawnKind::CHICKEN) &&
                   !flatAround(p.position)) {
            fail(fmt::format("spawn point {} ({}) at {} has no flat walkable room 3 m around it", i,
                             SpawnKindName(p.kind), Where(p.position)));
        }
    }
    for (const auto& w : m.waypoints)
        if (!onMesh(w)) fail(fmt::format("waypoint at {} is off the navigation mesh", Where(w)));
    for (const auto& b : m.itemBoxes)
        if (!onMesh(b.position))
            fail(fmt::format("item box '{}' at {} is off the navigation mesh", b.item,
                             Where(b.position)));
    for (const auto& z : mm.chickenZones)
        if (!onMesh(z.position))
            fail(fmt::format("chicken zone of team {} at {} is off the navigation mesh", z.team,
                             Where(z.position)));
    for (const auto& z : m.leaveZones)
        if (!onMesh(z.position))
            fail(fmt::format("leave zone '{}' at {} is off the navigation mesh", z.name,
                             Where(z.position)));
    if (m.scene == "TrainingScene" && !onMesh(glm::vec3(0.0f))) fail("the origin is not walkable");
    // A point off the mesh would most likely fail the path searches too and be reported twice, so
    // reachability waits until placement is in order.
    if (!out.empty()) return out;

    auto all = Points(mm, SpawnKind::ALL);
    if (all.empty()) return out;
    // The first visible ALL point in list order is the reference. If that one stands on a cut-off
    // patch, the messages name the other places and not this point.
    const glm::vec3 start = all.front()->position;
    auto reach = [&](const glm::vec3& from, const glm::vec3& to, const std::string& what) {
        if (!Reachable(from, to)) fail(fmt::format("{} at {} cannot be reached", what, Where(to)));
    };
    // Walks the full list and not Points, which would drop the hiding points.
    for (const auto& p : mm.spawnPoints)
        if (p.kind == SpawnKind::ALL)
            reach(start, p.position, p.hide ? "hiding point" : "ALL spawn point");
    for (const auto& w : m.waypoints) reach(start, w, "waypoint");
    for (const auto& b : m.itemBoxes)
        reach(start, b.position, fmt::format("item box '{}'", b.item));
    for (const auto& z : m.leaveZones)
        reach(start, z.position, fmt::format("leave zone '{}'", z.name));
    // The first TEAM point stands for its team; a team without one is skipped, as CheckContents
    // reports that. CHICKEN points are tried from both teams, so one cut off from both gives two
    // messages.
    for (int team : {1, 2}) {
        auto base = Points(mm, SpawnKind::TEAM, team);
        if (base.empty()) continue;
        for (const auto& z : mm.chickenZones)
            if (z.team == team)
                reach(base.front()->position, z.position,
                      fmt::format("chicken zone of team {}", team));
        for (const auto* c : Points(mm, SpawnKind::CHICKEN))
            reach(base.front()->position, c->position,
                  fmt::format("CHICKEN point (from team {})", team));
    }
    return out;
}
