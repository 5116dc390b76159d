#pragma once
// Registers the lobby's window templates ("UI/ShopUI", "UI/ShopCellUI",
// "UI/ShopVirusCellUI", "UI/AchievementRewardUI", "UI/StarterEventUI",
// "UI/PurchaseEventUI"). Call once per engine.

void RegisterLobbyInterface();
