// Player: the per-frame update of every player object on every client, and
// the bookkeeping of a death: kill credit, drops, the revive flow.

#include <algorithm>

#include "combat/character_animation.h"
#include "combat/inventory_rules.h"
#include "combat/match_reports.h"
#include "combat/mine.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/emoticon_data.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "profile/ability_manager.h"
#include "profile/achievement_manager.h"
#include "world/ai_player.h"

namespace {

// Seconds after death before the mines go and the revive flow starts.
constexpr float kDieDelay = 1.3f;
// Height a drowned body sinks per second.
constexpr float kSinkSpeed = 1.5f;
// Seconds after leaving on the ship before the character is hidden.
constexpr float kLeaveHideDelay = 0.5f;
// Squared distance below which a player counts as standing still.
constexpr float kMoveThreshold2 = 0.0001f;
// A dead player still counts for an emote this long after the kill.
constexpr float kEmoteWindow = 5.0f;

// A missing view counts as not ours, so callers can pass GetView() unchecked.
bool IsMineView(const NetworkView* view) {
    return view && view->IsMine();
}

// An emoticon to send as a bot's kill emote: one of the default records.
int DrawKillEmote() {
    // Returns 0 when there are no default records, which CreditDeath takes as no emote to send.
    // The list size is the upper bound of the draw, so the index is valid as long as Range
    // excludes that bound: with 3 records it must give 0 to 2.
    std::vector<const EmoticonData*> list = DataManager::GetEmoticonList(EMOTICON_TYPE::DEFAULT);
    if (list.empty()) return 0;
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))]->_id;
}

}  // namespace

// A copy bound to another client's view follows the stream; one that is ours, or has no bound
// view, skips that step. Following comes before PerFrame because UpdateLive compares this frame's
// position with the last one to choose between MOVE and IDLE.
void Player::Update() {
    NetworkView* view = GetView();
    if (view && view->IsBound() && !view->IsMine()) FollowStream();
    PerFrame();
}

// Runs one of three paths. A player who has left gets the hide timer and nothing else, so neither
// the timers nor the death bookkeeping run for him. Otherwise a live player gets UpdateLive and
// then UpdateTimers, and one with status DIE gets UpdateDeath. The status is read after UpdateLive
// because that call can change it.
void Player::PerFrame() {
    const float dt = engine::Time::deltaTime();
    if (_isLeave) {
        // _isEnd freezes the leave timer as well as the hiding.
        if (!_isEnd) {
            _leaveTimer += dt;
            if (_leaveTimer > kLeaveHideDelay && gameObject()->activeSelf())
                gameObject()->SetActive(false);
            if (CharacterAnimation* ani = _ani.get()) ani->PlayIdle();
        }
        return;
    }
    if (IsLive()) UpdateLive();
    if (_status != UNIT_STATUS::DIE) {
        UpdateTimers();
        return;
    }
    UpdateDeath();
}

void Player::UpdateLive() {
    const float dt = engine::Time::deltaTime();
    // Only when a model can be shown: a weapon without one would be mounted
    // again every frame.
    if (!_weapon) {
        const WeaponInventory* mounted = GetMountedWeapon();
        if (mounted && mounted->_data && CanShowWeapon(mounted->_data))
            MountWeapon(_slots.Mounted());
    }
    if (IsZombieForm()) {
        _zombieCurrentRecoveryTime += dt;
        const float tick = _stats._zombieRecoveryTime;
        // A tick of zero turns recovery off; without that test it would heal on nearly every
        // frame. The timer restarts from zero, so the overshoot is lost: with a tick of 1.0,
        // reaching 1.02 heals once and the next heal needs another full second.
        if (tick > 0.0f && _zombieCurrentRecoveryTime > tick) {
            _zombieCurrentRecoveryTime = 0.0f;
            SetCurrentHP(_currentHP + _stats._zombieRecoveryHp +
                         AbilityManager::GetValue(ABILITY::AUTO_RECOVERY));
        }
        if (_zombieBoostTime > 0.0f) _zombieBoostTime = std::max(0.0f, _zombieBoostTime - dt);
    } else {
        UpdateCrown();
    }
    const glm::vec3 position = transform()->position();
    // Movement is measured from positions, not input, so the same test works for copies driven by
    // the stream. The threshold is on the squared distance per frame: 0.0001 means a step of 0.01
    // units, whatever the frame rate.
    const glm::vec3 moved = position - _lastPos;
    const float moved2 = glm::dot(moved, moved);
    SetStatus(moved2 > kMoveThreshold2 ? UNIT_STATUS::MOVE : UNIT_STATUS::IDLE);
    _lastPos = position;
    if (IsMe()) MatchReports::Mission(MISSION_TYPE::MOVE, std::sqrt(moved2));
    UpdateMinigun();
}

