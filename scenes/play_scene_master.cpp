// PlayScene: the master client's spawning every frame.

#include "foundation/data/data_manager.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "scenes/play_scene.h"
#include "world/ai_player.h"

namespace {

int Humans() {
    return static_cast<int>(ObjectManager::GetPlayerList().size());
}

int Bots() {
    return static_cast<int>(ObjectManager::GetAIList().size());
}

// True in the two-team mode until the teams have started. In the other modes it is false, so
// DropBoxDue is never told to wait there.
bool TeamWaiting() {
    return PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && !TeamManager::IsStart();
}

}  // namespace

void PlayScene::FirstWave() {
    // Once per match: the room keeps the mark, so neither a new master nor a
    // player who rejoins an emptied room spawns it again.
    if (_firstWaveSent || PlayManager::GetMode() == PLAY_MODE::TRAINING) return;
    if (NetworkManager::CheckCustomProperties(RoomProperties::WAVE)) return;
    // The local flag goes up before the room's mark is sent, so a later call on this client
    // returns at the first test without asking the room.
    _firstWaveSent = true;
    NetworkManager::SetRoomProperties({{RoomProperties::WAVE, relay::Value(true)}});
    for (int i = 0; i < SpawnRules::FIRST_WAVE_NORMAL; ++i)
        ObjectManager::CreateZombie(0, ZOMBIE_TYPE::NORMAL);
    for (int i = 0; i < SpawnRules::FIRST_WAVE_SPECIAL; ++i)
        ObjectManager::CreateZombie(0, ZOMBIE_TYPE::SPECIAL);
    if (PlayManager::NeedAI())
        for (int i = 0; i < SpawnRules::FIRST_WAVE_BOTS; ++i)
            ObjectManager::CreateAI(true, AI_TYPE::DEFAULT, 0, 0, "");
    for (const ItemPlace& place : _itemPlaces)
        ObjectManager::ItemDrop(DataManager::GetItemData(place.item), place.position, {});
}

void PlayScene::ZombieProcess(float dt) {
    // One timer governs the zombie, the bot and the stoker below: when it is not due, none of the
    // three is considered.
    if (!_timers.ZombieDue(dt, ObjectManager::GetZombieList().size())) return;
    const SpawnCaps caps = SpawnRules::CapsForGrade(NetworkManager::GetRoomGrade());
    // The cap is exclusive: with caps.zombies at 20, the 20th zombie is made while 19 exist and no
    // 21st follows. The size is cast so that the comparison is between signed numbers.
    if (static_cast<int>(ObjectManager::GetZombieList().size()) < caps.zombies)
        ObjectManager::CreateZombie(0, _zombiePattern.Next());
    if (PlayManager::NeedAI() && SpawnRules::AddsBot(Humans(), Bots(), caps))
        ObjectManager::CreateAI(false, AI_TYPE::DEFAULT, 0, 0, "");
    // Needs a top player and no stoker in the registry, so a second one is not added beside the
    // first.
    if (ObjectManager::GetTopPlayer() && !ObjectManager::IsStoker())
        ObjectManager::CreateAI(false, AI_TYPE::STOKER, 0, 0, "");
}

void PlayScene::DropBoxProcess(float dt) {
    if (_timers.DropBoxDue(dt, TeamWaiting(), ObjectManager::GetDropBox(DROPBOX_TYPE::NONE)))
        ObjectManager::CreateDropBox();
}

void PlayScene::ChickenBoxProcess(float dt) {
    // Unlike TeamWaiting, this is false outside the two-team mode as well as before its start.
    const bool running = PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && TeamManager::IsStart();
    if (_timers.ChickenBoxDue(dt, running, ObjectManager::GetDropBox(DROPBOX_TYPE::CHICKEN),
                              ObjectManager::FindChicken()))
        ObjectManager::CreateChickenBox();
}
