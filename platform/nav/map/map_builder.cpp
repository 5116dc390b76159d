/*
 * Turns a MapData into objects under one root and, from the same boxes, into the navigation mesh.
 * NavSource collects the walkable triangles and the cut-outs, and Build bakes them before it
 * creates any object. The tree is then made inside a single ConstructionScope, so Awake and
 * OnEnable cannot run on a half-built map. MapInstance receives references to the objects that
 * later steps need, in the map's order.
 */
#include "platform/nav/map/map_builder.h"

#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"

namespace engine {
namespace {

// The water trigger reaches a little above the surface, so stepping into
// the water touches it before the feet sink.
constexpr float kWaterTriggerRise = 0.05f;

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

GameObject* Group(const char* name, GameObject* root) {
    return GameObject::Create(name, root->transform());
}

BoxCollider* SolidBox(GameObject* parent, const MapBox& b, const char* fallbackName, int layer) {
    auto* go = GameObject::Create(b.name.empty() ? fallbackName : b.name, parent->transform());
    go->SetLayer(layer);
    go->transform()->SetPositionAndRotation(b.center, Yaw(b.yaw));
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(b.size);
    box->SetStatic(true);
    return box;
}

// Position and yaw are local to the parent, so turning a node also swings everything below it.
GameObject* Node(const MapNode& n, Transform* parent) {
    auto* go = GameObject::Create(n.name, parent);
    go->transform()->SetLocalPosition(n.position);
    go->transform()->SetLocalRotation(Yaw(n.yaw));
    for (const auto& c : n.children) Node(c, go->transform());
    return go;
}

void AddBox(TriangleMesh& mesh, const MapBox& b) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), b.center) * glm::mat4_cast(Yaw(b.yaw));
    mesh.Append(TriangleMesh::Box(glm::vec3(0.0f), b.size), m);
}

}  // namespace

NavMeshSource MapBuilder::NavSource(const MapData& map) {
    NavMeshSource src;
    for (const auto& b : map.ground) AddBox(src.geometry, b);
    for (const auto& b : map.statics) {
        AddBox(src.geometry, b);
        // The centre stays put, so the extra 0.2 adds 0.1 above and 0.1 below. A static at height
        // 1 with size 2 blocks from -0.1 to 2.1, which takes in its own top at 2 and keeps roofs
        // out of the mesh.
        src.blocked.push_back({b.center, b.size + glm::vec3(0.0f, 0.2f, 0.0f), b.yaw});
    }
    // Water adds no triangles and only cuts. With its centre at 0 and height 1 it blocks from -0.7
    // to 0.7, so ground at -1 stays walkable.
    for (const auto& w : map.water)
        src.blocked.push_back({w.center, w.size + glm::vec3(0.0f, 0.4f, 0.0f), w.yaw});
    return src;
}

bool MapBuilder::Build(const MapData& map, MapInstance& out, std::string* error) {
    // Has to come first: on failure neither out nor the scene has been touched yet.
    if (!NavMesh::Build(NavSource(map), {}, error)) return false;
    out = MapInstance{};
    ConstructionScope scope(World::Current());
    auto* root = GameObject::Create("Map");
    out.root = root;

    GameObject* ground = Group("Ground", root);
    for (const auto& b : map.ground) SolidBox(ground, b, "GroundBox", LayerMask::kGround);
    GameObject* statics = Group("Static", root);
    for (const auto& b : map.statics) SolidBox(statics, b, "StaticBox", LayerMask::kDefault);
    GameObject* water = Group("Water", root);
    for (const auto& w : map.water) {
        BoxCollider* surface = SolidBox(water, w, "Water", LayerMask::kWater);
        auto* trigger = surface->gameObject()->AddComponent<BoxCollider>();
        trigger->SetTrigger(true);
        trigger->SetStatic(true);
        trigger->SetSize(w.size + glm::vec3(0.0f, kWaterTriggerRise, 0.0f));
        // Raising the centre by half the added height keeps the bottom flush with the solid box.
        // For a height of 2 the trigger spans -1 to 1.05.
        trigger->SetCenter({0.0f, kWaterTriggerRise * 0.5f, 0.0f});
    }

    std::map<std::string, GameObject*> groups;
    for (const auto& m : map.markers) {
        // Indexing inserts a null entry for a new element, and the reference lets the next line
        // fill it in place. Two "SpawnPoint" markers thus share one "SpawnPoints" group.
        GameObject*& group = groups[m.element];
        if (!group) group = GameObject::Create(m.element + "s", root->transform());
        auto* go = GameObject::Create(m.element, group->transform());
        go->transform()->SetPositionAndRotation(m.position, Yaw(m.yaw));
        out.markers.emplace_back(go, m);
    }
    for (const auto& z : map.leaveZones) out.leaveZones.emplace_back(Node(z, root->transform()));
    GameObject* waypoints = Group("Waypoints", root);
    for (const auto& w : map.waypoints) {
        auto* go = GameObject::Create("Waypoint", waypoints->transform());
        go->transform()->SetPosition(w);
        out.waypoints.emplace_back(go);
    }
    out.itemBoxes = map.itemBoxes;
    return true;
}

}  // namespace engine
