/*
 * Holds one function pointer per question in engine-local storage, and each query calls its
 * pointer or falls back to a neutral answer. Queries therefore work before registration.
 */
#include "foundation/data/data_hooks.h"

#include "platform/core/engine_local.h"

namespace {

engine::EngineLocal<DataHooks::CurrentModeFn> g_mode{nullptr};
engine::EngineLocal<DataHooks::BotRecordIdsInMatchFn> g_bots{nullptr};
engine::EngineLocal<DataHooks::MountedWeaponFn> g_mounted{nullptr};

void Remember() {}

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
    // The hook runs on every query and nothing is cached, so the answer follows the current state.
    return g_mode ? g_mode() : PLAY_MODE::DEFAULT;
}

std::vector<int> DataHooks::BotRecordIdsInMatch() {
    return g_bots ? g_bots() : std::vector<int>();
}

const WeaponData* DataHooks::MountedWeapon(WEAPON_DETAIL type) {
    return g_mounted ? g_mounted(type) : nullptr;
}
