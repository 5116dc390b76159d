#pragma once
// Registers the profile's interface template "UI/SkinRewardUI" (the popup
// that announces a granted skin with its icon). Call once per engine,
// before the first reward.

void RegisterProfileTemplates();
