/*
 * Turns the touches of a frame into handler calls. Process raycasts each touch and passes it to
 * Press, Move or Release, which find their targets by climbing from the graphic that was hit. What
 * a pointer pressed, drags and last hit is kept in pointers_ between frames, stamped with the
 * frame that last updated it. After the touches come the mouse hover, the removal of pointers with
 * an old stamp and the update of the selected object, in that order.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

GameObject* TopmostAt(const glm::vec2& p) {
    auto hits = RaycastUI(p);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

}  // namespace

EventSystem::EventSystem() {
    ui_detail::EnsureFrameHooks();
}

EventSystem::~EventSystem() {
    std::erase(ui_detail::EventSystems(), this);
}

EventSystem* EventSystem::current() {
    auto& all = ui_detail::EventSystems();
    return all.empty() ? nullptr : all.back();
}

void EventSystem::OnEnable() {
    auto& all = ui_detail::EventSystems();
    // Erasing first keeps the system listed once and moves it to the back, where current() looks.
    std::erase(all, this);
    all.push_back(this);
}

void EventSystem::OnDisable() {
    // The system enabled before this one becomes current again, if there is one.
    std::erase(ui_detail::EventSystems(), this);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    // Stored before the handlers run, so a handler that asks sees the new selection, and selecting
    // the same object again from a handler returns at once.
    selected_ = go;
    if (old) events::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may have selected something else; in that case this object must not be told it is
    // selected.
    if (go && selected_.get() == go)
        events::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerCurrentRaycast.get() != nullptr;
}

void EventSystem::Process() {
    int64_t frame = Time::frameCount();
    // A copy, so the loop does not depend on Input's list while handlers run.
    std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        Pointer& p = pointers_[t.fingerId];
        GameObject* hit = TopmostAt(t.position);
        p.frame = frame;
        p.data.pointerId = t.fingerId;
        p.data.position = t.position;
        p.data.delta = t.deltaPosition;
        p.data.pointerCurrentRaycast = hit;
        switch (t.phase) {
            case TouchPhase::Began:
                // A press still open for this finger is closed without a click, so its handlers
                // get their up and end-drag events before the new press overwrites the targets.
                if (p.pressed) Release(p, hit, false);
                Press(p, hit);
                break;
            case TouchPhase::Moved:
                Move(p);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                // Movement in the last frame can still reach the drag threshold, so it is handled
                // before the release and can turn a would-be click into a drag.
                if (t.deltaPosition != glm::vec2(0.0f)) Move(p);
                Release(p, hit, true);
                break;
            case TouchPhase::Canceled:
                Release(p, hit, false);
                break;
        }
    }
    // Must come before the loop below: it stamps the hovering mouse with this frame, which keeps
    // its entry.
    UpdateHover();
    // A pointer whose touch is gone without an end (input reset) lets go.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->second.frame == frame) {
            ++it;
            continue;
        }
        // Does nothing for a touch that ended normally, since that one is no longer pressed; its
        // entry just goes one frame later.
        Release(it->second, nullptr, false);
        it = pointers_.erase(it);
    }
    if (GameObject* sel = selected_.get())
        events::Execute<IUpdateSelectedHandler>(
            sel, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
}

void EventSystem::UpdateHover() {
    if (!Input::mousePresent() || Input::GetMouseButton(0)) return;
    auto& touches = Input::touches();
    bool mouseTouch = std::any_of(touches.begin(), touches.end(),
                                  [](const Touch& t) { return t.fingerId == kMousePointerId; });
    // In the frame the left button comes up it already reads as not held, but its touch is still
    // listed as ended and was handled by Process.
    if (mouseTouch) return;
    Pointer& p = pointers_[kMousePointerId];
    glm::vec2 at = Input::mousePosition();
    p.frame = Time::frameCount();
    p.data.pointerId = kMousePointerId;
    p.data.delta = at - p.data.position;
    p.data.position = at;
    p.data.pointerCurrentRaycast = TopmostAt(at);
}

void EventSystem::Press(Pointer& p, GameObject* hit) {
    PointerEventData& d = p.data;
    d.pressPosition = d.position;
    d.delta = glm::vec2(0.0f);
    d.dragging = false;
    d.useDragThreshold = true;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    p.pressed = true;

    GameObject* selectable = events::FindHandler<ISelectHandler>(hit);
    // A press where nothing handles selection gives null here and so clears the selection.
    if (selectable != selected_.get()) SetSelectedGameObject(selectable);

    GameObject* press = events::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles clicks but not pointer-down still has to be remembered, because
    // Release compares it with the object under the pointer.
    if (!press) press = events::FindHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;

    GameObject* drag = events::FindHandler<IDragHandler>(hit);
    d.pointerDrag = drag;
    // Sent after useDragThreshold was set back to true, so a handler's choice holds for this press
    // only.
    if (drag)
        events::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(Pointer& p) {
    if (!p.pressed) return;
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.get();
    if (drag && !d.dragging) {
        glm::vec2 moved = d.position - d.pressPosition;
        float limit = static_cast<float>(dragThreshold_);
        // Squared lengths avoid a root. With the default threshold of 10, a move of (6, 8) gives
        // 36 + 64 = 100, which reaches 100 and starts the drag.
        if (!d.useDragThreshold || glm::dot(moved, moved) >= limit * limit) {
            d.dragging = true;
            events::Execute<IBeginDragHandler>(drag,
                                               [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            GameObject* press = d.pointerPress.get();
            // When another object takes the drag, the pressed one gets its up event now and is
            // forgotten, so Release sends it no second one. If both are the same object, the up
            // event waits for Release.
            if (press && press != drag) {
                events::Execute<IPointerUpHandler>(press,
                                                   [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.pointerPress = nullptr;
            }
        }
    }
    // The target is read again because the handlers above may have changed things. The frame that
    // begins a drag also sends its first OnDrag.
    if (d.dragging)
        if (GameObject* target = d.pointerDrag.get())
            events::Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, GameObject* hit, bool mayClick) {
    if (!p.pressed) return;
    PointerEventData& d = p.data;
    p.pressed = false;
    GameObject* press = d.pointerPress.get();
    if (press)
        events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Both ends must lead to the same handler: pressing a label and releasing on the background of
    // the button around it is a click if the button is the target found from both.
    if (mayClick && press && !d.dragging && events::FindHandler<IPointerClickHandler>(hit) == press)
        events::Execute<IPointerClickHandler>(
            press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.get())
            events::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared last, because the handlers above receive this data and may read the targets and the
    // drag flag.
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
}

}  // namespace engine
