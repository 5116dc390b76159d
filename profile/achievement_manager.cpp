/*
 * Moves a profile through a chain of achievement records from DataManager: Add raises the counter
 * of the current record, IsCompleteAchievement compares it with the record's target, and
 * NextAchievement steps to the following record. _data and _lastId describe the same position, but
 * _lastId stays set when _data becomes null, which is why Save writes it. Load starts from Clear
 * and then overlays what the saved element holds.
 */
#include "profile/achievement_manager.h"

#include <algorithm>

#include <pugixml.hpp>

#include "foundation/data/data_manager.h"
#include "platform/core/log.h"
#include "profile/manager_holder.h"
#include "profile/saturating.h"
#include "profile/user_manager.h"
#include "profile/value_text.h"

void AchievementManager::Initialize() {
    if (_instance) return;
    _instance = FindOrCreateHolder<AchievementManager>("AchievementManager");
}

void AchievementManager::Clear() {
    _count = 0;
    _lastId = 0;
    _received = false;
    _data = DataManager::GetFirstAchievementData();
    if (_data) _lastId = _data->_id;
}

void AchievementManager::Add(ACHIEVEMENT_TYPE type, int value) {
    if (!_data || _data->_type != type) return;
    auto v = static_cast<int64_t>(value);
    // With a count of 5, reports of 3 and 8 leave 8 under HIGH and 16 under the other kinds, whose
    // sum stops at the type's limit instead of wrapping.
    if (_data->_countType == COUNT_TYPE::HIGH) {
        if (_count < v) _count = v;
    } else {
        _count = saturating::Add(*_count, v);
    }
}

const AchievementData* AchievementManager::GetCurrentData() {
    return _data;
}

int64_t AchievementManager::GetCount() {
    return _count;
}

bool AchievementManager::IsRecevedReward() {
    return _received;
}

bool AchievementManager::IsCompleteAchievement() {
    return _data && _count >= _data->_value;
}

const AchievementData* AchievementManager::GetNextData() {
    return DataManager::GetNextAchievementData(_data ? _data->_id : 0);
}

void AchievementManager::NextAchievement() {
    _received = true;
    _count = 0;
    _lastId = 0;
    // Taken before _data moves on, so that past the last record the finished id survives:
    // finishing a last id of 7 leaves id 7, count 0 and received true to be saved.
    if (_data) _lastId = _data->_id;
    _data = GetNextData();
    if (!_data) {
        engine::Log::Debug("All achievement complete");
        return;
    }
    engine::Log::Debugf("New achievement({}) {} {}", _data->_id, _data->_name, _data->_value);
    _received = false;
    _lastId = _data->_id;
}

void AchievementManager::Save() {
    UserManager::Save();
}

void AchievementManager::Load() {
    UserManager::Load();
}

void AchievementManager::Save(pugi::xml_document* doc, pugi::xml_node root) {
    if (!doc || !root) return;
    pugi::xml_node a = root.append_child("achievement");
    a.append_attribute("id").set_value(valuetext::Int(_lastId).c_str());
    a.append_attribute("count").set_value(valuetext::Int(_count).c_str());
    a.append_attribute("received").set_value(valuetext::Bool(_received));
}

bool AchievementManager::Load(pugi::xml_node root) {
    Clear();
    if (!root) return false;
    if (pugi::xml_node a = root.child("achievement")) {
        if (auto id = valuetext::ParseInt32(a.attribute("id").value())) _lastId = *id;
        // A count only grows in play; a negative one was edited.
        if (auto count = valuetext::ParseInt64(a.attribute("count").value()))
            _count = std::max<int64_t>(*count, 0);
        if (auto received = valuetext::ParseBool(a.attribute("received").value()))
            _received = *received;
        // Looked up after the id is read; an id that does not parse leaves the one Clear chose.
        _data = DataManager::GetAchievementData(static_cast<int>(_lastId));
    }
    engine::Log::Debugf("Achievement load success ({}/{}/{})", _lastId, _count,
                        valuetext::Bool(_received));
    return true;
}
