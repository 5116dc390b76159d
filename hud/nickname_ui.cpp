/*
 * Writes the nickname and tints one shadow effect, which is searched for on first use and then
 * kept.
 */
#include "hud/nickname_ui.h"

#include "match/team_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "platform/ui/text_effects.h"

void NicknameUI::SetNickname(const std::string& nickname) {
    if (engine::Text* text = _nickname.get()) text->SetText(nickname);
}

void NicknameUI::SetTeamColor(int team) {
    engine::GameObject* holder = _shadowObject.get();
    if (!holder) return;
    if (!_findShadow) {
        // The last shadow effect that is not an outline.
        for (engine::Shadow* s : holder->GetComponentsInChildren<engine::Shadow>(true))
            if (!dynamic_cast<engine::Outline*>(s)) _shadow = s;
        // Set even when nothing was found, so the children are searched once only; a shadow added
        // later is not picked up.
        _findShadow = true;
    }
    engine::Shadow* shadow = _shadow.get();
    if (!shadow) return;
    const bool side = team == static_cast<int>(TEAM_TYPE::BLUE_TEAM) ||
                      team == static_cast<int>(TEAM_TYPE::RED_TEAM);
    // Other team values only disable the effect and leave its colour alone.
    shadow->SetEnabled(side);
    if (side) shadow->SetEffectColor(TeamManager::GetTeamColor(team));
}
