/*
 * Checks a controller definition before an Animator plays it, and looks up its parameters by name.
 * Validate walks the parameters first, then each layer's states, default state and transitions,
 * and returns a message for the first problem it meets. Collecting the state names before the
 * transitions lets a transition refer to a state listed anywhere in its layer.
 */
#include "platform/anim/animator_controller.h"

#include <set>

#include <fmt/format.h>

namespace engine {
namespace {

bool NeedsFlag(AnimatorConditionMode m) {
    return m == AnimatorConditionMode::If || m == AnimatorConditionMode::IfNot;
}

}  // namespace

const AnimatorParameter* AnimatorController::FindParameter(const std::string& n) const {
    for (const auto& p : parameters)
        if (p.name == n) return &p;
    return nullptr;
}

std::string AnimatorController::Validate() const {
    // Lookups by name stop at the first match, so a second parameter of the same name could never
    // be reached.
    std::set<std::string> names;
    for (const auto& p : parameters) {
        if (p.name.empty()) return "a parameter has no name";
        if (!names.insert(p.name).second)
            return fmt::format("parameter '{}' is defined twice", p.name);
    }
    if (layers.empty()) return "the controller has no layer";
    for (const auto& layer : layers) {
        // The set is made anew for each layer, so two layers may use the same state name.
        std::set<std::string> states;
        for (const auto& s : layer.states) {
            if (!states.insert(s.name).second)
                return fmt::format("layer '{}': state '{}' is defined twice", layer.name, s.name);
            // Written as a negated comparison so that a length that is not a number is refused
            // along with 0 and negative ones. Animator divides by this length.
            if (!(s.length > 0.0f))
                return fmt::format("layer '{}': state '{}' needs a clip length above 0", layer.name,
                                   s.name);
            for (const auto& e : s.events)
                if (e.functionName.empty() || e.time < 0.0f || e.time > s.length)
                    return fmt::format(
                        "layer '{}': state '{}' has an event without a method or outside its clip",
                        layer.name, s.name);
        }
        // This also refuses a layer without states, as no default can then be found.
        if (!states.count(layer.defaultState))
            return fmt::format("layer '{}': default state '{}' does not exist", layer.name,
                               layer.defaultState);
        for (const auto& t : layer.transitions) {
            if (!t.from.empty() && !states.count(t.from))
                return fmt::format("layer '{}': transition from unknown state '{}'", layer.name,
                                   t.from);
            if (!states.count(t.to))
                return fmt::format("layer '{}': transition to unknown state '{}'", layer.name,
                                   t.to);
            // An empty condition list counts as fulfilled, so such a transition would be taken as
            // soon as its source is current.
            if (t.conditions.empty() && !t.hasExitTime)
                return fmt::format(
                    "layer '{}': transition {} -> {} has neither a condition nor an exit time",
                    layer.name, t.from.empty() ? "any" : t.from, t.to);
            for (const auto& c : t.conditions) {
                const AnimatorParameter* p = FindParameter(c.parameter);
                if (!p)
                    return fmt::format("layer '{}': condition on unknown parameter '{}'",
                                       layer.name, c.parameter);
                bool flag = p->type == AnimatorParameterType::Bool ||
                            p->type == AnimatorParameterType::Trigger;
                // Both sides must agree: Greater on a Bool gives true against false and is
                // refused, as is If on a Float.
                if (flag != NeedsFlag(c.mode))
                    return fmt::format("layer '{}': condition on '{}' does not suit its type",
                                       layer.name, c.parameter);
            }
        }
    }
    return {};
}

}  // namespace engine
