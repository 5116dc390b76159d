#pragma once
// Delivering an event to the components of an object that handle it
// (internal to platform/ui and widgets built on it).

#include <vector>

#include "platform/core/game_object.h"

namespace engine::events {

template <typename Handler>
bool CanHandle(Handler* h) {
    auto* b = dynamic_cast<Behaviour*>(h);
    if (b) return b->isActiveAndEnabled();
    auto* c = dynamic_cast<Component*>(h);
    return c && c->gameObject()->activeInHierarchy();
}

template <typename Handler>
bool HasHandler(const GameObject& go) {
    for (Handler* h : go.GetComponents<Handler>())
        if (CanHandle(h)) return true;
    return false;
}

// The object itself or its nearest ancestor with a live handler, or null.
template <typename Handler>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
        if (HasHandler<Handler>(*t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls every live handler on the object (a handler may switch off the
// object or the others; each is checked just before its call). True when
// any handler was called.
template <typename Handler, typename Call>
bool Execute(GameObject* target, Call&& call) {
    if (!target) return false;
    std::vector<Handler*> handlers = target->GetComponents<Handler>();
    bool any = false;
    for (Handler* h : handlers) {
        if (!CanHandle(h)) continue;
        call(*h);
        any = true;
    }
    return any;
}

// Execute on the nearest object from start upwards that handles the event;
// returns that object, or null.
template <typename Handler, typename Call>
GameObject* ExecuteHierarchy(GameObject* start, Call&& call) {
    GameObject* target = FindHandler<Handler>(start);
    if (target) Execute<Handler>(target, call);
    return target;
}

}  // namespace engine::events
