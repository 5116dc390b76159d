#include "match/object_manager.h"

#include <algorithm>

#include "platform/core/static_reset.h"

std::vector<AIPlayer*> ObjectManager::_aiList;
float ObjectManager::_treasureTime = 0.0f;

void ObjectManager::ResetStatics() {
    _aiList.clear();
    _treasureTime = 0.0f;
}

void ObjectManager::AddAI(AIPlayer* ai) {
    engine::StaticReset::Register(&ObjectManager::ResetStatics);
    if (!ai || std::find(_aiList.begin(), _aiList.end(), ai) != _aiList.end()) return;
    _aiList.push_back(ai);
}

void ObjectManager::RemoveAI(AIPlayer* ai) {
    auto it = std::find(_aiList.begin(), _aiList.end(), ai);
    if (it != _aiList.end()) _aiList.erase(it);
}

const std::vector<AIPlayer*>& ObjectManager::GetAIList() {
    return _aiList;
}

void ObjectManager::SetTreasureTime(float t) {
    engine::StaticReset::Register(&ObjectManager::ResetStatics);
    _treasureTime = t;
}

void ObjectManager::UpdateTreasureTime(float t) {
    SetTreasureTime(_treasureTime + t);
}
