#pragma once
// Turns touches (and the mouse, which is one of them) into pointer events on
// the interface, once per frame in the input phase.
//
// A press goes to the topmost graphic under the pointer (ui_raycast.h) and
// from there to the nearest object that handles it. The press becomes a
// click when the pointer comes up over the same object without a drag. A
// drag begins once the pointer has moved `pixelDragThreshold` pixels or more
// from where it went down (or at the first movement, for handlers that switch
// the threshold off); from then on the press is no longer a click. A
// cancelled touch ends its press and drag without a click.
//
// One event system is current: the one enabled last. Scenes make one; with
// none, the interface gets no pointer events.

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_raycast.h"

namespace engine {

struct Touch;

class EventSystem final : public Behaviour {
public:
    EventSystem();
    ~EventSystem() override;

    static EventSystem* current();

    int pixelDragThreshold() const { return dragThreshold_; }
    // Negative values count as 0.
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Tells the old and the new selected object (deselect, select).
    void SetSelectedGameObject(GameObject* go);

    // Whether the pointer (a finger id, or kMousePointerId) was over an
    // interface graphic at this frame's event pass. A touch in its last frame
    // (ended) still counts; a pointer the system does not know is not over
    // anything.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;

    std::vector<UIRaycastHit> RaycastAll(const glm::vec2& screenPoint) const {
        return RaycastUI(screenPoint);
    }

    void OnEnable() override;
    void OnDisable() override;

    // This frame's pointer events and the selected object's update (run by
    // the frame hook).
    void Process();

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        int64_t frame = 0;
    };

    void Press(Pointer& p, GameObject* hit);
    void Move(Pointer& p);
    void Release(Pointer& p, GameObject* hit, bool mayClick);
    void UpdateHover();

    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
    int dragThreshold_ = 10;
};

}  // namespace engine
