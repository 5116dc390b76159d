/*
 * Watches the room clock and raises a notice when the seconds left reach a note. Update feeds
 * whole seconds to ClockNotes::Step and turns each note it returns into either a single notice or
 * the start of the CountDown sequence.
 */
#include "hud/team_time_ui.h"

#include <cmath>

#include "foundation/strings/string_manager.h"
#include "hud/notification_ui.h"
#include "match/network_manager.h"
#include "platform/core/game_object.h"

std::vector<int> ClockNotes::Step(int secondsLeft) {
    std::vector<int> reached;
    for (size_t i = 0; i < _notes.size(); ++i) {
        if (_fired[i]) continue;
        const int note = _notes[i];
        // Going from 61 to 58 fires 60 although 60 itself was never seen. The first call has no
        // previous value, so a start at 45 does not announce 60 late.
        const bool crossed = _started ? _last > note && secondsLeft <= note : secondsLeft == note;
        if (!crossed) continue;
        _fired[i] = true;
        reached.push_back(note);
    }
    _started = true;
    _last = secondsLeft;
    return reached;
}

void TeamTimeUI::Start() {
    _countDown = false;
    if (NotificationUI* notice = _timeUI.get()) notice->gameObject()->SetActive(false);
}

void TeamTimeUI::Update() {
    const float left = MATCH_END - NetworkManager::GetRoomTime();
    // Truncated, so 60.9 seconds left already counts as 60.
    const int seconds = static_cast<int>(std::trunc(left));
    for (int note : _notes.Step(seconds)) {
        if (note == COUNTDOWN_FROM) {
            if (!_countDown) {
                _countDown = true;
                StartSequence(CountDown(COUNTDOWN_FROM));
            }
        } else {
            // Shows the real seconds left, not the note: a jump from 61 to 57 announces 57.
            InitTimeNotification(3.0f, seconds);
        }
    }
}

void TeamTimeUI::InitTimeNotification(float timer, int count) {
    NotificationUI* notice = _timeUI.get();
    if (!notice) return;
    notice->gameObject()->SetActive(true);
    notice->Initialize(NOTI_TYPE::TIME, timer, count, StringManager::GetString("time_remain"),
                       nullptr);
}

engine::Sequence TeamTimeUI::CountDown(int time) {
    for (int t = time; t >= 0; --t) {
        InitTimeNotification(0.9f, t);
        if (t == 0) break;
        co_await engine::WaitSeconds(1.0f);
    }
}
