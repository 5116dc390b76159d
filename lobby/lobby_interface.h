#pragma once
// Registers the lobby's window templates ("UI/ShopUI", "UI/ShopCellUI",
// "UI/ShopVirusCellUI", "UI/AchievementRewardUI", "UI/StarterEventUI",
// "UI/PurchaseEventUI", "UI/NoticeUI", "UI/ReviewUI"). Call once per engine.

void RegisterLobbyInterface();
