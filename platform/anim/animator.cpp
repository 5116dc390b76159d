/*
 * Runs one state machine per controller layer and fires the events of the clips it plays. In each
 * step, Advance lets every layer take at most one transition, moves its clip time on and gathers
 * the events passed; receivers are called only once all layers have moved. values_ and layers_
 * match the controller's parameters and layers index by index, so Rewind rebuilds both when the
 * controller changes or the animator is enabled. The private methods index without range checks
 * and rely on SetController accepting only validated definitions.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/anim/animation_events.h"
#include "platform/anim/animator_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Clip times closer than this count as equal, so an event at the very end
// of a clip fires on the frame that reaches it.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

// Compares the "Layer.State" form in pieces, without building a joined string. For layer "Base"
// and state "Run", n needs 4 + 1 + 3 = 8 characters and a dot at index 4.
bool AnimatorStateInfo::IsName(std::string_view n) const {
    if (n == name) return true;
    return n.size() == layerName.size() + 1 + name.size() &&
           n.substr(0, layerName.size()) == layerName && n[layerName.size()] == '.' &&
           n.substr(layerName.size() + 1) == name;
}

Animator::~Animator() {
    AnimatorSystem::Remove(*this);
}

bool Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Later code depends on this check: default states and transition targets resolve to a real
    // index, and the clip lengths it divides by are above 0. A refusal leaves the current
    // controller and its progress untouched; null is accepted and empties both arrays.
    if (controller) {
        std::string problem = controller->Validate();
        if (!problem.empty()) {
            Log::Errorf("animator controller '{}' refused: {}", controller->name, problem);
            return false;
        }
    }
    controller_ = std::move(controller);
    Rewind();
    return true;
}

void Animator::OnEnable() {
    Rewind();
    AnimatorSystem::Add(*this);
}

void Animator::OnDisable() {
    AnimatorSystem::Remove(*this);
}

void Animator::Rewind() {
    values_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        values_.push_back({p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    for (size_t l = 0; l < controller_->layers.size(); ++l) {
        layers_.push_back({});
        Enter(l, StateIndex(l, controller_->layers[l].defaultState), 0.0f);
    }
}

int Animator::StateIndex(size_t layer, std::string_view name) const {
    const auto& states = controller_->layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into values_ and holds only until the next Rewind. A parameter of another type
// counts as missing. A name is logged once per animator, since Rewind does not clear reported_.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, bool quiet) {
    if (controller_) {
        const auto& ps = controller_->parameters;
        for (size_t i = 0; i < ps.size(); ++i) {
            if (ps[i].name != name) continue;
            if (ps[i].type == type) return &values_[i];
            break;
        }
    }
    if (!quiet && reported_.insert(std::string(name)).second)
        Log::Errorf("animator on '{}': no parameter '{}' of that type", gameObject()->name(), name);
    return nullptr;
}

const Animator::Value* Animator::Find(std::string_view name) const {
    if (!controller_) return nullptr;
    const auto& ps = controller_->parameters;
    for (size_t i = 0; i < ps.size(); ++i)
        if (ps[i].name == name) return &values_[i];
    return nullptr;
}

void Animator::SetFloat(std::string_view n, float v) {
    if (auto* x = Find(n, AnimatorParameterType::Float)) x->f = v;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (auto* x = Find(n, AnimatorParameterType::Int)) x->i = v;
}
void Animator::SetBool(std::string_view n, bool v) {
    if (auto* x = Find(n, AnimatorParameterType::Bool)) x->b = v;
}
// A trigger uses the bool slot and stays set until a transition that tests it is taken,
// ResetTrigger runs or the values are rewound.
void Animator::SetTrigger(std::string_view n) {
    if (auto* x = Find(n, AnimatorParameterType::Trigger)) x->b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (auto* x = Find(n, AnimatorParameterType::Trigger)) x->b = false;
}
float Animator::GetFloat(std::string_view n) const {
    const Value* v = Find(n);
    return v && v->type == AnimatorParameterType::Float ? v->f : 0.0f;
}
int Animator::GetInteger(std::string_view n) const {
    const Value* v = Find(n);
    return v && v->type == AnimatorParameterType::Int ? v->i : 0;
}
bool Animator::GetBool(std::string_view n) const {
    const Value* v = Find(n);
    return v &&
           (v->type == AnimatorParameterType::Bool || v->type == AnimatorParameterType::Trigger) &&
           v->b;
}
bool Animator::HasParameter(std::string_view n) const {
    return Find(n) != nullptr;
}

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

bool Animator::HasState(int layer, std::string_view state) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return false;
    return StateIndex(static_cast<size_t>(layer), state) >= 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!controller_) return;
    for (int l = 0; l < layerCount(); ++l) {
        if (layer >= 0 && l != layer) continue;
        int s = StateIndex(static_cast<size_t>(l), state);
        if (s < 0) continue;
        const auto& st = controller_->layers[static_cast<size_t>(l)].states[static_cast<size_t>(s)];
        Enter(static_cast<size_t>(l), s, static_cast<double>(normalizedTime) * st.length);
        return;
    }
    Log::Errorf("animator on '{}': no state '{}' to play", gameObject()->name(), state);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= layerCount()) return info;
    const auto& def = controller_->layers[static_cast<size_t>(layer)];
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    const auto& st = def.states[static_cast<size_t>(ls.state)];
    info.layerName = def.name;
    info.name = st.name;
    info.length = st.length;
    info.speed = st.speed;
    info.loop = st.loop;
    // Time is not wrapped for loops: 5 s into a looping 2 s clip gives 2.5.
    info.normalizedTime = static_cast<float>(ls.time / st.length);
    return info;
}

void Animator::Enter(size_t layer, int state, double time) {
    layers_[layer].state = state;
    layers_[layer].time = time;
    layers_[layer].fresh = true;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const Value* v = Find(c.parameter);
    if (!v) return false;
    float x = v->type == AnimatorParameterType::Int ? static_cast<float>(v->i) : v->f;
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return v->b;
        case AnimatorConditionMode::IfNot:
            return !v->b;
        case AnimatorConditionMode::Greater:
            return x > c.threshold;
        case AnimatorConditionMode::Less:
            return x < c.threshold;
        case AnimatorConditionMode::Equals:
            return x == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return x != c.threshold;
    }
    return false;
}

bool Animator::TryTransitions(size_t layer) {
    const auto& def = controller_->layers[layer];
    LayerState& ls = layers_[layer];
    const auto& current = def.states[static_cast<size_t>(ls.state)];
    // Transitions from any state come first, then those of the current state.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : def.transitions) {
            bool fromAny = t.from.empty();
            if (fromAny != (pass == 0)) continue;
            if (!fromAny && t.from != current.name) continue;
            // Without this, an any-state transition whose condition stays true would restart its
            // own target on every step.
            if (fromAny && t.to == current.name && !t.canTransitionToSelf) continue;
            // An exitTime of 0.75 on a 2 s clip opens the transition from 1.5 s; loop time keeps
            // growing, so it then stays open.
            if (t.hasExitTime &&
                ls.time + kTimeTolerance < static_cast<double>(t.exitTime) * current.length)
                continue;
            bool ok = std::all_of(t.conditions.begin(), t.conditions.end(),
                                  [&](const auto& c) { return Holds(c); });
            if (!ok) continue;
            // Triggers are cleared only when the whole transition is taken; a failed condition
            // leaves them set. Layers share the values, so a trigger used up here already reads
            // false for the layers stepped after this one.
            for (const auto& c : t.conditions) {
                const AnimatorParameter* p = controller_->FindParameter(c.parameter);
                if (p && p->type == AnimatorParameterType::Trigger)
                    Find(c.parameter, p->type, true)->b = false;
            }
            Enter(layer, StateIndex(layer, t.to), 0.0f);
            return true;
        }
    }
    return false;
}

void Animator::CollectEvents(size_t layer, double from, double to,
                             std::vector<AnimationEvent>& out) const {
    const auto& st = controller_->layers[layer].states[static_cast<size_t>(layers_[layer].state)];
    if (st.events.empty() || to < from) return;
    // Shifting both ends alike keeps successive ranges adjoining, so an event near a boundary
    // falls into just one of them. At clip time 0.999995 an event at 1.0 fires now, as to becomes
    // 1.000005, and the next range starts beyond it.
    from += kTimeTolerance;
    to += kTimeTolerance;
    if (!st.loop) {
        for (const auto& e : st.events)
            if (e.time > from && e.time <= to) out.push_back(e);
        return;
    }
    // Looping: each pass over the clip in (from, to] counts.
    double len = st.length;
    auto first = static_cast<int64_t>(std::floor(std::max(from, 0.0) / len));
    auto last = static_cast<int64_t>(std::floor(to / len));
    // With a 2 s clip, an event at 0.5 and a range from 1.9 to 4.6, k runs from 0 to 2 and the
    // event counts at 2.5 and 4.5. The limit of 1000 bounds the work when one step spans very many
    // passes.
    for (int64_t k = std::max(first - 1, int64_t{0}); k <= last && k - first < 1000; ++k) {
        double base = static_cast<double>(k) * len;
        for (const auto& e : st.events) {
            double at = base + e.time;
            if (at > from && at <= to) out.push_back(e);
        }
    }
}

void Animator::Advance(float dt) {
    if (!controller_) return;
    // Events are copied and dispatched after the loop because a receiver may call Play or
    // SetController, which rewrite layers_ or release the controller.
    std::vector<AnimationEvent> due;
    for (size_t l = 0; l < layers_.size(); ++l) {
        // Must run before st is looked up, as it may change the state, and before time moves, so
        // the newly entered clip is the one that advances.
        TryTransitions(l);
        LayerState& ls = layers_[l];
        const auto& st = controller_->layers[l].states[static_cast<size_t>(ls.state)];
        // A freshly entered state looks back 2e-5 s. CollectEvents adds 1e-5, so on entry at 0 the
        // range opens at -1e-5 and includes an event at exactly 0.
        double from = ls.fresh ? ls.time - 2 * kTimeTolerance : ls.time;
        ls.fresh = false;
        // A negative product counts as 0: the clip holds still instead of running backwards.
        ls.time += std::max(static_cast<double>(dt) * speed_ * st.speed, 0.0);
        CollectEvents(l, from, ls.time, due);
    }
    if (due.empty()) return;
    Ref<Animator> self(this);
    for (const auto& e : due) {
        // A receiver may destroy this animator or switch its object off, and the remaining events
        // are then dropped. self is tested first because gameObject() needs a living animator.
        if (!self || !gameObject()->activeInHierarchy()) return;
        if (AnimationEvents::Dispatch(*gameObject(), e) == 0 &&
            reported_.insert("event:" + e.functionName).second)
            Log::Errorf("animation event '{}' on '{}' has no receiver", e.functionName,
                        gameObject()->name());
    }
}

}  // namespace engine
