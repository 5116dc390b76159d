// AIPlayer: a bot's death as every client handles it - the kill credit once
// per death, the local player's notices, the taunts, the drops - and after
// the die time its removal or, in the two-team mode, its revive.

#include <vector>

#include "combat/character_animation.h"
#include "combat/match_reports.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/weapon_data.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/regen_point.h"
#include "match/team_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "profile/ability_manager.h"
#include "profile/achievement_manager.h"
#include "world/ai_player.h"
#include "world/bot_death_rules.h"

namespace {

int DrawDefaultEmoticon() {
    return BotDeathRules::DrawEmoticon(DataManager::GetEmoticonList(EMOTICON_TYPE::DEFAULT));
}

}  // namespace

void AIPlayer::UpdateDeath() {
    if (!_isDrop) CreditDeath();
    _dieTimer += engine::Time::deltaTime();
    const bool drivenHere = IsDrivenHere();
    if (drivenHere && !_emoji && _dieTimer > BotDeathRules::EMOTE_DELAY) {
        _emoji = true;
        if (BotDeathRules::RollEmote())
            if (int emote = DrawDefaultEmoticon()) NetworkManager::SendEmoticon(GetView(), emote);
    }
    if (_dieTimer <= _dieTime) return;
    _dieTimer = 0.0f;
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT) {
        Revive();
    } else if (drivenHere) {
        NetworkView* view = GetView();
        if (!view || !view->IsBound() || !NetworkManager::Destroy(view))
            engine::Destroy(gameObject());
    }
}

void AIPlayer::CreditDeath() {
    const int bonus = ObjectManager::GetBonusGoldRate(_killerID);
    const bool teamMode = PlayManager::GetMode() == PLAY_MODE::TEAM_POINT;
    if (_killerID != _id) {
        Player* killer = ObjectManager::FindPlayerAndAI(_killerID);
        Player* local = ObjectManager::GetPlayer();
        if (killer) {
            killer->AddKillPlayerCount(1);
            MatchReports::ResetRankUI();
        }
        // A drowning has no weapon to name.
        if (!_killerWeapon && _killerID != 0)
            engine::Log::Error("Not found killer weapon data");
        else if (_killerWeapon && killer && killer == local)
            MatchReports::MissionWeaponKill(_killerWeapon->_detail);

        AddTeamPointsToKiller();
        if (!teamMode) MatchReports::ResetRankUI();

        CountKillByThisClient(local);

        if (_killerID != 0) {
            if (_killerWeapon) MatchReports::KillMessage(_killerID, _killerWeapon->_name, _id);
            if (_killerID < 0 && IsDrivenHere() && BotDeathRules::RollEmote()) {
                if (AIPlayer* killerBot = ObjectManager::FindAIPlayer(_killerID))
                    StartSequence(KillEmojiAction(engine::Ref<NetworkView>(killerBot->GetView())));
            }
        }
    }
    // Also after killing itself: the chicken must not vanish with the bot.
    DropChecken();
    // Every client, so whichever becomes master may make the next stoker.
    if (_stokerMarked) {
        ObjectManager::SetStoker(false);
        _stokerMarked = false;
    }
    if (IsDrivenHere())
        ObjectManager::ItemDrop(_itemDrop, transform()->position(), DROP_TYPE::PLAYER, bonus);
    DropZombieFood();
    _isDrop = true;
}

engine::Sequence AIPlayer::KillEmojiAction(engine::Ref<NetworkView> view) {
    co_await engine::WaitSeconds(BotDeathRules::KILL_EMOTE_DELAY);
    if (int emote = DrawDefaultEmoticon()) NetworkManager::SendEmoticon(view.get(), emote);
}

void AIPlayer::Revive() {
    _status = UNIT_STATUS::IDLE;
    if (CharacterAnimation* ani = GetAnimation()) ani->PlayIdle();
    _isDie = false;
    _isDrop = false;
    Initialize(UNIT_TYPE::AI);
    // The death took the capsule away; a bot revived standing still would
    // not get it back until it walked.
    if (engine::CharacterController* c = _controller.get()) c->SetEnabled(true);
    if (IsDrivenHere())
        if (RegenPoint* point = ObjectManager::RandomTeamRegenPoint(_teamNumber))
            Player::Warp(point->transform()->position(), transform()->rotation());
    SetInvincibilityTime(BotDeathRules::REVIVE_PROTECTION);
    _invicEffect = false;
}
