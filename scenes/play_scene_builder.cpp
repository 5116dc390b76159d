// The match scenes' builders. The play-scene work completes them here: the
// map, the components its markers need, the registry, the camera rig and
// the interface. So far a match scene holds its controller and lets the
// room's messages, held since the join, flow again.

#include "scenes/play_scene_builder.h"

#include "match/network_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "scenes/play_scene.h"

namespace {

// Resumes the relay's messages once the match scene runs.
class MatchSceneStart : public engine::Behaviour {
public:
    void Start() override { NetworkManager::SetMessageQueueRunning(true); }
};

void BuildMatchScene(const char* name) {
    engine::GameObject* controller = engine::GameObject::Create(name);
    controller->AddComponent<PlayScene>();
    controller->AddComponent<MatchSceneStart>();
}

}  // namespace

void RegisterPlayScenes() {
    engine::SceneManager::RegisterScene("PlayScene", [] { BuildMatchScene("PlayScene"); });
    engine::SceneManager::RegisterScene("TeamPlayScene", [] { BuildMatchScene("TeamPlayScene"); });
}
