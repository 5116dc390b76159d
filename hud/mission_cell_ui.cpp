#include "hud/mission_cell_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/data/records/weapon_data.h"
#include "foundation/strings/placeholders.h"
#include "foundation/strings/string_manager.h"
#include "hud/bar_math.h"
#include "match/match_character.h"
#include "platform/core/time.h"
#include "profile/weapon_manager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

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

void MissionCellUI::AddValue(MISSION_TYPE type, float value) {
    const MissionData* mission = GetMission();
    if (!mission || mission->_type != type) return;
    if (type == MISSION_TYPE::MOVE) {
        const float dt = engine::Time::deltaTime();
        if (!(value >= 0.0f) || value > MAX_WALK_SPEED * std::max(dt, 1.0f / 60.0f)) return;
    }
    SetValue(GetValue() + value);
}

void MissionCellUI::AddWeaponValue(WEAPON_DETAIL type, float value) {
    const MissionData* mission = GetMission();
    if (!mission || mission->_type != MISSION_TYPE::KILL_WEAPON) return;
    const WeaponData* mounted = WeaponManager::GetMountedData(mission->_weapon);
    if (!mounted || mounted->_detail != type) return;
    SetValue(GetValue() + value);
}

MissionCellUI::MISSION_STATUS MissionCellUI::GetStatus() const {
    return Mission().GetStatus();
}

bool MissionCellUI::IsFinished() const {
    return Mission().IsFinished();
}

void MissionCellUI::Update() {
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
    const MissionData* data = Mission().GetLastMission();
    if (!data) return;
    std::string text = StringManager::GetString("mission_" + data->_name);
    ReplacePlaceholder(text, "[a]", std::to_string(data->_value));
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
        return;
    }
    const float value = m.GetValue();
    const float target = static_cast<float>(data->_value);
    Show(_on, true);
    Show(_off, false);
    if (engine::Text* current = _current.get()) {
        std::string shown = std::to_string(static_cast<long long>(std::trunc(value)));
        if (data->_type == MISSION_TYPE::MOVE) shown += "m";
        current->SetText(std::move(shown));
    }
    if (engine::Image* fill = _progress.get()) fill->SetFillAmount(hudbar::Fill(value, target));
}