// Acts on a change of leader only: the crown is loaded when this player is top without one and
// released when he is no longer top. If the body or its socket is missing, _crown stays empty and
// the search is repeated next frame.
void Player::UpdateCrown() {
    const bool top = ObjectManager::GetTopPlayer() == this;
    if (top && !_crown) {
        engine::GameObject* body = _body.get();
        engine::Transform* socket = body ? body->transform()->FindDeep("Soc_Crown") : nullptr;
        if (socket)
            _crown = ResourceManager::Load("Prefab/Equipment/Crown", socket, glm::vec3(0.0f));
    } else if (!top && _crown) {
        ResourceManager::Release(_crown.get());
        _crown.reset();
    }
}

// _minigunTimer is the barrel's spin, from 0 to 2, and is used directly as the animator speed. It
// changes by 2 per second, so a full spin-up or run-down takes one second. A _minigunTime less
// than about 0.15 seconds old counts as still shooting, and it has to be stamped from the same
// realtime clock. From full spin, "Shoot" clears roughly 1.15 seconds after the last stamp.
void Player::UpdateMinigun() {
    engine::Animator* ani = _minigunAni.get();
    if (!ani) return;
    const float dt = engine::Time::deltaTime();
    const float now = engine::Time::realtimeSinceStartup();
    if (now - _minigunTime > 0.15f) {
        // "Shoot" stays set while the spin runs down and is cleared at zero, which also ends this
        // branch's work. Shooting again before then resumes from the remaining spin instead of
        // from rest.
        if (ani->GetBool("Shoot")) {
            _minigunTimer = std::max(0.0f, _minigunTimer - 2.0f * dt);
            ani->SetSpeed(_minigunTimer);
            if (_minigunTimer <= 0.0f) ani->SetBool("Shoot", false);
        }
    } else {
        if (!ani->GetBool("Shoot")) ani->SetBool("Shoot", true);
        if (_minigunTimer < 2.0f) {
            _minigunTimer = std::min(2.0f, _minigunTimer + 2.0f * dt);
            ani->SetSpeed(_minigunTimer);
        }
    }
}

void Player::UpdateTimers() {
    const float dt = engine::Time::deltaTime();
    if (_currentShotSlow > 0.0f) {
        // The slow wears off at a tenth of real time: a value of 0.3 lasts three seconds.
        _currentShotSlow -= dt / 10.0f;
        if (_currentShotSlow <= 0.0f) _currentShotSlow = 0.0f;
    }
    UpdateInvincibility();
    _slots.Cooldown(dt);
    // The step works on a local pair of time left and tick timer. Both go back to the members
    // before HealHP, so the heal runs with the fields already advanced. The boost below follows
    // the same order.
    InventoryRules::Ticking bandage{_hpRecovery, _hpRecoveryTime};
    const float bandageHeal = InventoryRules::BandageStep(bandage, _stats._bandageRecoveryTick,
                                                          _stats._bandageRecoveryValue, dt);
    _hpRecovery = bandage.left;
    _hpRecoveryTime = bandage.timer;
    if (bandageHeal > 0.0f) HealHP(bandageHeal);
    InventoryRules::Ticking boost{_boostTime, _boostRecoveryTime};
    const float boostHeal = InventoryRules::BoostStep(boost, _stats._boostHpRecoveryTick,
                                                      _stats._boostHpRecoveryValue, dt);
    _boostTime = boost.left;
    _boostRecoveryTime = boost.timer;
    if (boostHeal > 0.0f) HealHP(boostHeal);
    UpdateFootSound();
}

