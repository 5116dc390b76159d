#pragma once
// What the in-match displays read of the characters and ask of the match.
// The displays never hold a character: every frame they ask the match for
// the local player, and a killer or a kill line's players by id, and use
// the answer within that frame.
//
// HudMatch::Get() is the match the displays see; the scene that plays one
// sets it (MatchHudLink over the registry and the player characters), tests
// set fakes. With none set there is no local player, and every display
// behaves as its absence says.

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "foundation/types/game_enums.h"
#include "platform/relay/protocol.h"
#include "platform/relay/value.h"

namespace engine {
class GameObject;
}
struct SkinData;
struct WeaponData;
struct WeaponInventory;

// Any player or bot, as a display reads it.
class HudCharacter {
public:
    virtual ~HudCharacter() = default;

    virtual engine::GameObject* GetCharacterObject() const = 0;
    // A human's network owner id; a bot's (negative) id.
    virtual int GetID() const = 0;
    virtual std::string GetNickName() const = 0;
    virtual UNIT_TYPE GetUnitType() const = 0;
    virtual PLAY_TYPE GetPlayType() const = 0;
    // Zombie skin, zombie form or the zombie play type.
    virtual bool IsZombie() const = 0;
    // Never null: the skin record, or the one with id 1.
    virtual const SkinData* GetSkin() const = 0;
    virtual UNIT_STATUS GetStatus() const = 0;
    virtual int GetTeamNumber() const = 0;
    bool IsLive() const { return GetStatus() != UNIT_STATUS::DIE; }
    virtual float GetCurrentHP() const = 0;
    virtual float GetMaxHP() const = 0;
};

// The local player's own character.
class HudPlayer : public HudCharacter {
public:
    virtual glm::vec3 GetPosition() const = 0;
    virtual glm::vec3 GetForward() const = 0;

    // ---- controls ----
    // One frame of stick input in the character's frame and a turn in degrees.
    virtual void PlayerMove(const glm::vec3& move, float turn) = 0;
    // In a shot or a throw.
    virtual bool GetShot() const = 0;
    // False while more than 5 s of spawn protection remain.
    virtual bool IsContol() const = 0;
    virtual const WeaponInventory* GetMountedWeapon() const = 0;
    virtual const WeaponInventory* GetWeapon(int slot) const = 0;
    virtual float GetCurrentShotDelay() const = 0;
    virtual float GetShotDelay() const = 0;
    // A random spread for the next shot, degrees.
    virtual float GetShotAngle() = 0;
    // The shot of the training scene: simulated here, sent nowhere.
    virtual void RpcShot(const glm::vec3& pos, const glm::vec3& forward, float angle,
                         int ownerID) = 0;
    // A match shot: "RpcShot" to every client with this client as owner.
    virtual void SendShot(const glm::vec3& pos, const glm::vec3& forward, float angle) = 0;

    // ---- bombs ----
    virtual bool GetBombReady() const = 0;
    virtual void SetBombArea(bool on) = 0;
    // Kept within the player's bomb distance by the player.
    virtual void SetBombAreaPosition(const glm::vec3& point) = 0;
    virtual glm::vec3 GetBombAreaPosition() const = 0;

    // ---- inventory and recovery ----
    virtual int GetInventory(INVENTORY kind) const = 0;
    // Consumes one and applies it; false when none is held.
    virtual bool UseInventory(INVENTORY kind) = 0;
    virtual float GetHpRecovery(INVENTORY kind, float rate, float limitRate) const = 0;
    virtual float GetHpRecoveryRate(float extra) const = 0;
    virtual float GetBoostTime() const = 0;
    virtual bool IsBoostMove() const = 0;
    virtual bool IsLeave() const = 0;

    // ---- death ----
    virtual int GetKillerID() const = 0;
    virtual const WeaponData* GetKillerWeapon() const = 0;
    // The killer's skin, or null when the killer is not found.
    virtual const SkinData* GetKillerSkin() const = 0;
    virtual bool IsDrown() const = 0;
    virtual bool IsSuicide() const = 0;
    // The player goes on as a zombie (a zombie revive) / is in zombie form.
    virtual bool GetPlayZombie() const = 0;
    virtual void SetPlayZombie(bool on) = 0;
    virtual bool IsZombieForm() const = 0;
    virtual void SetZombieForm(bool on) = 0;

    // ---- this match's counters ----
    virtual int GetKillPlayerCount() const = 0;
    virtual int GetKillZombieCount() const = 0;
    virtual int GetKillSpecialCount() const = 0;
    virtual int GetCurrentPoint() const = 0;

    // A remote call through the player's own network view; false when it
    // has none or is not in a room.
    virtual bool Send(std::string_view method, relay::RpcTarget target, relay::ValueArray args) = 0;
};

class HudMatch {
public:
    virtual ~HudMatch() = default;

    // The local player's character, or null.
    virtual HudPlayer* GetPlayer() = 0;
    // A player by network owner id, else a bot by id; null when neither.
    virtual HudCharacter* FindPlayerAndAI(int id) = 0;
    virtual bool IsMasterClient() = 0;
    // This client's actor number in the room.
    virtual int GetLocalActor() = 0;

    // ---- the play scene ----
    // The play displays back after a death screen.
    virtual void UIReset() = 0;
    // The camera back to following the player.
    virtual void NormalDirection() = 0;
    // The local player to a random spawn point / to one of its team's.
    virtual void ReposRandom() = 0;
    virtual void ReposTeam() = 0;

    // Null clears; whoever sets a match clears it again when it goes.
    static void Set(HudMatch* match);
    static HudMatch* Get();
    // Null-safe: the local player of the current match.
    static HudPlayer* Player();
};
