#pragma once
// A zombie's walk or idle animation from how far it actually went. Every
// client checks each zombie every 0.3 s: a copy that follows the stream
// walks while the stream moves it and idles when it stops, the same as the
// client that drives it.

#include <optional>

#include <glm/vec3.hpp>

#include "foundation/types/game_enums.h"

class DisplacementCheck {
public:
    // Seconds between two checks.
    static constexpr float CHECK_TIME = 0.3f;
    // Squared metres between two checks that count as moving.
    static constexpr float DEFAULT_MOVE_DISTANCE = 0.0001f;

    // MOVE above the threshold, IDLE below it; exactly at it the status stays.
    static std::optional<UNIT_STATUS> StatusFor(float squaredDisplacement);

    // One frame. The timer always runs; a live zombie that is not attacking
    // is checked once it passed CHECK_TIME, and `lastPos` then becomes `pos`.
    // The status the check calls for, if any.
    std::optional<UNIT_STATUS> Step(float dt, bool alive, UNIT_STATUS status, glm::vec3& lastPos,
                                    const glm::vec3& pos);
    // The next check comes a full CHECK_TIME from now (an attack starts).
    void Restart() { _aniTimer = 0.0f; }
    float Timer() const { return _aniTimer; }

private:
    float _aniTimer = 0.0f;
};
