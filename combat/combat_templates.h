#pragma once
// The templates of the characters: "Prefab/Player" (controller, sound,
// animation driver, shadows, HP bar, name label, aim line, grenade area and
// marker, team arrows), the bodies named by the skin records and the zombie
// form "Prefab/Zombie/zp", the weapon models named by the weapon records,
// the back pan, the crown, the shield and hit effects, and the camera rig
// "Prefab/MainCamera". Registered once the design data has loaded.

#include <functional>

namespace engine {
class GameObject;
}
class Player;

void RegisterCombatTemplates();

// A player character's parts around its player component, which `addPlayer`
// adds once the view, controller, sound and animation driver are there (bots
// build on it with their own class).
Player* BuildCharacter(engine::GameObject& root,
                       const std::function<Player*(engine::GameObject&)>& addPlayer);
