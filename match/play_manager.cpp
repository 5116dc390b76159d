/*
 * Keeps the match settings and counters in one PlayManager and derives the mode rules and the end
 * of the match from them. The static functions reach it through _instance, so Initialize has to
 * run first; before that, setters drop their value and getters answer a neutral default. New
 * clears the counters for a match, UpdateTime then moves the clock, and IsGameOver reads the
 * result. Effects on the local player go through MatchRoster, which may be absent, and the team
 * scores come from TeamManager.
 */
#include "match/play_manager.h"

#include "foundation/data/data_manager.h"
#include "foundation/types/enum_names.h"
#include "match/match_character.h"
#include "match/match_mission.h"
#include "match/match_protocol.h"
#include "match/match_roster.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/team_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "scenes/play_scene.h"

// An instance already in the scene is taken over as it is. Only a holder created here is marked to
// outlive scene loads.
void PlayManager::Initialize() {
    if (_instance) return;
    PlayManager* manager = engine::FindObjectOfType<PlayManager>();
    if (!manager) {
        engine::GameObject* holder = engine::GameObject::Create("PlayManager");
        engine::DontDestroyOnLoad(holder);
        manager = holder->AddComponent<PlayManager>();
    }
    _instance = manager;
}

// The common entry of the functions that need an instance. A null answer has already been logged
// with the operation's name, so callers just return their default: GetTime logs
// "PlayManager::GetTime before Initialize" and gives 0.
PlayManager* PlayManager::Self(const char* operation) {
    PlayManager* self = _instance.value().get();
    if (!self) engine::Log::Errorf("PlayManager::{} before Initialize", operation);
    return self;
}

// ---------------------------------------------------------------- settings

void PlayManager::SetMode(PLAY_MODE mode) {
    // Does not go through Self, so that the message can name the mode that was dropped.
    PlayManager* self = _instance.value().get();
    if (!self) {
        engine::Log::Errorf("PlayManager::SetMode({}) before Initialize", ToString(mode));
        return;
    }
    self->_currentMode = mode;
    engine::Log::Debug(ToString(mode));
}

PLAY_MODE PlayManager::GetMode() {
    // No error is logged here, unlike in Self: asking before Initialize is allowed.
    PlayManager* self = _instance.value().get();
    return self ? self->_currentMode : PLAY_MODE::DEFAULT;
}

void PlayManager::SetPlayType(PLAY_TYPE type) {
    PlayManager* self = Self("SetPlayType");
    if (!self) return;
    self->_currentType = type;
    engine::Log::Debug(ToString(type));
}

PLAY_TYPE PlayManager::GetPlayType() {
    PlayManager* self = _instance.value().get();
    return self ? self->_currentType : PLAY_TYPE::HUMAN;
}

// ---------------------------------------------------------------- mode rules

MAIN_MODE PlayManager::GetMainMode() {
    return GetMainMode(GetMode());
}

// TEAM_POINT counts as TEAM for either play type. A zombie player counts as ZOMBIE only in
// DEFAULT; in TIMELIMIT, for example, the answer is SOLO. The play type is the current one, even
// when another mode is passed in.
MAIN_MODE PlayManager::GetMainMode(PLAY_MODE mode) {
    if (mode == PLAY_MODE::TEAM_POINT) return MAIN_MODE::TEAM;
    if (mode == PLAY_MODE::DEFAULT && GetPlayType() == PLAY_TYPE::ZOMBIE) return MAIN_MODE::ZOMBIE;
    return MAIN_MODE::SOLO;
}

bool PlayManager::Mission() {
    switch (GetMode()) {
        case PLAY_MODE::AI:
        case PLAY_MODE::CUSTOM_DEFAULT:
        case PLAY_MODE::TEAM_POINT:
            return false;
        default:
            // Modes not listed above, later ones included, have missions for human players only.
            return GetPlayType() == PLAY_TYPE::HUMAN;
    }
}

