#pragma once
// The escape-ship cell of the display: in the matches that end by escaping
// it counts down to the next call of the evacuation ship and shows the
// reward for escaping (twice the local player's points). The play scene
// drives it every frame with the time left and shows or hides it.

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

struct EtcData;

class ShipCellUI : public engine::Behaviour {
public:
    enum class SHIPUI_STATUS : int32_t { IN = 0, OUT = 1 };

    // Set in the scene; each may be absent.
    engine::Ref<engine::Text> _reward;
    engine::Ref<engine::Image> _progress;
    engine::Ref<engine::Text> _current;

    // What the bar and the label show for `t` seconds until the call: past
    // the second value of "ship_delay" that value comes off; the bar is the
    // rest over (first value - second value), the label its whole seconds.
    struct Countdown {
        float fill = 0.0f;
        int64_t seconds = 0;
    };
    static Countdown CountdownFor(float t, const EtcData* shipDelay);

    // Seconds until the ship is called.
    void SetLeaveTime(float t);
    // A repeated status does nothing; OUT hides the cell (the caller shows
    // it before IN).
    void SetStatus(SHIPUI_STATUS status);
    SHIPUI_STATUS GetStatus() const { return _status; }

    void Update() override;

private:
    SHIPUI_STATUS _status = SHIPUI_STATUS::IN;
};
