#pragma once
// What the lobby chose for the next match (mode, play type) and what the
// current match has counted so far (time, coins, zombie food, rebirths,
// repositions, kills per weapon class), the rules that follow from the mode,
// and the rejoin snapshot of the local player.
//
// One holder object "PlayManager" kept across scenes. Everything but GetMode,
// GetPlayType, LoadPlayerData and HasPlayerData needs Initialize to have run.

#include <optional>
#include <string>

#include "foundation/data/ordered_map.h"
#include "foundation/types/game_enums.h"
#include "match/room_data.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"

class PlayManager : public engine::Behaviour {
public:
    // Finds an existing instance or creates the holder; later calls do nothing.
    static void Initialize();

    // Stores the mode and logs its name ("TEAM_POINT").
    static void SetMode(PLAY_MODE mode);
    // The chosen mode; DEFAULT when there is no instance.
    static PLAY_MODE GetMode();
    // Stores the play type and logs its name ("HUMAN", "ZOMBIE").
    static void SetPlayType(PLAY_TYPE type);
    // The chosen play type, human or zombie; HUMAN when there is no instance.
    static PLAY_TYPE GetPlayType();

    // The main mode whose experience and statistics the match feeds.
    static MAIN_MODE GetMainMode();
    static MAIN_MODE GetMainMode(PLAY_MODE mode);
    // Mode rules: in-match missions run; bots are added; the ship comes and
    // ends the match; only coins are paid; the shared room clock runs.
    static bool Mission();
    static bool NeedAI();
    static bool IsLeaveType();
    static bool IsOnlyCoinMode();
    static bool RoomTimeType();
    static int GetTeamCount() { return 2; }

    // Resets the match counters and the mission (a new play scene).
    static void New();
    // Adds the frame time; in TIMELIMIT the local player dies at the limit.
    static void UpdateTime(float time);
    static float GetTime();
    static void AddFood(int food);
    static int GetFood();
    static void AddZombieModeFood(int food);
    static int GetZombieModeFood();
    // Counts rebirths and starts the next life: at once in TEAM_POINT, else
    // through the start-position prompt.
    static void Rebirth(int rebirthCount);
    static int GetRebirthCount();
    static void Repos(int reposCount);
    static int GetReposCount();
    static void WeaponKill(WEAPON_DETAIL weapon, int killCount);
    // A class never counted is entered with 0.
    static int GetWeaponKillCount(WEAPON_DETAIL weapon);
    static void SetZombieHPAdd(int hp);
    static int GetZombieHPAdd();

    static void SetRoomName(const std::string& roomname);
    static std::string GetRoomName();
    static void SetRejoin(bool rejoin);
    static bool GetRejoin();
    static void SetCustomRoomName(const std::string& name);
    static std::string GetCustomRoomName();

    // Whether the match is over for this client. In TEAM_POINT the master
    // sends the final scores (and, at the time limit, its clock) the first
    // time it finds the match over.
    static bool IsGameOver();

    // Rejoin snapshot of the local player; a new instance holds none.
    static void SavePlayerData();
    // Restores the snapshot into the local player and answers a copy of it
    // (the caller resets the snapshot next); none without one.
    static std::optional<RoomData> LoadPlayerData();
    static void ResetPlayerData();
    static bool HasPlayerData();

private:
    static PlayManager* Self(const char* operation);
    static inline engine::EngineLocal<engine::Ref<PlayManager>> _instance;

    PLAY_MODE _currentMode = PLAY_MODE::DEFAULT;
    PLAY_TYPE _currentType = PLAY_TYPE::HUMAN;
    float _time = 0.0f;
    int _food = 0;
    int _zombieModeFood = 0;
    int _zombieHPAdd = 0;
    int _rebirthCount = 0;
    int _reposCount = 0;
    OrderedMap<WEAPON_DETAIL, int> _weaponKillCount;
    std::string _customRoomName;
    std::string _roomName;
    bool _rejoin = false;
    std::optional<RoomData> _saveData;
    bool _endSent = false;  // the two-team end was announced by this master
};
