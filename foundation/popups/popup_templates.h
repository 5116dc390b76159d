#pragma once
// Registers the popup templates ("UI/OkUI", "UI/OkCancelUI", "UI/NoCoinUI",
// "UI/ZombieNoCoinUI", "UI/RegisterUI", "UI/LoadingUI"). Call once per
// engine, before the first popup.

void RegisterPopupTemplates();
