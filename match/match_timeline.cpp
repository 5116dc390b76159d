/*
 * Decides from running clocks what is due this frame. The comparisons are strict, so a clock
 * exactly at its limit is not due yet. The ship functions change nothing, while the treasure clock
 * and the timers go back to 0 when they report true, so the caller has to act on that result at
 * once.
 */
#include "match/match_timeline.h"

#include "foundation/data/records/etc_data.h"
#include "match/spawn_rules.h"

ShipSchedule::Panel ShipSchedule::PanelStep(float roomTime, bool leaveType, bool shipReady,
                                            bool panelShown, const EtcData* shipDelay) {
    if (shipDelay && leaveType && shipReady) {
        if (!panelShown && roomTime > shipDelay->_val2) return Panel::SHOW_IN;
        if (panelShown && roomTime < shipDelay->_val2) return Panel::OUT;
        return Panel::KEEP;
    }
    return panelShown ? Panel::OUT : Panel::KEEP;
}

bool ShipSchedule::CallDue(float roomTime, bool leaveType, const EtcData* shipDelay) {
    return shipDelay && leaveType && roomTime > shipDelay->_val1;
}

float ShipSchedule::LeaveTime(float roomTime, const EtcData* shipDelay) {
    // With a first value of 60 and a clock at 45 this gives 15; past the value it turns negative.
    return (shipDelay ? shipDelay->_val1 : 0.0f) - roomTime;
}

bool TreasureClock::Step(float& treasureTime, float dt, bool treasureAlive, bool paused,
                         const EtcData* treasureZombieTime) {
    if (treasureAlive) return false;
    if (!paused) treasureTime += dt;
    // A pause stops the counting, not this test: a time already above the limit still fires.
    if (!treasureZombieTime || treasureTime <= treasureZombieTime->_val1) return false;
    treasureTime = 0.0f;
    return true;
}

bool SpawnTimers::ZombieDue(float dt, size_t zombies) {
    _currentZombieTime += dt;
    if (_currentZombieTime <= SpawnRules::ZombieInterval(zombies)) return false;
    _currentZombieTime = 0.0f;
    return true;
}

bool SpawnTimers::DropBoxDue(float dt, bool waiting, bool airDropPresent) {
    if (waiting) return false;
    _currentDropboxTime += dt;
    if (_currentDropboxTime <= DROPBOX_TIME || airDropPresent) return false;
    _currentDropboxTime = 0.0f;
    return true;
}

bool SpawnTimers::ChickenBoxDue(float dt, bool teamStarted, bool chickenBoxPresent,
                                bool chickenAround) {
    // Unlike the air drop, anything in the way freezes this clock: stopped at 4 s, it still needs
    // over 6 s more.
    if (!teamStarted || chickenBoxPresent || chickenAround) return false;
    _currentChckenBoxTime += dt;
    if (_currentChckenBoxTime <= CHICKENBOX_TIME) return false;
    _currentChckenBoxTime = 0.0f;
    return true;
}
