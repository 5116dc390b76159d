#pragma once
// A bot character: a player driven on the master client. So far it carries
// its bot record and id from its spawn data, the weapons its record names
// and the team warp; its tree, movement, combat and death rules join with
// the bot subsystem.

#include "combat/player.h"

struct BotData;

class AIPlayer : public Player {
public:
    AIPlayer() { _type = UNIT_TYPE::AI; }

    void Awake() override;
    void Start() override;

    // The bot id (negative), or for a substitute the relay player id of the
    // player it stands in for.
    int GetID() const override { return _id; }
    // The bot record chosen at spawn from the bot id in its spawn data; null
    // for a substitute that stands in for a player who left.
    const BotData* GetBotData() const { return _data; }
    // The weapon the record names for the class, else the class's base weapon.
    const WeaponData* TypeToWeaponData(WEAPON_DETAIL weapon) const;
    // To a random spawn point of its own team, up to 3 m off it.
    void Warp();

protected:
    const BotData* _data = nullptr;
};