// The cases name the modes without bots, so a newly added mode gets bots unless it is entered
// here.
bool PlayManager::NeedAI() {
    switch (GetMode()) {
        case PLAY_MODE::TRAINING:
        case PLAY_MODE::CUSTOM_DEFAULT:
        case PLAY_MODE::TEAM_POINT:
            return false;
        default:
            return true;
    }
}

bool PlayManager::IsLeaveType() {
    PLAY_MODE mode = GetMode();
    return mode == PLAY_MODE::DEFAULT || mode == PLAY_MODE::CUSTOM_DEFAULT;
}

bool PlayManager::IsOnlyCoinMode() {
    PLAY_MODE mode = GetMode();
    return mode == PLAY_MODE::AI || mode == PLAY_MODE::CUSTOM_DEFAULT;
}

bool PlayManager::RoomTimeType() {
    PLAY_MODE mode = GetMode();
    return mode == PLAY_MODE::DEFAULT || mode == PLAY_MODE::CUSTOM_DEFAULT ||
           mode == PLAY_MODE::TEAM_POINT;
}

// ---------------------------------------------------------------- counters

void PlayManager::New() {
    // The mode, play type, room names, rejoin flag, zombie hp bonus and snapshot are left alone,
    // as they have to be set or reset on their own.
    PlayManager* self = Self("New");
    if (!self) return;
    self->_time = 0.0f;
    self->_food = 0;
    self->_zombieModeFood = 0;
    self->_rebirthCount = 0;
    self->_reposCount = 0;
    self->_weaponKillCount.Clear();
    // Without this the master would not announce the end of the next team match.
    self->_endSent = false;
    MatchMission::Reset();
}

void PlayManager::UpdateTime(float time) {
    PlayManager* self = Self("UpdateTime");
    if (!self) return;
    self->_time += time;
    // Once the limit is reached this holds on each later update too, so KillPlayer is called again
    // until New sets the time back to 0. Without a roster nobody is killed, but IsGameOver still
    // reports the end by the same limit.
    if (GetMode() == PLAY_MODE::TIMELIMIT && self->_time >= DataManager::GetTimeLimitMaxPlayTime())
        if (MatchRoster* roster = MatchRoster::Get()) roster->KillPlayer();
}

float PlayManager::GetTime() {
    PlayManager* self = Self("GetTime");
    return self ? self->_time : 0.0f;
}

void PlayManager::AddFood(int food) {
    if (PlayManager* self = Self("AddFood")) self->_food += food;
}

int PlayManager::GetFood() {
    PlayManager* self = Self("GetFood");
    return self ? self->_food : 0;
}

void PlayManager::AddZombieModeFood(int food) {
    if (PlayManager* self = Self("AddZombieModeFood")) self->_zombieModeFood += food;
}

int PlayManager::GetZombieModeFood() {
    PlayManager* self = Self("GetZombieModeFood");
    return self ? self->_zombieModeFood : 0;
}

// The argument is added to the count, not stored in its place.
void PlayManager::Rebirth(int rebirthCount) {
    PlayManager* self = Self("Rebirth");
    if (!self) return;
    self->_rebirthCount += rebirthCount;
    // Repositions are counted per life, so the new life starts at 0.
    self->_reposCount = 0;
    if (GetMode() == PLAY_MODE::TEAM_POINT) {
        if (MatchRoster* roster = MatchRoster::Get()) roster->Rebirth();
    } else {
        PlayScene::CreateReposPopup();
    }
}

int PlayManager::GetRebirthCount() {
    PlayManager* self = Self("GetRebirthCount");
    return self ? self->_rebirthCount : 0;
}

void PlayManager::Repos(int reposCount) {
    if (PlayManager* self = Self("Repos")) self->_reposCount += reposCount;
}

int PlayManager::GetReposCount() {
    PlayManager* self = Self("GetReposCount");
    return self ? self->_reposCount : 0;
}

void PlayManager::WeaponKill(WEAPON_DETAIL weapon, int killCount) {
    PlayManager* self = Self("WeaponKill");
    if (!self) return;
    // The read enters a missing class with 0, so the sum is right from the first kill: 2 kills
    // store 0 + 2 = 2, one more stores 3.
    self->_weaponKillCount.InsertOrAssign(weapon, GetWeaponKillCount(weapon) + killCount);
}

