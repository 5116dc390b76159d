/*
 * Draws the mission kept by MatchMission::Current() and stores nothing of it but two counters.
 * Each changing operation passes through to MatchMission and ends in Redraw, as does the per-frame
 * Update. Redraw compares taken() and changes() with the values last shown and rebuilds only the
 * part whose counter moved: Describe for the task and reward, ShowProgress for the number, bar and
 * done state.
 */
#include "hud/mission_cell_ui.h"

#include <cmath>
#include <string>

#include "foundation/strings/placeholders.h"
#include "foundation/strings/string_manager.h"
#include "hud/bar_math.h"
#include "match/match_character.h"
#include "platform/core/time.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

// Looked up on each call instead of being kept, so the cell follows whichever mission object is
// current.
MatchMission& Mission() {
    return MatchMission::Current();
}

}  // namespace

void MissionCellUI::Start() {
    if (engine::Text* info = _info.get()) info->SetFont(StringManager::GetFont());
    Redraw();
}

void MissionCellUI::Initialize() {
    Mission().Initialize();
    Redraw();
}

void MissionCellUI::SetValue(float value) {
    Mission().SetValue(value);
    Redraw();
}

void MissionCellUI::SetStatus(MISSION_STATUS status) {
    Mission().SetStatus(status);
    Redraw();
}

void MissionCellUI::ResetMissionData(const MissionData* data, float value) {
    Mission().ResetMissionData(data, value);
    Redraw();
}

const MissionData* MissionCellUI::GetMission() const {
    return Mission().GetMission();
}

float MissionCellUI::GetValue() const {
    return Mission().GetValue();
}

MissionCellUI::MISSION_STATUS MissionCellUI::GetStatus() const {
    return Mission().GetStatus();
}

bool MissionCellUI::IsFinished() const {
    return Mission().IsFinished();
}

void MissionCellUI::Update() {
    // The clock steps before the redraw, so a change it causes is shown in the same frame.
    Mission().Update(engine::Time::deltaTime());
    Redraw();
}

void MissionCellUI::Redraw() {
    const MatchMission& m = Mission();
    if (m.taken() != _shownTaken) {
        _shownTaken = m.taken();
        Describe();
    }
    if (m.changes() != _shownChanges) {
        _shownChanges = m.changes();
        ShowProgress();
    }
}

void MissionCellUI::Describe() {
    // GetLastMission still answers after completion, when GetMission is null, so the text can be
    // drawn then too.
    const MissionData* data = Mission().GetLastMission();
    if (!data) return;
    std::string text = StringManager::GetString("mission_" + data->_name);
    ReplacePlaceholder(text, "[a]", std::to_string(data->_value));
    // "[b]" takes the weapon type first; the target's nickname is used only for a mission without
    // a weapon.
    if (data->_weapon != WEAPON_DETAIL::NONE) {
        ReplacePlaceholder(text, "[b]", StringManager::GetWeaponTypeString(data->_weapon));
    } else if (MatchCharacter* target = Mission().GetTarget()) {
        ReplacePlaceholder(text, "[b]", target->GetNickname());
    }
    if (engine::Text* info = _info.get()) info->SetText(std::move(text));
    if (engine::Text* reward = _reward.get()) reward->SetText(std::to_string(data->_reward));
}

void MissionCellUI::ShowProgress() {
    const MatchMission& m = Mission();
    const MissionData* data = m.GetMission();
    if (!data) {
        // Done: shown once a mission was taken and completed.
        if (m.GetLastMission()) {
            Show(_on, false);
            Show(_off, true);
        }
        // With no mission taken yet, both state objects stay as they were.
        return;
    }
    const float value = m.GetValue();
    const float target = static_cast<float>(data->_value);
    Show(_on, true);
    Show(_off, false);
    if (engine::Text* current = _current.get()) {
        // The number drops the fraction, so 12.9 shows as "12", or "12m" for MOVE; the bar below
        // gets the untruncated value.
        std::string shown = std::to_string(static_cast<long long>(std::trunc(value)));
        if (data->_type == MISSION_TYPE::MOVE) shown += "m";
        current->SetText(std::move(shown));
    }
    if (engine::Image* fill = _progress.get()) fill->SetFillAmount(hudbar::Fill(value, target));
}
