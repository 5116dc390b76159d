#include "hud/mission_cell_ui.h"

#include <cmath>
#include <string>

#include "foundation/data/data_manager.h"
#include "foundation/strings/placeholders.h"
#include "foundation/strings/string_manager.h"
#include "match/match_character.h"
#include "match/match_roster.h"
#include "match/play_manager.h"
#include "platform/core/time.h"

namespace {

// A random draw avoids repeating the last mission; with too few drawable
// records it gives up rather than loop.
constexpr int kMaxDraws = 64;

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

// The top player when it is someone other than the local player.
MatchCharacter* OtherTopPlayer() {
    MatchRoster* roster = MatchRoster::Get();
    MatchCharacter* top = roster ? roster->GetTopPlayer() : nullptr;
    return top && top != MatchRoster::LocalPlayer() ? top : nullptr;
}

}  // namespace

void MissionCellUI::Start() {
    if (engine::Text* info = _info.get()) info->SetFont(StringManager::GetFont());
}

void MissionCellUI::Initialize() {
    if (!PlayManager::Mission()) return;
    MatchCharacter* top = OtherTopPlayer();
    const MissionData* record = nullptr;
    if (top) {
        record = DataManager::GetMissionData(KILL_TOP_MISSION_ID);
    } else {
        for (int i = 0; i < kMaxDraws; ++i) {
            const MissionData* drawn = DataManager::GetRandomMissionData();
            if (!drawn) break;
            if (drawn == _beforeData || drawn->_type == MISSION_TYPE::KILL_TOP) continue;
            record = drawn;
            break;
        }
    }
    if (!record) return;
    Take(record, top);
}

void MissionCellUI::Take(const MissionData* data, MatchCharacter* top) {
    _data = data;
    _beforeData = data;
    Describe(data, top);
    if (engine::Text* reward = _reward.get()) reward->SetText(std::to_string(data->_reward));
    // IN first: a progress that already reaches the target completes the
    // mission, and its OUT must stand so the next one is drawn.
    SetStatus(MISSION_STATUS::IN);
    SetValue(0.0f);
}

void MissionCellUI::Describe(const MissionData* data, MatchCharacter* top) {
    std::string text = StringManager::GetString("mission_" + data->_name);
    ReplacePlaceholder(text, "[a]", std::to_string(data->_value));
    if (data->_weapon != WEAPON_DETAIL::NONE) {
        ReplacePlaceholder(text, "[b]", StringManager::GetWeaponTypeString(data->_weapon));
    } else if (data->_type == MISSION_TYPE::KILL_TOP && top) {
        _missionTarget = top;
        _missionTargetObject = top->GetCharacterObject();
        ReplacePlaceholder(text, "[b]", top->GetNickname());
    }
    if (engine::Text* info = _info.get()) info->SetText(std::move(text));
}

void MissionCellUI::SetValue(float value) {
    if (!_data) return;
    _currentValue = value;
    const float target = static_cast<float>(_data->_value);
    if (std::trunc(value) < target) {
        Show(_on, true);
        Show(_off, false);
        if (engine::Text* current = _current.get()) {
            std::string shown = std::to_string(static_cast<long long>(std::trunc(value)));
            if (_data->_type == MISSION_TYPE::MOVE) shown += "m";
            current->SetText(std::move(shown));
        }
        if (engine::Image* fill = _progress.get())
            fill->SetFillAmount(target > 0 ? value / target : 1.0f);
        return;
    }
    Show(_on, false);
    Show(_off, true);
    PlayManager::AddFood(_data->_reward);
    _data = nullptr;
    SetStatus(MISSION_STATUS::OUT);
}

void MissionCellUI::SetStatus(MISSION_STATUS status) {
    _status = status;
    if (status == MISSION_STATUS::OUT) _outTime = OUT_TIME;
}

bool MissionCellUI::IsFinished() const {
    return !_data || std::trunc(_currentValue) >= static_cast<float>(_data->_value);
}

void MissionCellUI::ResetMissionData(const MissionData* data, float value) {
    if (!data) return;
    MatchCharacter* top = nullptr;
    if (data->_type == MISSION_TYPE::KILL_TOP) {
        // The target is whoever is on top now; with nobody, a fresh mission.
        top = OtherTopPlayer();
        if (!top) {
            Initialize();
            return;
        }
    }
    _data = data;
    _beforeData = data;
    Describe(data, top);
    if (engine::Text* reward = _reward.get()) reward->SetText(std::to_string(data->_reward));
    SetStatus(MISSION_STATUS::IN);
    SetValue(value);
}

bool MissionCellUI::TargetGone() const {
    engine::GameObject* body = _missionTargetObject.get();
    if (!body || !_missionTarget || !body->activeInHierarchy()) return true;
    return _missionTarget->IsDestroy() || _missionTarget->GetStatus() == UNIT_STATUS::DIE;
}

void MissionCellUI::Update() {
    if (_status == MISSION_STATUS::IN) {
        if (_data && _data->_type == MISSION_TYPE::KILL_TOP && TargetGone()) {
            // Abandoned without reward; the record stays for this second so
            // a kill credited meanwhile still pays.
            SetStatus(MISSION_STATUS::OUT);
        }
        return;
    }
    _outTime -= engine::Time::deltaTime();
    if (_outTime <= 0.0f) Initialize();
}
