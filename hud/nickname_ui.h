#pragma once
// The name label over a player: the nickname, with a shadow in the team's
// colour in the two-team mode.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text_effects.h"

namespace engine {
class Text;
}  // namespace engine

class NicknameUI : public engine::Behaviour {
public:
    // Set in the template; each may be absent.
    engine::Ref<engine::Text> _nickname;
    engine::Ref<engine::GameObject> _shadowObject;  // where the shadow effect sits

    void SetNickname(const std::string& nickname);
    // TEAM_TYPE: the shadow in blue or red; any other value switches it off.
    void SetTeamColor(int team);
    engine::Shadow* GetShadow() const { return _shadow.get(); }

private:
    engine::Ref<engine::Shadow> _shadow;
    bool _findShadow = false;
};
