#pragma once
// The two-team match clock's notes: "time_remain" at 60 and 30 seconds
// left and the countdown of the last ten seconds. The clock is the room
// clock (560 s a match); a resend from the master can make it jump, so a
// note fires in the frame the seconds left first reach or pass it, once.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

class NotificationUI;

// Which notes a clock counting down crossed since the previous frame.
class ClockNotes {
public:
    explicit ClockNotes(std::vector<int> notes) : _notes(std::move(notes)) {
        _fired.assign(_notes.size(), false);
    }
    // The seconds left this frame; the notes reached since the previous
    // call (on the first call only a note equal to `secondsLeft`).
    std::vector<int> Step(int secondsLeft);

private:
    std::vector<int> _notes;
    std::vector<bool> _fired;
    bool _started = false;
    int _last = 0;
};

class TeamTimeUI : public engine::Behaviour {
public:
    static constexpr float MATCH_END = 560.0f;
    static constexpr int COUNTDOWN_FROM = 10;

    // The time notice; set in the scene.
    engine::Ref<NotificationUI> _timeUI;

    void InitTimeNotification(float timer, int count);
    engine::Sequence CountDown(int time);
    bool IsCountingDown() const { return _countDown; }

    void Start() override;
    void Update() override;

private:
    ClockNotes _notes{{60, 30, COUNTDOWN_FROM}};
    bool _countDown = false;
};
