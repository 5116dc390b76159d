/*
 * Keeps a process-wide list of distinct reset functions and runs them in the order they were
 * registered.
 */
#include "platform/core/static_reset.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex& M() {
    static std::mutex m;
    return m;
}
std::vector<StaticReset::Fn>& Fns() {
    // Built on first use, so static initialisers in other modules can register in any order.
    static std::vector<StaticReset::Fn> fns;
    return fns;
}
}  // namespace

bool StaticReset::Register(Fn fn) {
    std::lock_guard lock(M());
    auto& fns = Fns();
    if (std::find(fns.begin(), fns.end(), fn) == fns.end()) fns.push_back(fn);
    return true;
}

void StaticReset::RunAll() {
    std::vector<Fn> copy;
    {
        // Released before the functions run, so one that calls Register does not deadlock on the
        // mutex.
        std::lock_guard lock(M());
        copy = Fns();
    }
    for (Fn fn : copy) fn();
}

}  // namespace engine
