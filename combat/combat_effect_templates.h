#pragma once
// The templates of combat: the pooled projectile "Prefab/Bullet", the
// projectile models of thrown weapons and rockets, trails, muzzle flashes,
// hit, block, critical and skill effects under "Prefab/Effect/", the honey
// and fire areas, the mine named by the "Mine" record and the carried
// chicken named by the "Chicken" record. Registered once the design data
// has loaded (the mine's and the chicken's paths come from their records).

void RegisterCombatEffectTemplates();
