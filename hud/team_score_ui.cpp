/*
 * Draws each team's score as a number and a horizontally scaled bar, reading both from TeamManager
 * on every redraw and keeping no copy. Awake registers the panel for Current and draws it once.
 */
#include "hud/team_score_ui.h"

#include <algorithm>
#include <string>

#include "match/team_manager.h"
#include "platform/core/transform.h"

namespace {

void Draw(TEAM_TYPE team, engine::Text* text, engine::GameObject* bar) {
    int score = TeamManager::GetTeamScore(team);
    if (text) text->SetText(std::to_string(score));
    if (bar) {
        // The cast keeps the division fractional: 2500 of 10000 gives 0.25.
        float rate = std::clamp(static_cast<float>(score) / TeamManager::MAX_SCORE, 0.0f, 1.0f);
        bar->transform()->SetLocalScale({rate, 1.0f, 1.0f});
    }
}

}  // namespace

void TeamScoreUI::Awake() {
    _instance = this;
    ResetScore();
}

void TeamScoreUI::OnDestroy() {
    // A newer panel that has already registered itself stays registered.
    if (_instance == this) _instance = nullptr;
}

TeamScoreUI* TeamScoreUI::Current() {
    return _instance.value().get();
}

void TeamScoreUI::ResetScore() {
    Draw(TEAM_TYPE::RED_TEAM, _redTeamPoint.get(), _redTeamPointProgress.get());
    Draw(TEAM_TYPE::BLUE_TEAM, _blueTeamPoint.get(), _blueTeamPointProgress.get());
}
