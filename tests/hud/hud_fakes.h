/*
 * Provides test doubles for the interfaces through which the displays see the game. FakeMatch
 * registers itself with HudMatch and hands out a FakePlayer and a list of other characters, whose
 * getters mostly return public fields that a test sets directly. Actions such as moves, shots and
 * network sends are appended to vectors or counted, so a test can check them afterwards. The fakes
 * own none of the objects they point to, so a test has to keep those alive while the displays use
 * them.
 */
#pragma once
// Stand-ins for the characters and the match the displays read: plain
// values a test sets, and a record of what the displays asked for.

#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/data/records/skin_data.h"
#include "hud/hud_match.h"
#include "match/weapon_inventory.h"
#include "platform/core/game_object.h"

namespace hudtest {

// Anyone in the match besides the local player, meant for FakeMatch::others. The defaults describe
// a living human at full health, so a test sets only what it is about.
class FakeCharacter : public HudCharacter {
public:
    // Stays null until a test gives the character an object.
    engine::GameObject* object = nullptr;
    int id = 0;
    std::string nickname = "someone";
    UNIT_TYPE unitType = UNIT_TYPE::USER;
    PLAY_TYPE playType = PLAY_TYPE::HUMAN;
    bool zombie = false;
    const SkinData* skin = nullptr;
    UNIT_STATUS status = UNIT_STATUS::IDLE;
    int team = 0;
    float hp = 100.0f, maxHp = 100.0f;

    engine::GameObject* GetCharacterObject() const override { return object; }
    int GetTeamNumber() const override { return team; }
    int GetID() const override { return id; }
    std::string GetNickName() const override { return nickname; }
    UNIT_TYPE GetUnitType() const override { return unitType; }
    PLAY_TYPE GetPlayType() const override { return playType; }
    bool IsZombie() const override { return zombie; }
    const SkinData* GetSkin() const override { return skin; }
    UNIT_STATUS GetStatus() const override { return status; }
    float GetCurrentHP() const override { return hp; }
    float GetMaxHP() const override { return maxHp; }
};

// One Send that was accepted. The method name is a string of its own because Send receives a view,
// whose characters may be gone when the test looks.
struct SentCall {
    std::string method;
    relay::RpcTarget target;
    relay::ValueArray args;
};

// Both ways of shooting end up in one list in call order, and only the owner tells them apart.
struct Shot {
    glm::vec3 pos, forward;
    float angle;
    int owner;  // -1: sent over the network
};

// Repeats the fields of FakeCharacter because it derives from HudPlayer instead. The unit type has
// no field here: the local player is always a USER.
class FakePlayer : public HudPlayer {
public:
    // HudCharacter
    engine::GameObject* object = nullptr;
    // Equals the default FakeMatch::actor and differs from the 0 of a FakeCharacter, so a lookup
    // by id tells them apart without further set-up.
    int id = 1;
    std::string nickname = "me";
    PLAY_TYPE playType = PLAY_TYPE::HUMAN;
    bool zombie = false;
    const SkinData* skin = nullptr;
    UNIT_STATUS status = UNIT_STATUS::IDLE;
    int team = 0;
    float hp = 100.0f, maxHp = 100.0f;
    glm::vec3 position{0.0f}, forward{0.0f, 0.0f, 1.0f};

    // Controls
    bool inShot = false, control = true;
    // A slot counts as empty until its _data is set.
    WeaponInventory slots[2];
    // Has to be 0 or 1, since GetMountedWeapon uses it as an index directly.
    int mountedSlot = 0;
    float currentShotDelay = 0.0f, shotDelay = 0.0f, shotAngle = 0.0f;
    std::vector<glm::vec3> moves;
    std::vector<float> turns;
    std::vector<Shot> shots;

    // Bombs
    bool bombArea = false;
    glm::vec3 bombAreaPosition{0.0f};
    // The farthest a bomb target may lie from the player; SetBombAreaPosition pulls farther points
    // back to it.
    float bombDistance = 1000.0f;

    // Inventory
    std::map<INVENTORY, int> inventory;
    std::vector<INVENTORY> used;
    float recovery = 0.0f;  // what GetHpRecovery answers
    float pending = 0.0f;   // the pending recovery pool
    float boostTime = 0.0f;
    bool boostMove = false, leave = false;

    // Death
    int killerID = 0;
    const WeaponData* killerWeapon = nullptr;
    const SkinData* killerSkin = nullptr;
    bool drown = false, suicide = false, playZombie = false, zombieForm = false;
    int killPlayer = 0, killZombie = 0, killSpecial = 0, point = 0;

    std::vector<SentCall> sent;
    // Set to false to make every Send fail and leave no record.
    bool hasView = true;

    engine::GameObject* GetCharacterObject() const override { return object; }
    int GetTeamNumber() const override { return team; }
    int GetID() const override { return id; }
    std::string GetNickName() const override { return nickname; }
    UNIT_TYPE GetUnitType() const override { return UNIT_TYPE::USER; }
    PLAY_TYPE GetPlayType() const override { return playType; }
    bool IsZombie() const override { return zombie; }
    const SkinData* GetSkin() const override { return skin; }
    UNIT_STATUS GetStatus() const override { return status; }
    float GetCurrentHP() const override { return hp; }
    float GetMaxHP() const override { return maxHp; }
    glm::vec3 GetPosition() const override { return position; }
    glm::vec3 GetForward() const override { return forward; }

