#include "match/match_mission.h"

#include <cmath>

#include "foundation/data/data_manager.h"
#include "match/match_character.h"
#include "match/match_roster.h"
#include "match/play_manager.h"
#include "platform/core/engine_local.h"
#include "profile/weapon_manager.h"

namespace {

// A random draw avoids repeating the last mission. It stops after this many
// tries: with one drawable record it takes that one again, and with only the
// top-player mission drawable (and nobody to hunt) it takes none.
constexpr int kMaxDraws = 64;

engine::EngineLocal<MatchMission> g_current;

// The top player when it is someone other than the local player.
MatchCharacter* OtherTopPlayer() {
    MatchRoster* roster = MatchRoster::Get();
    MatchCharacter* top = roster ? roster->GetTopPlayer() : nullptr;
    return top && top != MatchRoster::LocalPlayer() ? top : nullptr;
}

}  // namespace

MatchMission& MatchMission::Current() {
    return g_current;
}

void MatchMission::Reset() {
    MatchMission& m = Current();
    // The counters go on, so a display still sees that everything changed.
    const int taken = m._taken + 1;
    const int changes = m._changes + 1;
    m = MatchMission{};
    m._taken = taken;
    m._changes = changes;
}

void MatchMission::Initialize() {
    if (!PlayManager::Mission()) return;
    MatchCharacter* top = OtherTopPlayer();
    const MissionData* record = nullptr;
    if (top) {
        record = DataManager::GetMissionData(KILL_TOP_MISSION_ID);
    } else {
        const MissionData* repeat = nullptr;
        for (int i = 0; i < kMaxDraws && !record; ++i) {
            const MissionData* drawn = DataManager::GetRandomMissionData();
            if (!drawn) break;
            if (drawn->_type == MISSION_TYPE::KILL_TOP) continue;
            if (drawn == _beforeData)
                repeat = drawn;
            else
                record = drawn;
        }
        if (!record) record = repeat;
    }
    if (!record) return;
    Take(record, top, 0.0f);
}

void MatchMission::Take(const MissionData* data, MatchCharacter* top, float value) {
    _data = data;
    _beforeData = data;
    _missionTarget = nullptr;
    _missionTargetObject = nullptr;
    if (data->_type == MISSION_TYPE::KILL_TOP && top) {
        _missionTarget = top;
        _missionTargetObject = top->GetCharacterObject();
    }
    ++_taken;
    // IN first: a progress that already reaches the target completes the
    // mission, and its OUT must stand so the next one is drawn.
    SetStatus(MISSION_STATUS::IN);
    SetValue(value);
}

void MatchMission::SetValue(float value) {
    if (!_data) return;
    _currentValue = value;
    ++_changes;
    if (std::trunc(value) < static_cast<float>(_data->_value)) return;
    PlayManager::AddFood(_data->_reward);
    _data = nullptr;
    SetStatus(MISSION_STATUS::OUT);
}

void MatchMission::SetStatus(MISSION_STATUS status) {
    _status = status;
    if (status == MISSION_STATUS::OUT) _outTime = OUT_TIME;
    ++_changes;
}

bool MatchMission::IsFinished() const {
    return !_data || std::trunc(_currentValue) >= static_cast<float>(_data->_value);
}

MatchCharacter* MatchMission::GetTarget() const {
    return _missionTargetObject ? _missionTarget : nullptr;
}

void MatchMission::ResetMissionData(const MissionData* data, float value) {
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
    Take(data, top, value);
}

void MatchMission::AddValue(MISSION_TYPE type, float value) {
    if (_data && _data->_type == type) SetValue(_currentValue + value);
}

void MatchMission::AddWeaponValue(WEAPON_DETAIL type, float value) {
    if (!_data || _data->_type != MISSION_TYPE::KILL_WEAPON) return;
    const WeaponData* mounted = WeaponManager::GetMountedData(_data->_weapon);
    if (mounted && mounted->_detail == type) SetValue(_currentValue + value);
}

void MatchMission::AddKillTop(const MatchCharacter* death) {
    if (!_data || _data->_type != MISSION_TYPE::KILL_TOP || !death) return;
    if (GetTarget() == death) SetValue(1.0f);
}

bool MatchMission::TargetGone() const {
    engine::GameObject* body = _missionTargetObject.get();
    if (!body || !_missionTarget || !body->activeInHierarchy()) return true;
    return _missionTarget->IsDestroy() || _missionTarget->GetStatus() == UNIT_STATUS::DIE;
}

void MatchMission::Update(float deltaTime) {
    if (_status == MISSION_STATUS::IN) {
        if (_data && _data->_type == MISSION_TYPE::KILL_TOP && TargetGone()) {
            // Abandoned without reward; the record stays for this second so
            // a kill credited meanwhile still pays.
            SetStatus(MISSION_STATUS::OUT);
        }
        return;
    }
    _outTime -= deltaTime;
    if (_outTime <= 0.0f) Initialize();
}
