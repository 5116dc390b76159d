// ObjectManager: the registry's first frame (the local player's spawn) and
// the master's spawning of zombies, bots and mines; the ground effects of
// bombs.

#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "combat/mine.h"
#include "combat/obstacle_bomb.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/bot_data.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/data/records/zombie_data.h"
#include "foundation/resources/resource_manager.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/object_manager_state.h"
#include "match/play_manager.h"
#include "match/regen_point.h"
#include "match/spawn_data.h"
#include "match/spawn_places.h"
#include "match/spawn_rules.h"
#include "match/team_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "profile/user_manager.h"
#include "profile/weapon_manager.h"
#include "scenes/play_scene.h"
#include "world/ai_player.h"
#include "world/zombie.h"

using objreg::S;

namespace {

// Where a spawned player stands: one metre in front of the point.
constexpr glm::vec3 kPlayerOffset{0.0f, 0.0f, 1.0f};
// The furthest a spawn is moved along x and along z, to either side, so the places fill a square
// of 6 by 6 around the point.
constexpr float kScatter = 3.0f;
constexpr const char* kBotTemplate = "Prefab/AIPlayer";

// The height stays 0, so the sum keeps the height of the point it is added to.
glm::vec3 Scatter() {
    const float x = engine::Random::Range(-kScatter, kScatter);
    const float z = engine::Random::Range(-kScatter, kScatter);
    return {x, 0.0f, z};
}

// Positions as they are at the time of the call; empty list entries are left out.
std::vector<glm::vec3> HumanPositions() {
    std::vector<glm::vec3> out;
    for (Player* p : ObjectManager::GetPlayerList())
        if (p) out.push_back(p->transform()->position());
    return out;
}

// A kind whose template nobody registered would be an object no client can
// play and the registry never counts, so the spawning would never stop.
bool Spawnable(const std::string& path) {
    return engine::Resources::Load<engine::Template>(path) != nullptr;
}

// The special kind is drawn anew on each call: a record with id 4 gives "Prefab/Zombie_Special_4",
// no record gives the ending 0. Any type but NORMAL and SPECIAL gets the treasure template.
std::string ZombieTemplate(ZOMBIE_TYPE type) {
    if (type == ZOMBIE_TYPE::NORMAL) return "Prefab/Zombie";
    if (type == ZOMBIE_TYPE::SPECIAL) {
        const ZombieData* record = DataManager::GetRandomZombieData(ZOMBIE_TYPE::SPECIAL);
        return "Prefab/Zombie_Special_" + std::to_string(record ? record->_id : 0);
    }
    return "Prefab/Zombie_Treasure";
}

}  // namespace

// ---------------------------------------------------------------- first frame

void ObjectManager::Start() {
    RegistryState& s = S();
    // Bot ids and the treasure clock start again with each registry, before anything is spawned.
    s._aID = 0;
    s._treasureTime = 0.0f;
    const PLAY_MODE mode = PlayManager::GetMode();
    if (mode != PLAY_MODE::TRAINING) SpawnLocalPlayer();
    InitDropboxList();
    // In training no player is spawned here, and elsewhere the spawn can fail, so the player may
    // be missing.
    if (Player* p = GetPlayer()) {
        p->SetTeam(TEAM::PLAYER);
        ResetListener();
    }
    // A saved snapshot brings its own position, so a rejoining player is not asked for one. In
    // TEAM_POINT the player stands at a wait point and gets no prompt either.
    if (mode != PLAY_MODE::TRAINING && mode != PLAY_MODE::TEAM_POINT &&
        !PlayManager::HasPlayerData()) {
        // Hidden everywhere until the start-position prompt is answered.
        ReleaseListener();
        if (NetworkView* view = NetworkManager::GetMaster())
            view->RPC(rpc::RpcActive, relay::RpcTarget::All(), false);
        PlayScene::CreateReposPopup();
    }
    NetworkManager::SetIsCreate(false);
}

// Without a point or a created object the match goes on without a local player; Start checks for
// that.
void ObjectManager::SpawnLocalPlayer() {
    const bool team = PlayManager::GetMode() == PLAY_MODE::TEAM_POINT;
    RegenPoint* point = team ? RandomWaitPoint() : RandomRegenPoint();
    if (!point) {
        engine::Log::Error("No spawn point for the player");
        return;
    }
    const relay::ValueArray data = SpawnData::Player(WeaponManager::GetMountedID(WEAPON_DETAIL::HG),
                                                     PlayManager::GetPlayType());
    // The offset is added along the world's axes; the point's rotation turns only the player.
    engine::GameObject* object =
        NetworkManager::Instantiate("Prefab/Player", point->transform()->position() + kPlayerOffset,
                                    point->transform()->rotation(), 0, data);
    if (!object) return;
    if (Player* player = object->GetComponent<Player>()) AdoptLocalPlayer(player);
}

// ---------------------------------------------------------------- zombies

