#include "world/ai_player.h"

#include "match/object_manager.h"

void AIPlayer::Awake() {
    ObjectManager::AddAI(this);
}

void AIPlayer::OnDestroy() {
    ObjectManager::RemoveAI(this);
}
