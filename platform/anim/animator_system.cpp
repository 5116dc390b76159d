/*
 * Keeps the list of enabled animators for each engine and steps them from a hook in the animation
 * phase. Animators add themselves when enabled and remove themselves when disabled or destroyed.
 */
#include "platform/anim/animator_system.h"

#include <algorithm>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace engine {
namespace {

// The engine's live animators, stepped in its animation phase.
struct Animators {
    explicit Animators(Engine& engine) {
        // The hook holds this, so the object must stay at its address while the hook can run.
        engine.AddHook(FramePhase::Animation, [this] { AdvanceAll(); });
    }
    void AdvanceAll() {
        float dt = Time::deltaTime();
        // An event may enable or disable animators: step a snapshot.
        auto snapshot = live;
        for (auto& r : snapshot)
            if (Animator* a = r.get(); a && a->isActiveAndEnabled()) a->Advance(dt);
    }
    std::vector<Ref<Animator>> live;
};

}  // namespace

void AnimatorSystem::Add(Animator& a) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    Animators& s = engine->State<Animators>();
    Ref<Animator> r(&a);
    // A second entry would advance the animator twice per frame.
    if (std::find(s.live.begin(), s.live.end(), r) == s.live.end()) s.live.push_back(r);
}

void AnimatorSystem::Remove(Animator& a) {
    Engine* engine = Engine::CurrentOrNull();
    Animators* s = engine ? engine->FindState<Animators>() : nullptr;
    if (!s) return;
    // References whose animator is gone are swept out in the same pass.
    std::erase_if(s->live, [&](const Ref<Animator>& r) { return r.get() == &a || !r; });
}

}  // namespace engine
