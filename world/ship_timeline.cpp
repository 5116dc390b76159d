/*
 * Runs one ship call as a countdown: `_time` holds the seconds left in the current mode, and
 * SetMode refills it. Advance moves the modes on by time, while Board cuts the wait short.
 */
#include "world/ship_timeline.h"

void ShipTimeline::SetMode(MODE m) {
    _mode = m;
    switch (m) {
        case MODE::NONE:
            _boarder.reset();
            _leftEmpty = false;
            _time = ARRIVE_TIME;
            break;
        case MODE::ARRIVE:
            _time = ARRIVE_TIME;
            break;
        case MODE::WAIT:
            _time = WAIT_TIME;
            _count = 0;
            _boarder.reset();
            _leftEmpty = false;
            break;
        case MODE::LEAVE:
            _time = LEAVE_TIME;
            break;
    }
}

ShipTimeline::Events ShipTimeline::Advance(float dt) {
    Events e;
    switch (_mode) {
        case MODE::NONE:
            break;
        case MODE::ARRIVE:
            _time -= dt;
            if (_time <= 0.0f) {
                SetMode(MODE::WAIT);
                e.entered = MODE::WAIT;
            }
            break;
        case MODE::WAIT:
            _time -= dt;
            if (_time <= 0.0f) {
                // Set before entering LEAVE, which keeps it; only NONE and WAIT clear it, so a
                // late claim can still be taken.
                _leftEmpty = true;
                e.leftEmpty = true;
                SetMode(MODE::LEAVE);
                e.entered = MODE::LEAVE;
            }
            break;
        case MODE::LEAVE:
            _time -= dt;
            // Checked before NONE clears the boarder, so one long frame from 16 s to below 0 still
            // reports the end.
            if (_time < END_TIME && _boarder) e.endBoarder = true;
            if (_time <= 0.0f) {
                SetMode(MODE::NONE);
                e.entered = MODE::NONE;
            }
            break;
    }
    return e;
}

bool ShipTimeline::Boardable() const {
    if (_boarder) return false;
    if (_mode == MODE::WAIT) return true;
    // Boarding stops at END_TIME, so a late boarder is aboard before the match-ending moment.
    return _mode == MODE::LEAVE && _leftEmpty && _time > END_TIME;
}

bool ShipTimeline::Board(int actor) {
    if (!Boardable()) return false;
    _boarder = actor;
    ++_count;
    // A late boarding is already in LEAVE and must not restart its 20 s.
    if (_mode == MODE::WAIT && _count >= MAX_COUNT) SetMode(MODE::LEAVE);
    return true;
}

bool ShipTimeline::CanClaim(float squaredDistance, bool alive, bool active, bool zombieForm) {
    return squaredDistance < ARRIVE_DIST && alive && active && !zombieForm;
}

float ShipTimeline::GetMoveArrive() const {
    // Runs from 0 to 1: with 22.5 of 30 s left it gives 0.25.
    return _mode == MODE::ARRIVE ? (ARRIVE_TIME - _time) / ARRIVE_TIME : 0.0f;
}

float ShipTimeline::GetMoveLeave() const {
    return _mode == MODE::LEAVE ? (LEAVE_TIME - _time) / LEAVE_TIME : 0.0f;
}
