#include "match/object_manager.h"

#include <algorithm>

void ObjectManager::AddAI(AIPlayer* ai) {
    if (!ai || std::find(_aiList.begin(), _aiList.end(), ai) != _aiList.end()) return;
    _aiList->push_back(ai);
}

void ObjectManager::RemoveAI(AIPlayer* ai) {
    auto it = std::find(_aiList.begin(), _aiList.end(), ai);
    if (it != _aiList.end()) _aiList->erase(it);
}

const std::vector<AIPlayer*>& ObjectManager::GetAIList() {
    return _aiList;
}

void ObjectManager::SetTreasureTime(float t) {
    _treasureTime = t;
}

void ObjectManager::UpdateTreasureTime(float t) {
    SetTreasureTime(_treasureTime + t);
}
