#include "platform/anim/animator_system.h"

#include <algorithm>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/static_reset.h"
#include "platform/core/time.h"

namespace engine {
namespace {

struct State {
    Engine* engine = nullptr;
    std::vector<Ref<Animator>> live;
};

State& S() {
    static State s;
    return s;
}

void Reset() {
    S() = State{};
}

void AdvanceAll() {
    float dt = Time::deltaTime();
    // An event may enable or disable animators: step a snapshot.
    auto live = S().live;
    for (auto& r : live)
        if (Animator* a = r.get(); a && a->isActiveAndEnabled()) a->Advance(dt);
}

}  // namespace

void AnimatorSystem::Add(Animator& a) {
    State& s = S();
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    if (s.engine != engine) {
        s = State{};
        s.engine = engine;
        StaticReset::Register(&Reset);
        engine->AddHook(FramePhase::Animation, &AdvanceAll);
    }
    Ref<Animator> r(&a);
    if (std::find(s.live.begin(), s.live.end(), r) == s.live.end()) s.live.push_back(r);
}

void AnimatorSystem::Remove(Animator& a) {
    auto& live = S().live;
    std::erase_if(live, [&](const Ref<Animator>& r) { return r.get() == &a || !r; });
}

}  // namespace engine
