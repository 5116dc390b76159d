#pragma once
// The start-position prompt: when the local player enters a match (or
// comes back after a revive) outside the two-team mode it shows for ten
// seconds where he stands and offers a paid move to another start
// position. "ok" starts him where he stands, "cancel" asks for the move;
// when the time runs out the prompt answers "ok" by itself. The display's
// panels stay hidden while it is open.

#include <string>

#include "foundation/popups/popup_callback.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

class StartPositionUI : public engine::Behaviour {
public:
    static constexpr float PROMPT_TIME = 10.0f;

    // Set in the scene; each may be absent.
    engine::Ref<engine::Text> _timer;
    engine::Ref<engine::Text> _coin;
    engine::Ref<engine::Text> _mycoin;

    // The countdown sentence for `seconds` left: "repos_timer" with the
    // seconds, one decimal, in red.
    static std::string TimerText(float seconds);

    // Opens for ten seconds: the price of the next move, the coins held.
    void Initialize(int id, PopupCallback callback);
    // The two buttons (the timeout answers "ok").
    void OnClickOK();
    void OnClickCancel();

    float TimeLeft() const { return _timerValue; }

    void Start() override;
    void Update() override;

private:
    void HidePanels();
    // Hides the prompt and clears the input axes before answering, so an
    // answer that opens the prompt again leaves it open.
    void Answer(const char* button);

    PopupCallback _callback;
    float _timerValue = 0.0f;
    int _id = 0;
    engine::Ref<engine::GameObject> _ingameUI;
    engine::Ref<engine::GameObject> _shotUI;
    engine::Ref<engine::GameObject> _targetedUI;
    engine::Ref<engine::GameObject> _minimapUI;
    engine::Ref<engine::GameObject> _rankUI;
};
