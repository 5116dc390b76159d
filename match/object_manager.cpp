#include "match/object_manager.h"

#include <algorithm>

#include "platform/core/static_reset.h"

std::vector<AIPlayer*> ObjectManager::_aiList;

void ObjectManager::ResetStatics() {
    _aiList.clear();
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
