#pragma once
// Every scene of the game, registered by name: "LogoScene" (the first),
// "LobbyScene", "PlayScene" and "TeamPlayScene".

inline constexpr const char* kFirstScene = "LogoScene";

void RegisterScenes();
