#pragma once
// Who reports a hit, and whose report a victim's client takes.
//
// Every client flies its own copy of every projectile, so each copy sees
// the hit; exactly one reports it: the shooter's client for a player's
// shot, the master for a bot's, the client that controls the zombie for a
// zombie's throw. The victim's client takes a damage call only from the
// client the same rule names, so a report from anyone else changes nothing.

#include <cstdint>

#include "foundation/types/game_enums.h"

class HitAuthority {
public:
    // A projectile or swing as this client sees it.
    struct Shot {
        UNIT_TYPE shooterType = UNIT_TYPE::USER;
        bool firedHere = false;       // the shooter is this client's own character
        bool controlledHere = false;  // a zombie's throw: this client controls the zombie
        bool isMasterClient = false;
    };
    // This client is the one that reports what the shot hits.
    static bool ReportsHere(const Shot& shot);

    // The two-team rule: team-mates do not hurt each other, except that
    // one's own explosives hurt oneself.
    struct Teams {
        bool teamMode = false;      // TEAM_POINT
        int localTeam = 0;          // this client's player's team number; 0 before the deal
        bool shooterKnown = false;  // the owner id names a player or bot here
        int shooterTeam = 0;
        int victimTeam = 0;
        bool victimIsMe = false;  // this client's own human character
        bool bomb = false;
    };
    static bool SparedByTeam(const Teams& t);

    // A damage call as the victim's client receives it.
    struct Claim {
        int32_t ownerID = 0;  // the attacker: an actor number, a bot's (negative) id, 0 a zombie
        int32_t sender = 0;   // the relay's stamp
        bool senderIsMaster = false;
        bool zombieWeapon = false;           // a weapon zombies attack with
        bool senderControlsAZombie = false;  // the sender drives at least one zombie here
    };
    // The call comes from the client that reports for its attacker: a
    // player's own client, the master for a bot, and for a zombie's attack
    // a client that drives zombies.
    static bool FromReporter(const Claim& c);
};
