/*
 * Rebuilds the red and blue name lists from the roster's sorted order. TeamSort blanks all rows,
 * asks TeamManager for the team dealt to each position, writes the names through Fill, and hands
 * the team numbers to each character's label and shadow. Awake and OnDestroy maintain the instance
 * that Current returns.
 */
#include "hud/team_wait_ui.h"

#include <algorithm>
#include <string>

#include "match/match_character.h"
#include "match/match_roster.h"
#include "match/team_manager.h"
#include "platform/core/game_object.h"

const glm::vec4 TeamWaitUI::MY_COLOR{0.996f, 0.9058f, 0.0f, 1.0f};
const glm::vec4 TeamWaitUI::OTHERS_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

namespace {

// Writes the name into the next free row; false when the list is full.
bool Fill(std::vector<engine::Ref<engine::Text>>& rows, size_t& used, const std::string& name,
          const glm::vec4& color) {
    if (used >= rows.size()) return false;
    // An unset row still uses up its place and is counted.
    if (engine::Text* row = rows[used].get()) {
        row->SetText(name);
        row->SetColor(color);
    }
    ++used;
    return true;
}

}  // namespace

void TeamWaitUI::Awake() {
    _instance = this;
}

void TeamWaitUI::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

TeamWaitUI* TeamWaitUI::Current() {
    return _instance.value().get();
}

void TeamWaitUI::TeamSort() {
    // Blanked first, because a shorter list would otherwise leave old names in its last rows.
    for (auto* rows : {&_redTeam, &_blueTeam})
        for (auto& row : *rows)
            if (engine::Text* t = row.get()) t->SetText("");
    MatchRoster* roster = MatchRoster::Get();
    std::vector<MatchCharacter*> order =
        roster ? roster->SortPlayer() : std::vector<MatchCharacter*>{};
    MatchCharacter* local = MatchRoster::LocalPlayer();
    int myTeam = 0;
    // The test on local matters because the order may hold null entries, which a null local would
    // match. If the player is not found, myTeam stays 0.
    if (auto it = std::find(order.begin(), order.end(), local); local && it != order.end())
        myTeam = TeamManager::GetDealtTeam(static_cast<size_t>(it - order.begin()));
    size_t red = 0;
    size_t blue = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        MatchCharacter* c = order[i];
        if (!c || c->IsDestroy()) continue;
        // The deal goes by position in the full order, so skipped entries still count: with the
        // second of three destroyed, the third is dealt as index 2, not 1.
        int team = TeamManager::GetDealtTeam(i);
        const glm::vec4& color = c == local ? MY_COLOR : OTHERS_COLOR;
        if (TeamManager::GetTeam(team) == TEAM_TYPE::RED_TEAM)
            Fill(_redTeam, red, c->GetNickname(), color);
        else
            Fill(_blueTeam, blue, c->GetNickname(), color);
        c->InitNicknameUI(team, myTeam);
        c->InitShadow(team);
    }
    if (engine::Text* t = _redTeamCount.get()) t->SetText(std::to_string(red));
    if (engine::Text* t = _blueTeamCount.get()) t->SetText(std::to_string(blue));
}
