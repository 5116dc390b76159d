#pragma once
// Process-wide state that must start fresh with every engine. Managers keep
// static state (their instance, loaded tables, flags); each module registers
// one function that puts that state back to how the process began, and the
// engine runs them all when it shuts down, so the next engine (the next test
// case) starts clean.
//
//   namespace { const bool kRegistered = engine::StaticReset::Register(&Reset); }
//
// or call Register from the module's Initialize; registering the same
// function twice runs it once.

namespace engine {

class StaticReset {
public:
    using Fn = void (*)();
    static bool Register(Fn fn);
    static void RunAll();
};

}  // namespace engine