    // Both vectors grow together, so the same index in each belongs to the same call.
    void PlayerMove(const glm::vec3& move, float turn) override {
        moves.push_back(move);
        turns.push_back(turn);
    }
    bool GetShot() const override { return inShot; }
    bool IsContol() const override { return control; }
    // Points into slots rather than at a copy, so later changes to the slot show through it. An
    // empty slot gives null.
    const WeaponInventory* GetMountedWeapon() const override {
        return slots[mountedSlot]._data ? &slots[mountedSlot] : nullptr;
    }
    // The range is tested before the slot is read, so any number may be passed and a wrong one
    // gives null.
    const WeaponInventory* GetWeapon(int slot) const override {
        return slot >= 0 && slot < 2 && slots[slot]._data ? &slots[slot] : nullptr;
    }
    float GetCurrentShotDelay() const override { return currentShotDelay; }
    float GetShotDelay() const override { return shotDelay; }
    float GetShotAngle() override { return shotAngle; }
    void RpcShot(const glm::vec3& p, const glm::vec3& f, float a, int owner) override {
        shots.push_back({p, f, a, owner});
    }
    void SendShot(const glm::vec3& p, const glm::vec3& f, float a) override {
        shots.push_back({p, f, a, -1});
    }

    bool GetBombReady() const override { return bombArea; }
    void SetBombArea(bool on) override { bombArea = on; }
    // A point beyond bombDistance is moved along its own direction onto the limit. From the origin
    // with a limit of 1000, (3000, 0, 4000) has length 5000 and direction (0.6, 0, 0.8), so it
    // becomes (600, 0, 800). A point on the player has length 0 and takes the other branch, so the
    // division is not reached.
    void SetBombAreaPosition(const glm::vec3& p) override {
        glm::vec3 d = p - position;
        const float len = glm::length(d);
        bombAreaPosition = len > bombDistance ? position + d / len * bombDistance : p;
    }
    glm::vec3 GetBombAreaPosition() const override { return bombAreaPosition; }

    // Uses find, because operator[] would insert missing kinds and cannot be called in a const
    // method.
    int GetInventory(INVENTORY kind) const override {
        auto it = inventory.find(kind);
        return it == inventory.end() ? 0 : it->second;
    }
    // Takes one item and logs it only if there is one. With a count of 1 the first call succeeds
    // and leaves 0; the second returns false and changes nothing.
    bool UseInventory(INVENTORY kind) override {
        auto it = inventory.find(kind);
        if (it == inventory.end() || it->second <= 0) return false;
        --it->second;
        used.push_back(kind);
        return true;
    }
    // Ignores its arguments, so a test decides the answer through the field alone.
    float GetHpRecovery(INVENTORY, float, float) const override { return recovery; }
    // The share of health reached once all recovery has arrived, at most 1. With nothing to
    // recover it is 0, not the current health share, so a recovery bar vanishes. For 40 of 100 hp
    // with 30 pending it gives 0.7, and an extra 50 caps it at 1. The check on maxHp also keeps
    // the division away from zero.
    float GetHpRecoveryRate(float extra) const override {
        if (maxHp <= 0 || pending + extra <= 0) return 0.0f;
        return std::min((hp + pending + extra) / maxHp, 1.0f);
    }
    float GetBoostTime() const override { return boostTime; }
    bool IsBoostMove() const override { return boostMove; }
    bool IsLeave() const override { return leave; }

    int GetKillerID() const override { return killerID; }
    const WeaponData* GetKillerWeapon() const override { return killerWeapon; }
    const SkinData* GetKillerSkin() const override { return killerSkin; }
    bool IsDrown() const override { return drown; }
    bool IsSuicide() const override { return suicide; }
    bool GetPlayZombie() const override { return playZombie; }
    void SetPlayZombie(bool on) override { playZombie = on; }
    bool IsZombieForm() const override { return zombieForm; }
    void SetZombieForm(bool on) override { zombieForm = on; }

    int GetKillPlayerCount() const override { return killPlayer; }
    int GetKillZombieCount() const override { return killZombie; }
    int GetKillSpecialCount() const override { return killSpecial; }
    int GetCurrentPoint() const override { return point; }

    // A refused call is not recorded, so sent holds only what would have gone out.
    bool Send(std::string_view method, relay::RpcTarget target, relay::ValueArray args) override {
        if (!hasView) return false;
        sent.push_back({std::string(method), target, std::move(args)});
        return true;
    }
    // The comparison yields 0 or 1, so the sum is the number of recorded calls with that name.
    size_t SentCount(std::string_view method) const {
        size_t n = 0;
        for (const SentCall& c : sent) n += c.method == method;
        return n;
    }
};

// Registers itself as the match the displays see while it lives.
class FakeMatch : public HudMatch {
public:
    FakePlayer* player = nullptr;
    // Searched in order by FindPlayerAndAI, which calls each entry without a null check, so it
    // must hold no null pointers.
    std::vector<HudCharacter*> others;
    bool master = true;
    int actor = 1;
    // The requests behind these counters are only counted; nothing is reset or moved.
    int uiResets = 0, normalDirections = 0, reposRandom = 0, reposTeam = 0;

    // Registering replaces whichever match was set before.
    FakeMatch() { HudMatch::Set(this); }
    ~FakeMatch() override {
        // Clears the registration only if it is still this one, so destroying an older fake does
        // not remove a newer one.
        if (HudMatch::Get() == this) HudMatch::Set(nullptr);
    }

    HudPlayer* GetPlayer() override { return player; }
    // The local player is tried first, so it wins over another character with the same id. An
    // unknown id gives null.
    HudCharacter* FindPlayerAndAI(int id) override {
        if (player && player->GetID() == id) return player;
        for (HudCharacter* c : others)
            if (c->GetID() == id) return c;
        return nullptr;
    }
    bool IsMasterClient() override { return master; }
    int GetLocalActor() override { return actor; }
    void UIReset() override { ++uiResets; }
    void NormalDirection() override { ++normalDirections; }
    void ReposRandom() override { ++reposRandom; }
    void ReposTeam() override { ++reposTeam; }
};

}  // namespace hudtest
