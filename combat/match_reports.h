#pragma once
// What the characters tell the in-match interface and the play scene: the
// mission progress of the local player, kill notices and messages, the
// team and ranking panels, the displays shown at a (re)spawn, the revive
// flow. Each reaches its panel when the scene has one and does nothing
// otherwise, so characters work in scenes without an interface (tests,
// training) and before every panel exists.

#include <string>

#include "foundation/types/design_enums.h"
#include "foundation/types/game_enums.h"
#include "platform/core/ref.h"

namespace engine {
class GameObject;
}
class Player;

class MatchReports {
public:
    // Mission progress of the local player (only while the human display
    // is present): adds to the running mission when it is of that type.
    static void Mission(MISSION_TYPE type, float value);
    // A kill by the local player with a weapon of that class.
    static void MissionWeaponKill(WEAPON_DETAIL weapon);
    // The local player killed this player (a top-player mission).
    static void MissionKillTop(Player& victim);
    // The kill notice of the human or the zombie display, with the local
    // player's player-kill count.
    static void KillNotification(int count);
    static void ZombieKillNotification(int count);
    // A kill line in the message log.
    static void KillMessage(int killerID, const std::string& weaponName, int victimID);

    // The two-team panels: players changed team; a score changed.
    static void TeamPlayersChanged();
    static void TeamScoreChanged();
    // The teams are dealt for the local player: the wait panel goes, the
    // score panel, the top-left panel and the minimap come.
    static void TeamStarted();
    // The ranking panel of the scene.
    static void ResetRankUI();

    // The human display for the local player's new life.
    static void InitHud();
    // A new mission when the running one is finished.
    static void ResetMission();
    static void InventoryChanged();
    static void DamageTaken(float damage);
    // The displays of the play type, the ranking, the minimap and the team
    // score, at a (re)spawn of the local player.
    static void ShowMatchDisplays();
    // The scene's interface back to its start (a rejoin, a revive).
    static void UIReset();
    // The local player's death has played out: the revive or end flow.
    static void Revive();

    // The carrier took the chicken: the scene's chicken notice, told as the
    // local player's own, a team-mate's or an enemy's.
    static void ChickenMounted(Player& carrier);

    // Emoticons. `viewId` is the view the emoticon came through.
    // A finished two-team match: the result screen takes every emoticon.
    static void ResultEmoticon(int viewId, int emoticonId);
    // The local player's own: the shown result, leave or revive screen.
    static void OwnEmoticon(int viewId, int emoticonId);
    // The local player's killer's: the shown result screen, else the revive screen.
    static void KillerEmoticon(int viewId, int emoticonId);
    // A player who left on the ship: the leave notice instead of a bubble.
    static void LeaveEmoticon(Player& p, int emoticonId);
    // The bubble over a character (its body's vertical scale sets the
    // height), replacing the one `shown` holds.
    static void EmoticonBubble(engine::GameObject& character, float bodyScaleY, int emoticonId,
                               engine::Ref<engine::GameObject>& shown);
};
