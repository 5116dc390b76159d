#pragma once
// The builders of the two match scenes, "PlayScene" (the field) and
// "TeamPlayScene" (the arena).

// Registers "PlayScene" and "TeamPlayScene".
void RegisterPlayScenes();
