/*
 * Registers the current zombie display on Awake and clears it in OnDestroy.
 */
#include "hud/ingame_zombie_ui.h"

IngameZombieUI* IngameZombieUI::Current() {
    return _instance.value().get();
}

void IngameZombieUI::Awake() {
    _instance = this;
}

void IngameZombieUI::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}