// Runs on each frame spent dead, with two steps that happen once: _isDrop guards the credit and
// drops on the first frame, and _isDie guards the mines and revive flow after the delay. Both
// flags must be cleared before the same object can go through another death.
void Player::UpdateDeath() {
    const float dt = engine::Time::deltaTime();
    if (!_isDrop) CreditDeath();
    _dieTimer += dt;
    if (_dieTimer > kDieDelay && !_isDie) {
        _isDie = true;
        NetworkView* view = GetView();
        if (view) DestroyAllMine(view->GetViewID());
        // The mines are cleared on any client with a view for the victim, but the revive flow
        // belongs to the client that owns him, and bots have none.
        if (IsOwnedHere() && _type == UNIT_TYPE::USER) MatchReports::Revive();
    }
    if (_isDrown) {
        glm::vec3 p = transform()->position();
        p.y -= kSinkSpeed * dt;
        transform()->SetPosition(p);
    }
}

// The points are the victim's own value, cut to a whole number, so 2.9 gives 2. Human killers are
// matched by the owner id of their view and bots by their own id. Nothing here checks ownership,
// so the call is made on whichever client processes the death.
void Player::AddTeamPointsToKiller() const {
    if (PlayManager::GetMode() != PLAY_MODE::TEAM_POINT) return;
    const int points = static_cast<int>(_teamPlayerPoint);
    for (Player* p : ObjectManager::GetPlayerList())
        if (p && p->GetView() && p->GetView()->GetOwnerID() == _killerID)
            TeamManager::AddTeamScore(p->GetTeamNumber(), points);
    for (AIPlayer* ai : ObjectManager::GetAIList())
        if (ai && ai->GetID() == _killerID) TeamManager::AddTeamScore(ai->GetTeamNumber(), points);
}

// Goes on only where the killer id equals the owner id of this client's view; id 0 is refused so
// that a death without a killer is not credited. CreditDeath has already raised the killer's
// count, so the number reported includes this kill. A null local player skips the notifications
// and the human-play achievements.
void Player::CountKillByThisClient(Player* local) {
    NetworkView* mineView = NetworkManager::GetMaster();
    if (!mineView || _killerID == 0 || _killerID != mineView->GetOwnerID()) return;
    if (local) {
        if (local->GetPlayType() == PLAY_TYPE::HUMAN) {
            MatchReports::KillNotification(local->GetKillPlayerCount());
        } else if (local->GetPlayType() == PLAY_TYPE::ZOMBIE) {
            local->SetCurrentHP(local->GetCurrentHP() +
                                AbilityManager::GetValue(ABILITY::KILL_RECOVERY));
            MatchReports::ZombieKillNotification(local->GetKillPlayerCount());
        }
    }
    if (_killerWeapon) PlayManager::WeaponKill(_killerWeapon->_detail, 1);
    MatchReports::MissionKillTop(*this);
    const bool humanPlay = local && local->GetPlayType() != PLAY_TYPE::ZOMBIE;
    if (humanPlay) AchievementManager::Add(ACHIEVEMENT_TYPE::PLAYER_KILL, 1);
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT) {
        AchievementManager::Add(ACHIEVEMENT_TYPE::TEAM_PLAYER_KILL, 1);
        // HaveChicken() asks about the victim, so this has to run before CreditDeath releases the
        // chicken.
        if (HaveChicken()) AchievementManager::Add(ACHIEVEMENT_TYPE::CHICKEN_DELIVERY_KILL, 1);
    } else if (PlayManager::GetMode() == PLAY_MODE::DEFAULT && humanPlay) {
        AchievementManager::Add(ACHIEVEMENT_TYPE::SINGLE_PLAYER_KILL, 1);
    }
}

// Called once per death, on whichever client updates this object. Suicides and drownings give no
// kill credit; a suicide can still drop things, while drowned bodies and those over water do not.
// The kill count goes up first because the notifications read it.
void Player::CreditDeath() {
    NetworkView* view = GetView();
    if (!IsSuicide() && !_isDrown) {
        ObjectManager::GetBonusGoldRate(_killerID);  // no stat sets it; kept for the drop call
        Player* killer = ObjectManager::FindPlayerAndAI(_killerID);
        Player* local = ObjectManager::GetPlayer();
        if (killer) killer->AddKillPlayerCount(1);
        if (!_killerWeapon)
            engine::Log::Error("Not found killer weapon data");
        else if (killer && killer == local && local != this)
            MatchReports::MissionWeaponKill(_killerWeapon->_detail);

        AddTeamPointsToKiller();

        CountKillByThisClient(local);

        if (_killerID != 0) {
            if (_killerWeapon)
                MatchReports::KillMessage(_killerID, _killerWeapon->_name,
                                          view ? view->GetOwnerID() : 0);
            // A bot that killed gloats once: its emote goes out from the
            // client that owns the victim (the master for a bot), not from
            // every client that saw the death.
            if (_killerID < 0 && IsMineView(view)) {
                for (AIPlayer* ai : ObjectManager::GetAIList()) {
                    if (!ai || ai->GetID() != _killerID) continue;
                    if (int emote = DrawKillEmote())
                        NetworkManager::SendEmoticon(ai->GetView(), emote);
                }
            }
        }
    }
    if (!_isDrown && !OnWater()) {
        // The master's item drop for the victim joins with the item drops.
        DropZombieFood();
        DropChecken();
    }
    // Comes after the kill credit and the drops, because the achievement for killing a carrier
    // depends on the chicken still being held.
    ReleaseChicken();
    _isDrop = true;
}

