#pragma once
// The two-team score panel: the red and the blue score as numbers and as
// bars toward 10000 points. The team mode asks it to redraw after every
// score change.
//
// So far: the scores; the time text, the own-team ranking and the emoticon
// toggle join later.

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

class TeamScoreUI : public engine::Behaviour {
public:
    // Set in the scene; each may be absent.
    engine::Ref<engine::Text> _blueTeamPoint;
    engine::Ref<engine::Text> _redTeamPoint;
    engine::Ref<engine::GameObject> _blueTeamPointProgress;
    engine::Ref<engine::GameObject> _redTeamPointProgress;

    // Both scores as whole numbers; each bar scaled horizontally to
    // score / 10000, kept within 0..1.
    void ResetScore();

    // The scene's panel, or null.
    static TeamScoreUI* Current();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::EngineLocal<engine::Ref<TeamScoreUI>> _instance;
};
