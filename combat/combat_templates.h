#pragma once
// The templates of the characters: "Prefab/Player" (controller, sound,
// animation driver, shadows, HP bar, name label, aim line, grenade area and
// marker, team arrows), the bodies named by the skin records and the zombie
// form "Prefab/Zombie/zp", the weapon models named by the weapon records,
// the back pan, the crown, the shield and hit effects, and the camera rig
// "Prefab/MainCamera". Registered once the design data has loaded.

void RegisterCombatTemplates();
