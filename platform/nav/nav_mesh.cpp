/*
 * Bakes walkable triangles into a Detour navigation mesh with Recast and answers position and path
 * queries on it. Build runs the Recast stages in a fixed order, from height field through regions
 * and contours to polygons, and gives the packed data to NavSystem. The mesh and its query object
 * are reached through that system, so the functions here keep no state of their own. While no mesh
 * is built, queries return false or an empty result.
 */
#include "platform/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/nav/nav_system.h"

namespace engine {
namespace {

constexpr unsigned short kWalkFlag = 1;

// Owns one Recast allocation, so that each early return in Build frees what was made so far. The
// free functions accept null, but p must be checked before * or -> is used. Keep a single holder:
// a copy would free the same pointer again.
template <typename T, void (*Free)(T*)>
struct RecastPtr {
    T* p = nullptr;
    ~RecastPtr() { Free(p); }
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

// Always returns false, so a caller can report and leave in one statement; a null error drops the
// text.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

float NavMeshPath::Length() const {
    // Sums the straight pieces between corners, so a path with no corner or just one has length 0.
    float d = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) d += glm::distance(corners[i - 1], corners[i]);
    return d;
}

bool NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& s,
                    std::string* error) {
    const TriangleMesh& geo = source.geometry;
    if (geo.triangleCount() == 0) return Fail(error, "no walkable geometry");
    // Recast uses the indices to address the vertex array directly, so broken ones must be stopped
    // before rasterising.
    if (!geo.IsValid()) return Fail(error, "walkable geometry has broken triangle indices");
    NavSystem* nav = NavSystem::Get();
    if (!nav) return Fail(error, "no engine is running");

    std::vector<float> verts;
    verts.reserve(geo.vertices.size() * 3);
    for (const auto& v : geo.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    std::vector<int> tris(geo.indices.begin(), geo.indices.end());
    const int nverts = static_cast<int>(geo.vertices.size());
    const int ntris = static_cast<int>(geo.triangleCount());

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast wants these in whole cells. Height and radius round up and climb rounds down, so the
    // agent is never promised more than it can do. With cells 0.2 high, a height of 1.7 gives 9
    // cells and a climb of 0.5 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells, so their real size follows cellSize: at 0.2, 64 cells cover 2.56
    // square units. Isolated regions below that are dropped, and those under 400 cells are merged
    // into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour polygons hold at most 6 vertices; a larger value would make dtCreateNavMeshData fail.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Caps the grid before memory is taken for it. With cells of 0.25, 4096 of them allow 1024
    // units a side.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 4096 || cfg.height > 4096)
        return Fail(error, "walkable geometry is empty or too large for one mesh");

    rcContext ctx(false);
    RecastPtr<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    if (!solid.p || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch))
        return Fail(error, "out of memory for the height field");
    // Zero is the unwalkable area, and the marking call only changes triangles that are flat
    // enough, so steep ones stay unwalkable.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return Fail(error, "could not rasterise the walkable geometry");
    // This filter can make low obstacles walkable again, so it runs before the ledge filter, whose
    // rejections it would otherwise undo. All three must finish before compaction, which keeps
    // only walkable spans.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
    if (!chf.p ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail(error, "could not compact the height field");
    // Erosion runs before the cut-outs, so those trim at their bare footprint with no margin for
    // the agent's radius. A static taller than the climb height still gets its margin from its own
    // sides in the geometry; water, which has none, does not.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return Fail(error, "could not erode the walkable area");
    for (const auto& b : source.blocked) {
        glm::vec3 h = b.size * 0.5f;
        glm::quat turn = glm::angleAxis(glm::radians(b.yaw), glm::vec3(0, 1, 0));
        float footprint[12];
        // The corners run around the rectangle in order, as the convex test needs, and the vec2's
        // y holds the z offset. For a size of 4 by 2 in x and z, the first corner (-2, -1) turned
        // by 90 degrees lands at (-1, 2) from the centre.
        const glm::vec2 corners[4] = {{-h.x, -h.z}, {-h.x, h.z}, {h.x, h.z}, {h.x, -h.z}};
        for (int i = 0; i < 4; ++i) {
            glm::vec3 c = b.center + turn * glm::vec3(corners[i].x, 0.0f, corners[i].y);
            footprint[i * 3] = c.x;
            footprint[i * 3 + 1] = c.y;
            footprint[i * 3 + 2] = c.z;
        }
        // Only x and z of the footprint count here; the height range is passed separately. This
        // has to precede the distance field and the regions, which leave out cells of the null
        // area.
        rcMarkConvexPolyArea(&ctx, footprint, 4, b.center.y - h.y, b.center.y + h.y, RC_NULL_AREA,
                             *chf);
    }
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail(error, "could not build the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail(error, "could not build regions");

    RecastPtr<rcContourSet, rcFreeContourSet> cset{rcAllocContourSet()};
    if (!cset.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Fail(error, "could not build contours");
    RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh{rcAllocPolyMesh()};
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return Fail(error, "could not build polygons");
    if (pmesh->npolys == 0) return Fail(error, "the geometry has no walkable area");
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh{rcAllocPolyMeshDetail()};
    if (!dmesh.p || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *dmesh))
        return Fail(error, "could not build the detail mesh");

    // Recast leaves the flags at zero, and Detour's default filter passes no polygon without a
    // matching flag, so queries would find nothing if this were skipped.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike their counterparts in cfg, which count cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return Fail(error, "could not pack the navigation mesh");
    // Detour allocated data; it is handed to Install, whose result becomes Build's, and is not
    // freed here.
    return nav->Install(data, size, s, error);
}

bool NavMesh::IsBuilt() {
    NavSystem* nav = NavSystem::Existing();
    return nav && nav->built();
}

void NavMesh::Clear() {
    if (NavSystem* nav = NavSystem::Existing()) nav->Clear();
}

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int) {
    hit = {};
    NavSystem* nav = NavSystem::Existing();
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (!nav || !nav->built() || !(maxDistance >= 0.0f)) return false;
    glm::vec3 nearest;
    glm::vec3 ext(maxDistance);
    if (!nav->Nearest(source, ext, &nearest)) return false;
    float d = glm::distance(source, nearest);
    // The search extents apply per axis, so a point can lie inside them and still be too far. With
    // maxDistance 1, an offset of (0.9, 0.9, 0) is about 1.27 away and is refused.
    if (d > maxDistance) return false;
    hit.position = nearest;
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path, int) {
    path = {};
    NavSystem* nav = NavSystem::Existing();
    if (!nav || !nav->built()) return false;
    const glm::vec3 ext(2.0f, 4.0f, 2.0f);
    glm::vec3 a, b;
    // Both ends are snapped to the mesh first, so the corners run from a, not from the caller's
    // exact point. An end with no polygon in reach fails the whole call and leaves the path empty.
    dtPolyRef startRef = nav->Nearest(from, ext, &a);
    dtPolyRef endRef = nav->Nearest(to, ext, &b);
    if (!startRef || !endRef) return false;
    constexpr int kMaxPolys = 1024;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int npolys = 0;
    dtNavMeshQuery* q = nav->query();
    // An unreachable goal is not a failure for Detour: it returns the polygons leading closest to
    // it. The last polygon then differs from endRef, which is how a partial path is told apart
    // here and in the status below. A route cut off at kMaxPolys shows up the same way.
    if (dtStatusFailed(q->findPath(startRef, endRef, &a.x, &b.x, &nav->filter(), polys.data(),
                                   &npolys, kMaxPolys)) ||
        npolys == 0)
        return false;
    glm::vec3 end = b;
    if (polys[static_cast<size_t>(npolys - 1)] != endRef) {
        // Partial: end at the closest point of the last reachable polygon.
        q->closestPointOnPoly(polys[static_cast<size_t>(npolys - 1)], &b.x, &end.x, nullptr);
    }
    std::vector<float> pts(kMaxPolys * 3);
    int n = 0;
    // Pulls the polygon corridor tight into the few points where the path really turns.
    if (dtStatusFailed(q->findStraightPath(&a.x, &end.x, polys.data(), npolys, pts.data(), nullptr,
                                           nullptr, &n, kMaxPolys)))
        return false;
    for (int i = 0; i < n; ++i)
        path.corners.emplace_back(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
    path.status = polys[static_cast<size_t>(npolys - 1)] == endRef ? NavMeshPathStatus::PathComplete
                                                                   : NavMeshPathStatus::PathPartial;
    return true;
}

TriangleMesh NavMesh::Triangles() {
    TriangleMesh out;
    NavSystem* nav = NavSystem::Existing();
    if (!nav || !nav->built()) return out;
    const dtNavMesh* mesh = nav->mesh();
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        // getMaxTiles counts slots, not loaded tiles; an empty slot has no header.
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            // Off-mesh connections are links without a surface, so they have no detail triangles
            // to read.
            if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                // Each detail triangle takes four bytes: three corner indices and one byte of edge
                // flags, which is not needed here.
                const unsigned char* tri =
                    &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount name the polygon's own corners; higher ones continue
                    // into the detail vertices. For a polygon with 4 corners, index 5 is detail
                    // vertex vertBase + 1.
                    const float* v =
                        tri[k] < p.vertCount
                            ? &tile->verts[p.verts[tri[k]] * 3]
                            : &tile->detailVerts[(pd.vertBase + tri[k] - p.vertCount) * 3];
                    // Corners are not shared between triangles: each gets its own vertex, and its
                    // index is the vertex count before the push.
                    out.indices.push_back(static_cast<uint32_t>(out.vertices.size()));
                    out.vertices.emplace_back(v[0], v[1], v[2]);
                }
            }
        }
    }
    return out;
}

}  // namespace engine
