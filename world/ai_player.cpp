#include "world/ai_player.h"

#include <vector>

#include "foundation/data/data_hooks.h"
#include "foundation/data/records/bot_data.h"
#include "match/object_manager.h"

namespace {

// Bot records already playing, so a new bot draw leaves them out.
std::vector<int> BotRecordIdsInMatch() {
    std::vector<int> ids;
    for (AIPlayer* ai : ObjectManager::GetAIList())
        if (ai && ai->GetBotData()) ids.push_back(ai->GetBotData()->_id);
    return ids;
}

}  // namespace

void AIPlayer::Awake() {
    DataHooks::SetBotRecordIdsInMatch(&BotRecordIdsInMatch);
    ObjectManager::AddAI(this);
}

void AIPlayer::OnDestroy() {
    ObjectManager::RemoveAI(this);
}
