/*
 * Decides from small snapshots of a shot or damage call who may report a hit and which reports
 * count. ReportsHere answers for the shooter's side and FromReporter for the victim's; the two
 * must stay in agreement or valid hits are refused.
 */
#include "combat/hit_authority.h"

bool HitAuthority::ReportsHere(const Shot& shot) {
    switch (shot.shooterType) {
        case UNIT_TYPE::USER:
            return shot.firedHere;
        case UNIT_TYPE::AI:
            return shot.isMasterClient;
        case UNIT_TYPE::ZOMBIE:
            return shot.controlledHere;
    }
    return false;
}

bool HitAuthority::SparedByTeam(const Teams& t) {
    if (!t.teamMode || t.localTeam == 0 || !t.shooterKnown) return false;
    if (t.shooterTeam != t.victimTeam) return false;
    return !(t.victimIsMe && t.bomb);
}

bool HitAuthority::FromReporter(const Claim& c) {
    // Tested before the owner id, so a claim that fails here can still pass by the ordinary owner
    // rules.
    if (c.zombieWeapon && c.senderControlsAZombie) return true;
    if (c.ownerID < 0) return c.senderIsMaster;
    if (c.ownerID > 0) return c.sender == c.ownerID;
    return false;  // owner 0 is a zombie nobody tamed: only its controller reports
}