// Pays out only on the killer's own client, and only if he plays as a zombie. Since killer is
// non-null and equal to local, local needs no check of its own. A victim with 3000 points and a
// _val1 of 2 gives 3 + 2 = 5 food.
void Player::DropZombieFood() {
    Player* killer = ObjectManager::FindPlayer(_killerID);
    Player* local = ObjectManager::GetPlayer();
    if (!killer || killer != local || local->GetPlayType() != PLAY_TYPE::ZOMBIE) return;
    const EtcData* food = DataManager::GetEtcData("zombie_food");
    if (!food) return;
    PlayManager::AddZombieModeFood(GetCurrentPoint() / 1000 + static_cast<int>(food->_val1));
}

void Player::DestroyAllMine(int viewID) {
    for (Mine* mine : ObjectManager::GetMines(viewID, true))
        if (mine) mine->Destroy();
}

// Judges by the layer of whatever the downward ray hits, so a solid surface above the water counts
// as dry. Hitting nothing also counts as dry.
bool Player::OnWater() const {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(transform()->position(), glm::vec3(0.0f, -1.0f, 0.0f), hit))
        return false;
    engine::GameObject* o = hit.gameObject();
    return o && o->layer() == engine::LayerMask::kWater;
}

// On the team mode's result screen the emote goes to that screen and nothing else happens.
// Otherwise a user's emote passes through the achievement, own-emote and killer reports before the
// bubble, while a bot's goes straight to the bubble.
void Player::RpcEmoticon(int emoticonId, const RpcInfo& info) {
    NetworkView* view = GetView();
    const int viewId = info.view ? info.view->GetViewID() : (view ? view->GetViewID() : 0);
    if (PlayManager::IsGameOver() && PlayManager::GetMode() == PLAY_MODE::TEAM_POINT) {
        MatchReports::ResultEmoticon(viewId, emoticonId);
        return;
    }
    if (_type == UNIT_TYPE::USER) {
        Player* local = ObjectManager::GetPlayer();
        if (IsOwnedHere()) {
            // An emote over a fresh kill counts once for that kill, however many follow.
            if (local && _playType != PLAY_TYPE::ZOMBIE) {
                // The mark sits on the victim, so one emote over three fresh kills counts three
                // times and a second emote over the same three adds nothing.
                for (Unit* u : ObjectManager::FindDeadUnits(local->GetID())) {
                    auto* victim = dynamic_cast<Player*>(u);
                    if (!victim || victim->_emojiCounted || victim->GetDieTimer() > kEmoteWindow)
                        continue;
                    victim->_emojiCounted = true;
                    AchievementManager::Add(ACHIEVEMENT_TYPE::USE_EMOJI, 1);
                }
            }
            MatchReports::OwnEmoticon(viewId, emoticonId);
        }
        // Owner 0 stands for no view and is excluded, or it would match a local player whose
        // killer id is still 0.
        const int owner = view ? view->GetOwnerID() : 0;
        if (local && owner != 0 && local->GetCurrentKillerID() == owner)
            MatchReports::KillerEmoticon(viewId, emoticonId);
        // Only the character's own client puts a bubble over it. A call made
        // here without the relay is this client's own.
        if (info.view && !info.FromOwner()) return;
        // A player who has left gets no bubble; the other clients report the emote as a leave
        // emoticon instead.
        if (_isLeave) {
            if (!IsOwnedHere()) MatchReports::LeaveEmoticon(*this, emoticonId);
            return;
        }
    }
    const engine::GameObject* body = _body.get();
    MatchReports::EmoticonBubble(*gameObject(), body ? body->transform()->localScale().y : 1.0f,
                                 emoticonId, _emoticonUI);
}
