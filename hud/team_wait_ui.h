#pragma once
// The waiting panel at the start of a two-team match: the blue and the red
// list as the deal at 60 s would make them, and the member count of each.
//
// So far: the lists (TeamSort); the texts, the start and exit buttons and
// the per-frame clock join later.

#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

class TeamWaitUI : public engine::Behaviour {
public:
    static const glm::vec4 MY_COLOR;
    static const glm::vec4 OTHERS_COLOR;

    // Set in the scene; each may be absent.
    engine::Ref<engine::Text> _redTeamCount;
    engine::Ref<engine::Text> _blueTeamCount;
    std::vector<engine::Ref<engine::Text>> _redTeam;
    std::vector<engine::Ref<engine::Text>> _blueTeam;

    // Rebuilds both lists from the team order, and sets every member's name
    // label and shadow for its team.
    void TeamSort();

    // The scene's panel, or null.
    static TeamWaitUI* Current();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::EngineLocal<engine::Ref<TeamWaitUI>> _instance;
};
