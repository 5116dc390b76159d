/*
 * Tests three questions about a hit that several clients simulate: whether this client is the one
 * to report it, whether the team rule spares the victim, and whether the victim accepts the claim
 * it receives. ReportsHere has to pick a single reporter, and FromReporter judges on the victim's
 * side whether the sender can be that client. The functions are asked with plain flags and ids, so
 * no network or game objects are needed.
 */
#include "combat/hit_authority.h"

#include <gtest/gtest.h>

namespace {

using Shot = HitAuthority::Shot;

TEST(HitAuthority, ExactlyOneClientReports) {
    // Three clients: the shooter's (or the zombie's controller), the master, and a third.
    struct Client {
        // firedHere counts for a player's shot, master for a bot's, controlledHere for a zombie's
        // throw. Client 1 is the master in each row.
        bool firedHere, controlledHere, master;
    };
    struct Case {
        const char* what;
        UNIT_TYPE shooter;
        Client clients[3];
        int reporter;
    };
    const Case cases[] = {
        {"a player's shot",
         UNIT_TYPE::USER,
         {{true, false, false}, {false, false, true}, {false, false, false}},
         0},
        {"the master's own shot",
         UNIT_TYPE::USER,
         {{false, false, false}, {true, false, true}, {false, false, false}},
         1},
        {"a bot's shot",
         UNIT_TYPE::AI,
         {{false, false, false}, {false, false, true}, {false, false, false}},
         1},
        {"a zombie's throw",
         UNIT_TYPE::ZOMBIE,
         {{false, false, false}, {false, false, true}, {false, true, false}},
         2},
    };
    for (const Case& c : cases) {
        int reports = 0, who = -1;
        for (int i = 0; i < 3; ++i) {
            Shot s{.shooterType = c.shooter,
                   .firedHere = c.clients[i].firedHere,
                   .controlledHere = c.clients[i].controlledHere,
                   .isMasterClient = c.clients[i].master};
            // The sum has to be 1: no report loses the hit, and two would charge it twice. who
            // keeps the index of the last client that reported and stays -1 if none did.
            if (HitAuthority::ReportsHere(s)) ++reports, who = i;
        }
        EXPECT_EQ(reports, 1) << c.what;
        EXPECT_EQ(who, c.reporter) << c.what;
    }
}

TEST(HitAuthority, TeamRule) {
    using T = HitAuthority::Teams;
    struct Case {
        const char* what;
        T teams;
        bool spared;
    };
    // Equal numbers are not enough to be team-mates: before the deal both teams are 0 and nobody
    // is spared. The rows for one's own bomb and own shot differ in the bomb flag alone, and that
    // flips the answer.
    const Case cases[] = {
        {"team-mates in the two-team mode",
         {.teamMode = true,
          .localTeam = 1,
          .shooterKnown = true,
          .shooterTeam = 1,
          .victimTeam = 1},
         true},
        {"enemies",
         {.teamMode = true,
          .localTeam = 1,
          .shooterKnown = true,
          .shooterTeam = 1,
          .victimTeam = 2},
         false},
        {"one's own bomb hurts oneself",
         {.teamMode = true,
          .localTeam = 1,
          .shooterKnown = true,
          .shooterTeam = 1,
          .victimTeam = 1,
          .victimIsMe = true,
          .bomb = true},
         false},
        {"one's own shot does not",
         {.teamMode = true,
          .localTeam = 1,
          .shooterKnown = true,
          .shooterTeam = 1,
          .victimTeam = 1,
          .victimIsMe = true},
         true},
        {"before the deal",
         {.teamMode = true, .shooterKnown = true, .shooterTeam = 0, .victimTeam = 0},
         false},
        {"outside the two-team mode",
         {.localTeam = 1, .shooterKnown = true, .shooterTeam = 1, .victimTeam = 1},
         false},
        {"a shooter who left", {.teamMode = true, .localTeam = 1, .victimTeam = 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(HitAuthority::SparedByTeam(c.teams), c.spared) << c.what;
}

TEST(HitAuthority, VictimTakesOnlyTheReporter) {
    using C = HitAuthority::Claim;
    struct Case {
        const char* what;
        C claim;
        bool taken;
    };
    // The sign of ownerID tells the rows apart: above 0 a player, below 0 a bot, 0 a zombie nobody
    // tamed. Owner 3 with sender 2 is refused as a player's hit but accepted in the last row,
    // where both zombie flags are set. With owner 0, either flag alone is refused.
    const Case cases[] = {
        {"a player's hit from its own client", {.ownerID = 3, .sender = 3}, true},
        {"a player's hit from someone else", {.ownerID = 3, .sender = 2}, false},
        {"a hit credited to the master's player, sent by the master",
         {.ownerID = 1, .sender = 1, .senderIsMaster = true},
         true},
        {"a bot's hit from the master", {.ownerID = -2, .sender = 1, .senderIsMaster = true}, true},
        {"a bot's hit from a plain client", {.ownerID = -2, .sender = 3}, false},
        {"an untamed zombie's hit from a client driving zombies",
         {.ownerID = 0, .sender = 2, .zombieWeapon = true, .senderControlsAZombie = true},
         true},
        {"an untamed zombie's hit from a client driving none",
         {.ownerID = 0, .sender = 2, .zombieWeapon = true},
         false},
        {"owner 0 with a player's weapon",
         {.ownerID = 0, .sender = 2, .senderControlsAZombie = true},
         false},
        {"a tamed zombie's hit credited to its tamer, from its controller",
         {.ownerID = 3, .sender = 2, .zombieWeapon = true, .senderControlsAZombie = true},
         true},
    };
    for (const Case& c : cases) EXPECT_EQ(HitAuthority::FromReporter(c.claim), c.taken) << c.what;
}

}  // namespace
