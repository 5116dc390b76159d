#include "foundation/data/data_hooks.h"

#include "platform/core/static_reset.h"

namespace {

DataHooks::CurrentModeFn g_mode = nullptr;
DataHooks::BotRecordIdsInMatchFn g_bots = nullptr;
DataHooks::MountedWeaponFn g_mounted = nullptr;

void ResetHooks() {
    g_mode = nullptr;
    g_bots = nullptr;
    g_mounted = nullptr;
}

void Remember() {
    engine::StaticReset::Register(&ResetHooks);
}

}  // namespace

void DataHooks::SetCurrentMode(CurrentModeFn fn) {
    Remember();
    g_mode = fn;
}

void DataHooks::SetBotRecordIdsInMatch(BotRecordIdsInMatchFn fn) {
    Remember();
    g_bots = fn;
}

void DataHooks::SetMountedWeapon(MountedWeaponFn fn) {
    Remember();
    g_mounted = fn;
}

PLAY_MODE DataHooks::CurrentMode() {
    return g_mode ? g_mode() : PLAY_MODE::DEFAULT;
}

std::vector<int> DataHooks::BotRecordIdsInMatch() {
    return g_bots ? g_bots() : std::vector<int>();
}

const WeaponData* DataHooks::MountedWeapon(WEAPON_DETAIL type) {
    return g_mounted ? g_mounted(type) : nullptr;
}
