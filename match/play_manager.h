#pragma once
// What the lobby chose for the next match. So far only the mode; the match
// counters, the play type and the rejoin snapshot join it with the match
// subsystem.
//
// One holder object "PlayManager" kept across scenes. Initialize also answers
// the design data's question for the current mode.

#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class PlayManager : public engine::Behaviour {
public:
    // Finds an existing instance or creates the holder; later calls do nothing.
    static void Initialize();

    // Stores the mode and logs its name ("TEAM_POINT"). Needs Initialize.
    static void SetMode(PLAY_MODE mode);
    // The chosen mode; DEFAULT when there is no instance.
    static PLAY_MODE GetMode();
    // The chosen play type, human or zombie; HUMAN when there is no instance.
    static PLAY_TYPE GetPlayType();

private:
    static void ResetStatics();
    static engine::Ref<PlayManager> _instance;

    PLAY_MODE _currentMode = PLAY_MODE::DEFAULT;
    PLAY_TYPE _currentType = PLAY_TYPE::HUMAN;
};