void ObjectManager::CreateZombie(int limit, ZOMBIE_TYPE type) {
    // Each try draws a new point; a place too near a human is tried again.
    std::optional<glm::vec3> at = SpawnPlaces::FindZombiePlace(
        []() -> std::optional<glm::vec3> {
            // Point and scatter are drawn together on each try, so a rejected place is not simply
            // tested again.
            RegenPoint* point = RandomRegenPoint();
            if (!point) return std::nullopt;
            return point->transform()->position() + Scatter();
        },
        HumanPositions(), limit);
    // No place was found: this call spawns nothing.
    if (!at) return;
    // The + 1 makes MAX_IDLE_TYPE itself a possible result, as the integer range leaves out its
    // upper end.
    const int idle = engine::Random::Range(0, SpawnData::MAX_IDLE_TYPE + 1);
    // Turned about the vertical axis only, so the zombie stands upright and faces a random way.
    const glm::quat rotation =
        glm::angleAxis(glm::radians(engine::Random::Range(0.0f, 360.0f)), glm::vec3(0, 1, 0));
    // Keep the path: a second call could draw another special record, and the template checked
    // would not be the one spawned.
    const std::string path = ZombieTemplate(type);
    if (!Spawnable(path)) return;
    // The body and the treasure record are drawn here, so every client
    // shows the same zombie.
    NetworkManager::InstantiateRoomObject(path, *at, rotation, 0,
                                          Zombie::MakeSpawnData(type, idle));
}

// ---------------------------------------------------------------- bots

void ObjectManager::CreateAI(bool first, AI_TYPE type, int teamNumber, int id,
                             const std::string& name) {
    if (!Spawnable(kBotTemplate)) return;
    const bool teamBot = type == AI_TYPE::TEAM_PLAYER;
    // Team bots have the fixed level 3; for the others it follows from the local user's SOLO
    // experience.
    const int level = teamBot ? 3
                              : SpawnRules::BotLevel(UserManager::GetExp(MAIN_MODE::SOLO),
                                                     DataManager::GetEtcData("bot_level_exp"));
    RegenPoint* point = teamBot ? RandomWaitPoint() : RandomRegenPoint();
    if (!point) return;
    const glm::vec3 offset = Scatter();

    // Records already in play are avoided only for bots added later outside TEAM_POINT. For the
    // first bots and in TEAM_POINT the list stays empty, so the same record may come twice.
    std::vector<int> avoided;
    if (!first && PlayManager::GetMode() != PLAY_MODE::TEAM_POINT)
        for (AIPlayer* bot : GetAIList())
            if (bot && bot->GetBotData()) avoided.push_back(bot->GetBotData()->_id);
    // The stoker has its own record; neither the avoided list nor the level matters for it.
    const BotData* record = type == AI_TYPE::STOKER ? DataManager::GetStokerBot()
                                                    : DataManager::GetRandomBot(avoided, level);
    // Checked before an id is taken, so a failed draw does not move the id counter on.
    if (!record) return;

    // The ids of the listed bots go to NextBotId with the last id given, so that the new bot's id
    // does not clash with theirs.
    std::vector<int> inUse;
    for (AIPlayer* bot : GetAIList())
        if (bot) inUse.push_back(bot->GetID());
    RegistryState& s = S();
    s._aID = SpawnRules::NextBotId(s._aID, inUse);

    glm::vec3 position = point->transform()->position() + offset;
    const double now = NetworkManager::GetServerTime();
    relay::ValueArray data;
    if (teamBot) {
        // Until the team match has started the bot stays near its wait point. After that it is put
        // exactly on a point of its team, without scatter; if the team has none, the wait point
        // holds.
        if (TeamManager::IsStart())
            if (RegenPoint* base = RandomTeamRegenPoint(teamNumber))
                position = base->transform()->position();
        // A nonzero id means the bot stands in for a player and takes over that id and name, so
        // the record drawn above is not sent. With id 0, as from CreateTeamBot, it is an ordinary
        // bot with its own new id and 0 kills.
        data = id != 0 ? SpawnData::Substitute(now, id, name, teamNumber)
                       : SpawnData::Bot(now, s._aID, record->_id, 0, teamNumber);
    } else {
        // The first bots start with a random number of zombie kills, from 0 up to and including
        // MAX_FIRST_ZOMBIE_KILLS. Later bots and stokers start with 0.
        const int kills = first && type != AI_TYPE::STOKER
                              ? engine::Random::Range(0, SpawnData::MAX_FIRST_ZOMBIE_KILLS + 1)
                              : 0;
        data = SpawnData::Bot(now, s._aID, record->_id, kills, teamNumber);
    }
    // glm takes w first, so this quaternion is no rotation at all.
    NetworkManager::InstantiateRoomObject(kBotTemplate, position, glm::quat(1, 0, 0, 0), 0, data);
}

// ---------------------------------------------------------------- mines and bombs

Mine* ObjectManager::CreateMine(const glm::vec3& position, float power, float radius, int viewID,
                                int teamNumber) {
    return Mine::Create(position, power, radius, viewID, teamNumber);
}

// Answers the bomb's game object, or null when no bomb was created.
engine::GameObject* ObjectManager::CreateObstacle(const WeaponData* data, float radius,
                                                  const glm::vec3& pos, int owner) {
    ObstacleBomb* bomb = ObstacleBomb::Create(data, radius, pos, owner);
    return bomb ? bomb->gameObject() : nullptr;
}
