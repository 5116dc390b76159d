#pragma once
// The clock of a falling crate (an air drop or a chicken box): it waits
// hidden for 30 s, then shows and falls; it opens when the fall animation
// says it landed, or at the latest FALL_TIMEOUT after it began to fall, so
// a crate whose animation never reports still opens.

class CrateClock {
public:
    static constexpr float WAIT_TIME = 30.0f;
    // Well past the 1.5 s the fall animation takes.
    static constexpr float FALL_TIMEOUT = 5.0f;

    enum class Due { NOTHING, FALL, OPEN };

    // Waiting again, the full time ahead.
    void Wait() {
        _waitTime = WAIT_TIME;
        _fallTime = 0.0f;
        _falling = false;
    }
    // The fall began.
    void Fall() {
        _falling = true;
        _fallTime = 0.0f;
    }
    // One frame: FALL once the wait ran out, OPEN once the fall timed out.
    Due Advance(float dt);

    float WaitTime() const { return _waitTime; }
    bool Falling() const { return _falling; }

private:
    float _waitTime = WAIT_TIME;
    float _fallTime = 0.0f;
    bool _falling = false;
};