int PlayManager::GetWeaponKillCount(WEAPON_DETAIL weapon) {
    PlayManager* self = Self("GetWeaponKillCount");
    if (!self) return 0;
    // The entry must exist before Find is dereferenced. TryInsert leaves an existing count as it
    // is, but a mere question about a new class adds it to the map.
    self->_weaponKillCount.TryInsert(weapon, 0);
    return *self->_weaponKillCount.Find(weapon);
}

void PlayManager::SetZombieHPAdd(int hp) {
    // Replaces the earlier bonus; two calls do not add up.
    if (PlayManager* self = Self("SetZombieHPAdd")) self->_zombieHPAdd = hp;
}

int PlayManager::GetZombieHPAdd() {
    PlayManager* self = Self("GetZombieHPAdd");
    return self ? self->_zombieHPAdd : 0;
}

void PlayManager::SetRoomName(const std::string& roomname) {
    if (PlayManager* self = Self("SetRoomName")) self->_roomName = roomname;
}

std::string PlayManager::GetRoomName() {
    PlayManager* self = Self("GetRoomName");
    return self ? self->_roomName : std::string();
}

void PlayManager::SetRejoin(bool rejoin) {
    if (PlayManager* self = Self("SetRejoin")) self->_rejoin = rejoin;
}

bool PlayManager::GetRejoin() {
    PlayManager* self = Self("GetRejoin");
    return self && self->_rejoin;
}

void PlayManager::SetCustomRoomName(const std::string& name) {
    if (PlayManager* self = Self("SetCustomRoomName")) self->_customRoomName = name;
}

std::string PlayManager::GetCustomRoomName() {
    PlayManager* self = Self("GetCustomRoomName");
    return self ? self->_customRoomName : std::string();
}

// ---------------------------------------------------------------- game over

bool PlayManager::IsGameOver() {
    // Asking is not free of effects: in TEAM_POINT the master's first positive answer also sends
    // messages.
    PlayManager* self = Self("IsGameOver");
    if (!self) return false;
    switch (GetMode()) {
        case PLAY_MODE::TEAM_POINT: {
            int red = TeamManager::GetTeamScore(TEAM_TYPE::RED_TEAM);
            int blue = TeamManager::GetTeamScore(TEAM_TYPE::BLUE_TEAM);
            // One team at MAX_SCORE is enough, whatever the clock says. Otherwise the room clock
            // must have reached MAX_TIME, and then the match ends even on equal scores.
            bool byScore = red >= TeamManager::MAX_SCORE || blue >= TeamManager::MAX_SCORE;
            if (!byScore && NetworkManager::GetRoomTime() < TeamManager::MAX_TIME) return false;
            // Every client ends on the master's totals (and clock); it tells
            // them once, not at every question.
            NetworkView* view = NetworkManager::GetMaster();
            // The flag is set only after sending, so a master without a view tries again at the
            // next question. It belongs to this client alone: one that becomes master later has
            // not set it and sends its own totals.
            if (NetworkManager::IsMasterClient() && !self->_endSent && view) {
                view->RPC(rpc::RpcTeamScore, relay::RpcTarget::All(), int32_t{red}, int32_t{blue});
                // At an end by score the totals suffice. At an end by time the others need the
                // master's clock too, as theirs may still be short of MAX_TIME.
                if (!byScore)
                    view->RPC(rpc::RpcRoomTime, relay::RpcTarget::All(),
                              NetworkManager::GetRoomTime());
                self->_endSent = true;
            }
            return true;
        }
        case PLAY_MODE::TIMELIMIT:
            // Measured by this client's own added-up frame time, not by the room clock.
            return self->_time >= DataManager::GetTimeLimitMaxPlayTime();
        default: {
            MatchCharacter* player = MatchRoster::LocalPlayer();
            // Before the local player exists, or without a roster, the match is not over.
            if (!player) return false;
            if (player->GetStatus() == UNIT_STATUS::DIE) return true;
            return player->IsEnd();
        }
    }
}
