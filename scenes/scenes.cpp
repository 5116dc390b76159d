/*
 * Registers the game's scenes by calling the logo, lobby and play registrations in turn.
 */
#include "scenes/scenes.h"

#include "scenes/lobby_scene.h"
#include "scenes/logo_scene.h"
#include "scenes/play_scene_builder.h"

void RegisterScenes() {
    RegisterLogoScene();
    RegisterLobbyScene();
    RegisterPlayScenes();
}
