#pragma once
// The templates of the zombies and field objects: "Prefab/Zombie",
// "Prefab/Zombie_Special_<id>" for every special zombie record,
// "Prefab/Zombie_Treasure", the zombie bodies ("Prefab/Zombie/zombie_00" to
// "_06" and "Prefab/Zombie/<name>" for the special and treasure records),
// "Prefab/Items/<item>" for every item record, the crates
// "Prefab/Items/DropBox" and "Prefab/Items/ChickenBox", the find marker
// "UI/ZombieFind" and the heart effects. Registered once the design data
// has loaded.

namespace engine {
class GameObject;
}

void RegisterWorldTemplates();
