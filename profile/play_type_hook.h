#pragma once
// The current play type (human or zombie) as the profile asks for it. The
// match settings sit above the profile, so instead of calling them the
// profile asks through this hook, which PlayManager registers when it
// starts. Unregistered, the answer is HUMAN. Cleared with the engine.
//
// Header-only on purpose: registering it needs no link to the profile.

#include "foundation/types/game_enums.h"
#include "platform/core/engine_local.h"

class PlayTypeHook {
public:
    using Fn = PLAY_TYPE (*)();

    static void Set(Fn fn) { Slot() = fn; }
    static PLAY_TYPE Current() {
        Fn fn = Slot();
        return fn ? fn() : PLAY_TYPE::HUMAN;
    }

private:
    static void Clear() { Slot() = nullptr; }
    static Fn& Slot() {
        static engine::EngineLocal<Fn> fn{nullptr};
        return fn;
    }
};
