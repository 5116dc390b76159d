#pragma once
// The interface's place in the frame (internal to platform/ui).
//
// Input phase: input is polled, canvases are placed and laid out, then the
// event system delivers pointer events and typed text.
// Render phase: canvases are placed and laid out again, so what Update and
// LateUpdate changed is in place before end-of-frame work and drawing.
//
// The hooks are added to the running engine the first time any part of the
// interface or the input is used, and go with that engine, as do the lists
// below: every engine has its own interface.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

class Canvas;
class EventSystem;
class GameObject;

namespace ui_detail {

// Makes sure the current engine runs the interface's frame hooks.
void EnsureFrameHooks();

// Live canvases and event systems, in creation order.
std::vector<Canvas*>& Canvases();
std::vector<EventSystem*>& EventSystems();

// Places root canvases on the screen, then lays out every active canvas.
// Unless forced, it does nothing when nothing the layout reads changed
// since the last pass: the active root canvases, the screen, the versions
// of the transforms under them (and above them), and whatever else was
// reported with MarkLayoutDirty. A pass that changed something itself is
// followed by one more, so a layout that settles over passes still does.
void UpdateCanvases(bool force = false);
// A layout input that is not a transform changed: a rectangle's size,
// anchors or pivot, a layout setting, a layout part made, ended, switched
// on or off, a drag on a scroll list beginning or ending.
void MarkLayoutDirty();

// Live components of one kind, so the frame passes find them without
// searching every object's components. Each kind adds itself when made and
// leaves when destroyed.
template <typename T>
struct LiveOf {
    std::vector<T*> all;
};
template <typename T>
std::vector<T*>& Live() {
    return Engine::Current().State<LiveOf<T>>().all;
}
template <typename T>
void AddLive(T* c) {
    Live<T>().push_back(c);
    MarkLayoutDirty();
}
template <typename T>
void RemoveLive(T* c) {
    std::erase(Live<T>(), c);
    MarkLayoutDirty();
}
// The first live component of the kind on the object that passes the test.
// For kinds that are few (layout parts), cheaper than searching the object.
template <typename T, typename Pred>
T* LiveOn(const GameObject& go, Pred&& pred) {
    for (T* c : Live<T>())
        if (c->gameObject() == &go && pred(*c)) return c;
    return nullptr;
}

}  // namespace ui_detail
}  // namespace engine
