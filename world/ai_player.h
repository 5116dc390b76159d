#pragma once
// A bot: a player character whose decisions come from a behaviour tree and
// whose feet are a navigation agent.
//
// Bots are room objects made by the master client from "Prefab/AIPlayer"
// with the bot spawn data ([0] relay time, [1] bot id, [2] record id or, for
// a two-team substitute, the nickname of the player it stands in for, [3]
// zombie kills, [4] team number). Every client runs a bot's spawn, its
// per-frame bookkeeping and its death credit; only the master client walks
// its tree, moves its agent, applies hits to it, heals it, drops its items
// and removes or revives it. Other clients' copies follow the master's
// state stream. When the master changes, the new master's copy takes over
// with its own hit points and a tree that starts afresh.
//
// Bot ids are negative and never 0; a substitute carries the relay player
// id of the player it stands in for.

#include <map>
#include <string>

#include <glm/vec3.hpp>

#include "combat/player.h"
#include "match/team_data.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "world/item_box.h"

namespace engine {
class NavMeshAgent;
}
class BehaviorTreeAI;
struct BotData;

class AIPlayer : public Player {
public:
    // The relay clock's wrap-around: 2^32 ms in seconds.
    static constexpr double MAX_TIME = 4294967.295;
    static constexpr float DEFAULT_DIE_TIME = 3.0f;
    static constexpr float REVIVE_DIE_TIME = 5.0f;
    static constexpr float DEFAULT_MOVE_SPEED = 4.5f;
    static constexpr float RUNAWAY_MOVE_SPEED = 5.0f;
    // Speed in honey, whatever the bot's own.
    static constexpr float HONEY_SPEED = 2.0f;
    // Aim of a bot whose record gives none (and of substitutes).
    static constexpr float DEFAULT_AIM = 0.99f;

    // Set in the template.
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<BehaviorTreeAI> _bt;
    int _layerMask = 0;  // what blocks the bot's sight

    AIPlayer();

    // ---- who it is ----
    int GetID() const override { return _id; }
    // The record drawn at spawn; null for a substitute.
    const BotData* GetBotData() const { return _data; }
    int GetSkinID() const { return _skinID; }
    AI_TYPE GetAIType() const { return _aiType; }
    // The record's level; 3 without a record.
    int GetAILevel() const;
    float GetAim() const { return _aim; }
    int GetObstacleLayer() const { return _layerMask; }
    // An assassin standing still: it notices anything near, walls or not.
    bool IsAssassin() const;
    // The spawn has completed; before that the bot does nothing at all.
    bool IsInit() const { return _init; }
    // The stored record the bot took over, if any.
    const TeamData& GetRoomData() const { return _roomData; }
    // The muzzle point, or null.
    engine::GameObject* GetShotPoint() const { return _shotPoint.get(); }

    // ---- what the tree shares with the bot ----
    bool IsBattle() const { return _isBattle; }
    void SetBattle(bool battle) { _isBattle = battle; }
    bool IsCast() const { return _isCast; }
    void SetCast(bool cast) { _isCast = cast; }
    int GetScore() const { return _score; }
    void AddScore(int score) { _score += score; }
    int GetBullet() const { return _currentBullet; }
    void SetBullet(int bullet) { _currentBullet = bullet; }
    // Counts one box of that kind taken.
    void GetItem(ITEMBOX_TYPE type) { ++_items[type]; }
    int GetItemCount(ITEMBOX_TYPE type) const;

    // ---- player operations a bot does its own way ----
    float GetAbilityValue(ABILITY type) const override;
    void LoadSkin() override;
    void ResetPlayerStats() override;
    // Master client only: a hit lowers the bot's HP; the last one sends the
    // death. Ignored while protected, in the two-team mode before the teams
    // play, and once the bot is dead or at 0 HP. (Blasts come here through
    // the player's fall-off.)
    void Damage(float d, bool critical, int ownerID, int weaponID) override;
    using Player::Damage;
    void SetStatus(UNIT_STATUS s) override;

    // ---- movement ----
    // Base speed plus shoes; halved while carrying the chicken.
    void ResetSpeed();
    float GetMoveSpeed() const { return _speed; }
    // Sets off towards a point (2 m/s in honey).
    void AgentMove(const glm::vec3& point);
    void AgentStop();
    void SetDead() { AgentStop(); }
    float RemainDistance() const;
    // To a random spawn point of its own team, up to 3 m off it.
    void Warp();

    // ---- weapons ----
    // The weapon the record names for the class, else the class's base weapon.
    const WeaponData* TypeToWeaponData(WEAPON_DETAIL weapon) const;
    // Fires the weapon in hand for everyone (a sniper or rocket bot stands
    // to fire). Master client only. (Player::Shot, which spends the round,
    // runs when the shot arrives.)
    void Shot();
    // The remote call: a weapon with that many rounds into the main slot.
    void RpcAIMountWeapon(int weaponID, int rounds);

    // ---- death ----
    // Makes the killer bot show an emoticon half a second from now.
    engine::Sequence KillEmojiAction(engine::Ref<NetworkView> view);
    float GetDieTime() const { return _dieTime; }

    // This client drives the bot: the master (outside a room, the only client).
    bool IsDrivenHere() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    bool AcceptsStateCall(const RpcInfo& info) const override;
    void RegisterReceivers(NetworkView& view) override;

    const BotData* _data = nullptr;
    int _score = 0;
    int _skinID = 0;
    int _currentBullet = 0;
    std::map<ITEMBOX_TYPE, int> _items;
    bool _isBattle = false;
    bool _isCast = false;
    bool _init = false;
    bool _invicEffect = false;
    bool _emoji = false;
    float _aim = 0.0f;
    float _defaultSpeed = DEFAULT_MOVE_SPEED;
    float _speed = DEFAULT_MOVE_SPEED;
    AI_TYPE _aiType = AI_TYPE::DEFAULT;
    float _dieTime = DEFAULT_DIE_TIME;
    TeamData _roomData;
    // This stoker set the registry's stoker flag and has not cleared it.
    bool _stokerMarked = false;
    // Where the agent was last sent.
    glm::vec3 _agentTarget{0.0f};
    bool _hasAgentTarget = false;

private:
    // The spawn from the spawn data; false leaves the bot inert.
    bool Spawn();
    void ResumeRecord(const TeamData& record, bool sendTeam);
    void FollowStream();
    void UpdateLive();
    void UpdateProtection();
    void UpdateRecovery();
    void UpdateMinigun();
    // Once per death: credit, messages, drops.
    void CreditDeath();
    void UpdateDeath();
    void Revive();
};
