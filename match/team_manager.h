#pragma once
// The two-team point mode: the wait-and-ready timeline on the room clock
// (bots fill the room, "start" closes it at 50 s, the master deals the teams
// at 60 s), the two team scores, team colours and names, and the hand-over
// records that carry a player's state between him and the bot that stands
// in for him while he is away.
//
// One holder object "TeamManager" kept across scenes; all operations static.
//
// Hand-over records are keyed by who the player is to the relay (his user
// id; a bot by its id), not by nickname, and a record is handed over once.

#include <map>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "foundation/types/game_enums.h"
#include "match/team_data.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"

class TeamManager : public engine::Behaviour {
public:
    static constexpr int MAX_SCORE = 10000;
    static constexpr float MAX_TIME = 560.0f;
    static constexpr float MAX_WAIT_TIME = 50.0f;
    static constexpr float MAX_READY_TIME = 60.0f;
    // Seconds between two bots added during the wait, drawn from this range.
    static constexpr float MIN_CREATE_TIME = 1.5f;
    static constexpr float MAX_CREATE_TIME = 6.5f;

    static const glm::vec4 NONE_TEAM_COLOR;
    static const glm::vec4 RED_TEAM_COLOR;
    static const glm::vec4 BLUE_TEAM_COLOR;

    static void Initialize();

    // One step of the timeline; every frame of two-team play until this
    // client has its team.
    static void Ready();
    static bool GetStart() { return _start; }
    static void SetStart(bool start) { _start = start; }
    // The room clock has reached 60 s: the match proper runs.
    static bool IsStart();
    static bool IsEnd() { return _isEnd; }
    static void SetIsEnd(bool end) { _isEnd = end; }

    static void SetTeam(int team);
    static int GetTeam();
    // The TEAM_TYPE of a team number; NONE for any undefined number.
    static TEAM_TYPE GetTeam(int teamNumber);
    // The team the deal gives the entry at `index` of the team order: with
    // "friend_sort" the first three are blue, else blue and red alternate.
    static int GetDealtTeam(size_t index);

    static void AddTeamScore(TEAM_TYPE team, int score);
    static void AddTeamScore(int teamNumber, int score);
    static void SetTeamScore(TEAM_TYPE team, int score);
    static int GetTeamScore(TEAM_TYPE team);
    static void ResetScore();
    static bool IsDraw();
    static bool IsWin(TEAM_TYPE team);
    static bool IsWin(int teamNumber);

    static glm::vec4 GetTeamColor();
    static glm::vec4 GetTeamColor(TEAM_TYPE team);
    static glm::vec4 GetTeamColor(int teamNumber);
    static std::string GetTeamName(TEAM_TYPE team);
    static std::string GetTeamName(int teamNumber);

    // Stores (adds or replaces) the record of the player or bot `id` (a relay
    // player id, or a bot's id); `name` is kept for display.
    static void SavePlayer(int id, const std::string& name, int skinID, int killPlayer,
                           int killZombie, int killSpecial, int carryChicken, int team,
                           std::optional<WeaponInventory> weapon);
    // The record for `id` (the player's user id is looked up), or null.
    static const TeamData* HasPlayerData(int id);
    // Hands the record for `id` over and removes it; callers ask
    // HasPlayerData first.
    static TeamData GetPlayerData(int id);

    static void ResetInfo();

    void Start() override;

private:
    static std::string RecordKey(int id);
    static void DealTeams();

    static inline engine::EngineLocal<engine::Ref<TeamManager>> _instance;
    static inline engine::EngineLocal<int> _teamNumber{0};
    static inline engine::EngineLocal<std::map<TEAM_TYPE, int>> _teamScore;
    static inline engine::EngineLocal<std::map<std::string, TeamData>> _playersDic;
    static inline engine::EngineLocal<bool> _start{false};
    static inline engine::EngineLocal<float> _createTimer{0.0f};
    static inline engine::EngineLocal<float> _createTime{-1.0f};  // drawn at first use
    static inline engine::EngineLocal<bool> _isEnd{false};
};
