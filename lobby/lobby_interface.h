#pragma once
// Registers the lobby's window templates ("UI/ShopUI", "UI/ShopCellUI",
// "UI/ShopVirusCellUI", "UI/AchievementRewardUI") and hands the popup
// manager the set-up of the shop and the achievement reward. Call once per
// engine.

void RegisterLobbyInterface();
