// The match scenes' builders: the controller and the registry first (so
// they wake before anything else of the scene), then the map with the
// components its markers need, the camera rig and the interface.

#include "scenes/play_scene_builder.h"

#include <string>

#include "combat/main_camera.h"
#include "match/match_map.h"
#include "match/object_manager.h"
#include "match/regen_point.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/nav/map/map_builder.h"
#include "scenes/play_scene.h"
#include "scenes/play_scene_interface.h"
#include "world/chicken_zone.h"
#include "world/leave_zone.h"

namespace {

// A kind not named here falls to ALL, so a new SpawnKind that needs its own type has to be given a
// case.
RegenPoint::TYPE TypeOf(SpawnKind kind) {
    switch (kind) {
        case SpawnKind::WAIT:
            return RegenPoint::TYPE::WAIT;
        case SpawnKind::TEAM:
            return RegenPoint::TYPE::TEAM;
        case SpawnKind::CHICKEN:
            return RegenPoint::TYPE::CHICKEN;
        default:
            return RegenPoint::TYPE::ALL;
    }
}

// The game's components on the map's marker objects.
void FitMarkers(const MatchMap& map, const engine::MapInstance& instance, PlayScene& scene) {
    // A marker finds its record by order, with one counter per list: the markers SpawnPoint,
    // ChickenZone, SpawnPoint take spawnPoints[0], chickenZones[0] and spawnPoints[1]. The map's
    // lists must therefore keep the order of the markers.
    size_t spawn = 0;
    size_t zone = 0;
    for (const auto& [object, marker] : instance.markers) {
        engine::GameObject* o = object.get();
        if (!o) continue;
        // The bound keeps a surplus marker from reading past the list; such a marker gets no
        // component.
        if (marker.element == "SpawnPoint" && spawn < map.spawnPoints.size()) {
            const SpawnPoint& p = map.spawnPoints[spawn++];
            auto* point = o->AddComponent<RegenPoint>();
            point->_type = TypeOf(p.kind);
            point->_teamNumber = p.team;
            point->_hide = p.hide;
        } else if (marker.element == "ChickenZone" && zone < map.chickenZones.size()) {
            ChickenZone::Build(*o, map.chickenZones[zone++].team);
        }
    }
    // A zone's id is its place among the map's leave zones: the ship call
    // names it so on every client.
    for (size_t i = 0; i < instance.leaveZones.size(); ++i)
        if (engine::GameObject* o = instance.leaveZones[i].get())
            LeaveZone::Build(*o, static_cast<int>(i));
    // No box is created here: name and position are noted in the order of the map's list, for use
    // once the match runs.
    for (const engine::MapItemBox& box : instance.itemBoxes)
        scene._itemPlaces.push_back({box.item, box.position});
}

void BuildMatchScene(const char* sceneName, const char* mapName) {
    engine::GameObject* controllerObject = engine::GameObject::Create(sceneName);
    PlayScene* scene = controllerObject->AddComponent<PlayScene>();
    engine::GameObject* registryObject = engine::GameObject::Create("ObjectManager");
    ObjectManager* registry = registryObject->AddComponent<ObjectManager>();

    // A map that fails to load or build is logged and the work goes on: camera and interface are
    // still made, but no marker is fitted and no item place is added.
    MatchMapResult loaded = LoadMatchMap(mapName);
    if (!loaded) {
        engine::Log::Error(loaded.error);
    } else {
        engine::MapInstance instance;
        std::string error;
        if (engine::MapBuilder::Build(loaded.map->map, instance, &error))
            FitMarkers(*loaded.map, instance, *scene);
        else
            engine::Log::Error(error);
    }

    // Without this template the registry's camera reference is left as it was, and the rest of the
    // scene is still built.
    auto* rig = engine::Resources::Load<engine::Template>("Prefab/MainCamera");
    if (engine::GameObject* camera = rig ? engine::Instantiate(rig) : nullptr)
        registry->_camera = camera->GetComponent<MainCamera>();
    // Fills references in both components, so the controller and the registry have to exist by
    // now.
    BuildMatchInterface(*scene, *registry);
}

}  // namespace

// Both scenes share one build and differ only in the names passed: the first goes to the
// controller's object, the second picks the map.
void RegisterPlayScenes() {
    engine::SceneManager::RegisterScene("PlayScene", [] { BuildMatchScene("PlayScene", "field"); });
    engine::SceneManager::RegisterScene("TeamPlayScene",
                                        [] { BuildMatchScene("TeamPlayScene", "arena"); });
}
