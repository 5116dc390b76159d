#pragma once
// The interface of a match scene: the screen canvas with the panels the
// controller holds, the reticle and target marker the registry moves, and
// the scene's audio listener. Panels whose templates are not registered
// are left out; the controller and the registry skip what is absent.

class ObjectManager;
class PlayScene;

void BuildMatchInterface(PlayScene& scene, ObjectManager& registry);

// The countdown's animator definition: one clip, played once when shown.
inline constexpr float COUNTDOWN_LENGTH = 3.0f;
