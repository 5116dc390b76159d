/*
 * Keeps a process-wide table from method name to typed invokers and runs the matching ones on an
 * object's components. Add fills it and Dispatch reads it, with no locking.
 */
#include "platform/anim/animation_events.h"

#include <map>
#include <vector>

#include "platform/core/game_object.h"

namespace engine {
namespace {

struct Entry {
    // Returns false when the component is not of the registered type; Dispatch counts only true
    // results.
    std::type_index type;
    std::function<bool(Component&, const AnimationEvent&)> invoke;
};

std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
    static std::map<std::string, std::vector<Entry>, std::less<>> table;
    return table;
}

}  // namespace

void AnimationEvents::Add(const std::string& method, std::type_index type, Invoker invoker) {
    auto& entries = Table()[method];
    for (auto& e : entries) {
        if (e.type == type) {
            e.invoke = std::move(invoker);
            return;
        }
    }
    entries.push_back({type, std::move(invoker)});
}

void AnimationEvents::Clear() {
    Table().clear();
}

int AnimationEvents::Dispatch(GameObject& target, const AnimationEvent& event) {
    auto it = Table().find(event.functionName);
    if (it == Table().end()) return 0;
    // A method may add or remove components: walk a snapshot by handle.
    std::vector<Ref<Component>> components;
    for (auto& c : target.components()) components.emplace_back(c.get());
    // Copied because a called method may register or clear entries, which would invalidate the
    // vector being walked.
    auto entries = it->second;
    int ran = 0;
    for (auto& ref : components) {
        for (auto& e : entries) {
            // Fetched again for each entry, since an earlier one may have destroyed the component.
            Component* c = ref.get();
            if (c && e.invoke(*c, event)) ++ran;
        }
    }
    return ran;
}

}  // namespace engine
