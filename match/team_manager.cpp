/*
 * Holds the state of the two-team mode that outlives a single scene: team scores, the local team
 * number and the hand-over records. Team numbers are turned into TEAM_TYPE by GetTeam, and the
 * overloads taking a number go through it. Records are stored by SavePlayer, looked up by
 * HasPlayerData and taken out by GetPlayerData, all three under the key that RecordKey builds.
 * ResetInfo clears scores, records and flags together.
 */
#include "match/team_manager.h"

#include "foundation/strings/string_manager.h"
#include "hud/team_score_ui.h"
#include "match/match_character.h"
#include "match/match_roster.h"
#include "match/network_manager.h"
#include "match/play_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"

const glm::vec4 TeamManager::NONE_TEAM_COLOR{0.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 TeamManager::RED_TEAM_COLOR{1.0f, 0.2078f, 0.0f, 1.0f};
const glm::vec4 TeamManager::BLUE_TEAM_COLOR{0.0f, 0.8235f, 1.0f, 1.0f};

void TeamManager::Initialize() {
    // A negative value means no interval was drawn yet. This stands before the early return, so it
    // is checked even when the holder already exists.
    if (_createTime < 0.0f) _createTime = engine::Random::Range(MIN_CREATE_TIME, MAX_CREATE_TIME);
    if (_instance) return;
    // Adopts a manager already present before creating one, so that repeated calls do not add a
    // second holder.
    TeamManager* manager = engine::FindObjectOfType<TeamManager>();
    if (!manager) {
        engine::GameObject* holder = engine::GameObject::Create("TeamManager");
        engine::DontDestroyOnLoad(holder);
        manager = holder->AddComponent<TeamManager>();
    }
    _instance = manager;
}

void TeamManager::Start() {
    SetTeamScore(TEAM_TYPE::RED_TEAM, 0);
    SetTeamScore(TEAM_TYPE::BLUE_TEAM, 0);
    _isEnd = false;
}

bool TeamManager::IsStart() {
    return NetworkManager::GetRoomTime() >= MAX_READY_TIME;
}

// ---------------------------------------------------------------- teams

void TeamManager::SetTeam(int team) {
    _teamNumber = team;
}

int TeamManager::GetTeam() {
    return _teamNumber;
}

// Team numbers are 1 for blue and 2 for red; 0, the value before a deal, gives NONE.
TEAM_TYPE TeamManager::GetTeam(int teamNumber) {
    switch (teamNumber) {
        case 1:
            return TEAM_TYPE::BLUE_TEAM;
        case 2:
            return TEAM_TYPE::RED_TEAM;
        default:
            return TEAM_TYPE::NONE;
    }
}

int TeamManager::GetDealtTeam(size_t index) {
    if (NetworkManager::HasCustomProperties(RoomProperties::FRIEND_SORT))
        return index < 3 ? static_cast<int>(TEAM_TYPE::BLUE_TEAM)
                         : static_cast<int>(TEAM_TYPE::RED_TEAM);
    // With two teams, indices 0, 1, 2, 3 give the numbers 1, 2, 1, 2.
    return static_cast<int>(index % PlayManager::GetTeamCount()) + 1;
}

// ---------------------------------------------------------------- scores

void TeamManager::AddTeamScore(TEAM_TYPE team, int score) {
    // Reads through GetTeamScore so that a team without an entry starts from 0.
    _teamScore[team] = GetTeamScore(team) + score;
    if (TeamScoreUI* panel = TeamScoreUI::Current()) panel->ResetScore();
}

void TeamManager::AddTeamScore(int teamNumber, int score) {
    AddTeamScore(GetTeam(teamNumber), score);
}

void TeamManager::SetTeamScore(TEAM_TYPE team, int score) {
    _teamScore[team] = score;
    if (TeamScoreUI* panel = TeamScoreUI::Current()) panel->ResetScore();
}

// Uses find rather than the index operator, so asking for a score does not insert an entry.
int TeamManager::GetTeamScore(TEAM_TYPE team) {
    auto it = _teamScore->find(team);
    return it == _teamScore.end() ? 0 : it->second;
}

// Later reads give 0 for both teams. Unlike SetTeamScore, this does not refresh the score panel.
void TeamManager::ResetScore() {
    _teamScore->clear();
}

bool TeamManager::IsDraw() {
    return GetTeamScore(TEAM_TYPE::RED_TEAM) == GetTeamScore(TEAM_TYPE::BLUE_TEAM);
}

// Equal scores make neither team the winner, and NONE does not win at any score. With red 300 and
// blue 200, only RED_TEAM gives true.
bool TeamManager::IsWin(TEAM_TYPE team) {
    int red = GetTeamScore(TEAM_TYPE::RED_TEAM);
    int blue = GetTeamScore(TEAM_TYPE::BLUE_TEAM);
    if (red < blue) return team == TEAM_TYPE::BLUE_TEAM;
    return team == TEAM_TYPE::RED_TEAM && blue < red;
}

bool TeamManager::IsWin(int teamNumber) {
    return IsWin(GetTeam(teamNumber));
}

// ---------------------------------------------------------------- colours and names

glm::vec4 TeamManager::GetTeamColor() {
    // Without a local player there is no team to ask for, so the neutral colour is used.
    MatchCharacter* player = MatchRoster::LocalPlayer();
    return player ? GetTeamColor(player->GetTeamNumber()) : NONE_TEAM_COLOR;
}

glm::vec4 TeamManager::GetTeamColor(TEAM_TYPE team) {
    switch (team) {
        case TEAM_TYPE::RED_TEAM:
            return RED_TEAM_COLOR;
        case TEAM_TYPE::BLUE_TEAM:
            return BLUE_TEAM_COLOR;
        default:
            return NONE_TEAM_COLOR;
    }
}

glm::vec4 TeamManager::GetTeamColor(int teamNumber) {
    return GetTeamColor(GetTeam(teamNumber));
}

std::string TeamManager::GetTeamName(TEAM_TYPE team) {
    switch (team) {
        case TEAM_TYPE::BLUE_TEAM:
            return StringManager::GetString("blue_team");
        case TEAM_TYPE::RED_TEAM:
            return StringManager::GetString("red_team");
        default:
            return {};
    }
}

std::string TeamManager::GetTeamName(int teamNumber) {
    return GetTeamName(GetTeam(teamNumber));
}

// ---------------------------------------------------------------- hand-over records

std::string TeamManager::RecordKey(int id) {
    // A nickname can be shared or chosen to match someone else's; the
    // relay's user id cannot. A bot keeps its id across a rejoin.
    if (id < 0) return "bot:" + std::to_string(id);
    // A player who returns under a new relay id but the same user id finds his old record. The key
    // is built anew on each call: with no user id known, id 7 becomes "actor:7", which does not
    // match a record saved under "user:".
    std::string user = NetworkManager::GetUserIdOf(id);
    return user.empty() ? "actor:" + std::to_string(id) : "user:" + user;
}

// Mind the argument order: player kills come before zombie kills, the reverse of the fields in
// TeamData. Both are plain ints, so a swap would compile.
void TeamManager::SavePlayer(int id, const std::string& name, int skinID, int killPlayer,
                             int killZombie, int killSpecial, int carryChicken, int team,
                             std::optional<WeaponInventory> weapon) {
    TeamData data;
    data._skinId = skinID;
    data._zombie_kill = killZombie;
    data._player_kill = killPlayer;
    data._special_kill = killSpecial;
    data._carry_Chicken = carryChicken;
    data._teamNumber = team;
    data._mainWeapon = weapon;
    data._nickname = name;
    _playersDic[RecordKey(id)] = std::move(data);
}

// The pointer leads into the map itself. It must not be kept past GetPlayerData for the same id or
// ResetInfo, which destroy the record.
const TeamData* TeamManager::HasPlayerData(int id) {
    auto it = _playersDic->find(RecordKey(id));
    return it == _playersDic.end() ? nullptr : &it->second;
}

TeamData TeamManager::GetPlayerData(int id) {
    auto it = _playersDic->find(RecordKey(id));
    // Without a record the caller gets default values: team 0, no kills and no weapon. That looks
    // like a real record, hence the need to ask HasPlayerData first.
    if (it == _playersDic.end()) return {};
    // Moved out before the erase, which destroys the map's element.
    TeamData data = std::move(it->second);
    _playersDic->erase(it);
    return data;
}

void TeamManager::ResetInfo() {
    PlayManager::SetRoomName("");
    PlayManager::SetRejoin(false);
    _teamNumber = 0;
    _start = false;
    _isEnd = false;
    _playersDic->clear();
    ResetScore();
}
