#pragma once
// Registers the lobby's window templates ("UI/ShopUI", "UI/ShopCellUI",
// "UI/ShopVirusCellUI", "UI/AchievementRewardUI", "UI/StarterEventUI",
// "UI/PurchaseEventUI") and hands the popup manager and the sale events the
// set-up of the shop, the achievement reward and the offer window. Call once
// per engine.

void RegisterLobbyInterface();
