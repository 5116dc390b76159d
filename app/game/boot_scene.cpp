/*
 * Ties the first scene's name to a builder that creates one object carrying the frame-counting
 * controller.
 */
#include "app/game/boot_scene.h"

#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"

namespace app {

void RegisterBootScene() {
    engine::SceneManager::RegisterScene(kFirstScene, [] {
        engine::GameObject::Create(kFirstScene)->AddComponent<BootController>();
    });
}

}  // namespace app
