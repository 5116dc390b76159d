// Zombie: the attack, hits on it, its death and taming, and the calls its
// view receives.

#include <glm/geometric.hpp>

#include "combat/bullet.h"
#include "combat/character_animation.h"
#include "combat/match_reports.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/data/records/zombie_data.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "hud/hp_bar_ui.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "profile/achievement_manager.h"
#include "world/ai_player.h"
#include "world/zombie.h"

namespace {

constexpr const char* kHeartEffect = "Prefab/Effect/FX_Heart_Zombie";
constexpr const char* kHeartIdleEffect = "Prefab/Effect/FX_Heart_Zombie_idle";
constexpr const char* kHeadNode = "Bip001 HeadNub";
constexpr float kHeartTime = 1.5f;

// Saves a square root in range checks; the result may only be compared with a squared limit.
float Squared(const glm::vec3& d) {
    return glm::dot(d, d);
}

// Loads an effect on the head node so that it keeps its own size.
engine::GameObject* HeadEffect(engine::Transform* head, const char* path) {
    engine::GameObject* effect = ResourceManager::Load(path, head, glm::vec3(0.0f));
    if (!effect) return nullptr;
    // Cancels the head's own scale: at 2 the effect gets 0.5, so the product is 1 again. An axis
    // scaled to 0 has no inverse and keeps 1, which avoids a division by zero. Scales further up
    // the hierarchy are not cancelled.
    const glm::vec3 s = head->localScale();
    effect->transform()->SetLocalScale(glm::vec3(s.x != 0.0f ? 1.0f / s.x : 1.0f,
                                                 s.y != 0.0f ? 1.0f / s.y : 1.0f,
                                                 s.z != 0.0f ? 1.0f / s.z : 1.0f));
    return effect;
}

}  // namespace

// ---------------------------------------------------------------- receivers

void Zombie::RegisterReceivers(NetworkView& view) {
    Unit::RegisterReceivers(view);
    // The handlers outlive this call, so they hold a Ref and resolve it on each message; one that
    // arrives when the zombie no longer resolves is ignored.
    engine::Ref<Zombie> self(this);
    view.RegisterRpc<>(rpc::RpcZombieShot, [self](const RpcInfo&) {
        if (Zombie* z = self.get()) z->RpcZombieShot();
    });
    view.RegisterRpc<glm::vec3>(rpc::RpcShotSimple, [self](glm::vec3 target, const RpcInfo&) {
        if (Zombie* z = self.get()) z->RpcShotSimple(target);
    });
    view.RegisterRpc<int32_t, int32_t>(rpc::RpcClaimDie,
                                       [self](int32_t killer, int32_t weapon, const RpcInfo& info) {
                                           if (Zombie* z = self.get())
                                               z->OnKillClaim(killer, weapon, info);
                                       });
    view.RegisterRpc<int32_t>(rpc::RpcTameZombie, [self](int32_t tamer, const RpcInfo& info) {
        if (Zombie* z = self.get()) z->OnTamed(tamer, info);
    });
}

bool Zombie::AcceptsStateCall(const RpcInfo& info) const {
    return info.FromMaster() || info.FromOwner();
}

// ---------------------------------------------------------------- attack

void Zombie::UpdateAttack() {
    NetworkView* view = GetView();
    Unit* target = _targetPlayer.get();
    // A lost or inactive target ends the attack before the timer advances. The idle state goes out
    // as a call to all clients instead of being set here alone.
    if (!target || !target->gameObject()->activeInHierarchy()) {
        if (view) view->RPC(rpc::RpcIdle, relay::RpcTarget::All());
        return;
    }
    const glm::vec3 at = target->transform()->position();
    // Aims at the target's x and z but at the zombie's own height, so it turns about the vertical
    // axis and does not tilt towards a target above or below.
    transform()->LookAt({at.x, transform()->position().y, at.z});
    if (!_weaponData) return;
    const AttackCycle::Step step =
        _attack.Advance(engine::Time::deltaTime(), _weaponData->_time, _weaponData->_distance,
                        _weaponData->_type == WEAPON_TYPE::RANGE, GetPlayerDistance());
    switch (step) {
        case AttackCycle::Step::WAIT:
            return;
        case AttackCycle::Step::CHASE:
            if (view) view->RPC(rpc::RpcFind, relay::RpcTarget::All());
            break;
        case AttackCycle::Step::THROW:
            // Sends the target's position as seen here, so that all clients throw at the same
            // point even if their copies of the target stand elsewhere.
            if (view) view->RPC(rpc::RpcShotSimple, relay::RpcTarget::All(), at);
            break;
        case AttackCycle::Step::HIT:
            if (_weaponData->_damageSound)
                SoundManager::PlayEffect(_weaponData->_damageSound, transform()->position());
            // To the client that applies the victim's damage.
            if (auto* victim = dynamic_cast<Player*>(target))
                NetworkManager::SendHit(victim, _power, false, _teamID, _weaponData->_id);
            break;
    }
    // Reached only on frames when a strike was due, since WAIT returns earlier. Clearing the
    // target makes the next frame take the idle branch at the top.
    if (!target->IsLive()) _targetPlayer = nullptr;
}

void Zombie::RpcZombieShot() {
    if (Unit* target = _targetPlayer.get()) {
        const glm::vec3 at = target->transform()->position();
        transform()->LookAt({at.x, transform()->position().y, at.z});
    }
    // The displacement timer also runs during SHOT, so without this restart a check could fall due
    // as soon as that status ends, even right after the attack began.
    _displacement.Restart();
    SetStatus(UNIT_STATUS::SHOT);
}

void Zombie::RpcShotSimple(const glm::vec3& target) {
    if (!_weaponData) return;
    engine::GameObject* point = _shotPoint.get();
    // Without a shot point the throw starts 1 m above the zombie's position.
    const glm::vec3 start = point ? point->transform()->position()
                                  : transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f);
    engine::GameObject* o = ResourceManager::Load(Bullet::TEMPLATE, nullptr, start);
    auto* bullet = o ? o->GetComponent<Bullet>() : nullptr;
    if (!bullet) {
        // An object without a Bullet would have nothing to drive it, so it is given back at once.
        if (o) ResourceManager::Release(o);
        return;
    }
    // Only the client that drives the zombie reports what the throw hits.
    NetworkView* view = GetView();
    // The sent position is raised by 0.75 m before aiming: a target at height 2 is aimed at 2.75.
    bullet->Initialize(GetUnitType(), TEAM::ENEMY, target + glm::vec3(0.0f, 0.75f, 0.0f), _power,
                       _weaponData, 0.0f, 0.0f, _teamID, view && view->IsMine());
    if (engine::GameObject* flash =
            ResourceManager::Load("Prefab/Effect/FX_Gunflash", nullptr, start))
        ResourceManager::ReleaseAtTime(flash, 0.25f);
    if (CharacterAnimation* ani = GetAnimation()) ani->SetAnimation(UNIT_STATUS::SHOT, 0, 1.0f);
}

// ---------------------------------------------------------------- hits

void Zombie::Damage(float d, bool critical, int viewID, int weaponID) {
    if (!NetworkManager::GetMaster() || !IsLive()) return;
    // Runs before the rest because the death test below reads _currentHP as this hit leaves it.
    Unit::Damage(d, critical, viewID, weaponID);
    const int local = LocalActor();
    if (viewID == local)
        if (HPBarUI* bar = _hpBarUI.get()) bar->SetOn(HP_BAR_TIME);
    const glm::vec3 pos = transform()->position();
    for (Zombie* z : ObjectManager::GetZombieList())
        if (z && Squared(z->transform()->position() - pos) < ALERT_RANGE)
            z->_addDetect = TargetSearch::ALERT_DETECT;
    // An id of 0 means nobody has hit the zombie yet, so this test must come before the id is
    // overwritten. Later hits change only the id, which lets a zombie-form attacker become an
    // eligible target.
    if (_damagePlayer == 0) _search.Hasten();
    _damagePlayer = viewID;
    if (_currentHP > 0.0f) {
        PlayHitSound();
        return;
    }
    // Splits the reporting so that a kill has one announcer: a player's own client reports his
    // kills, and the master reports those of bots. Elsewhere the hit ends here without a message.
    const bool byBot =
        NetworkManager::IsMasterClient() && ObjectManager::FindAIPlayer(viewID) != nullptr;
    if (viewID == local || byBot) AnnounceDeath(viewID, weaponID);
}

void Zombie::AnnounceDeath(int viewID, int weaponID) {
    NetworkView* view = GetView();
    // The zombie's health is already used up when Damage calls this, so the announcement depends
    // on IsLive staying true until the death call takes effect, not turning false at zero health.
    if (!view || !IsLive()) return;
    const float now = engine::Time::time();
    // Further hits on a dying zombie would send the same claim again. A claim made at 10 s blocks
    // others until 10 s + CLAIM_RETRY; if the zombie is still alive then, the next fatal hit may
    // claim anew, so a claim that was dropped does not leave it undying.
    if (_claimedAt && now - *_claimedAt < CLAIM_RETRY) return;
    _claimedAt = now;
    // The master announces the death; anyone else asks the master, which
    // announces only the first claim it gets.
    if (NetworkManager::IsMasterClient())
        view->RPC(rpc::RpcDie, relay::RpcTarget::All(), int32_t{viewID}, int32_t{weaponID});
    else
        view->RPC(rpc::RpcClaimDie, relay::RpcTarget::Master(), int32_t{viewID}, int32_t{weaponID});
}

void Zombie::OnKillClaim(int killer, int weaponID, const RpcInfo& info) {
    NetworkView* view = GetView();
    // Once the zombie is dead on the master, later claims stop here, so the credit stays with the
    // first killer.
    if (!view || !NetworkManager::IsMasterClient() || !IsLive()) return;
    // A client claims only its own player's kills; bots' kills are the
    // master's own to announce.
    if (killer != info.sender || !DataManager::GetWeaponData(weaponID)) {
        engine::Log::Errorf("{} from {} for killer {} with weapon {}; dropped", rpc::RpcClaimDie,
                            info.sender, killer, weaponID);
        return;
    }
    view->RPC(rpc::RpcDie, relay::RpcTarget::All(), int32_t{killer}, int32_t{weaponID});
}

// ---------------------------------------------------------------- death

void Zombie::UpdateDeath() {
    // This method runs over many frames, but the credit, the collider and the heart are handled on
    // the first one only. The flag is set before the work so that no path can count the death
    // twice.
    if (!_isDrop) {
        _isDrop = true;
        CreditDeath();
        if (engine::Collider* capsule = _capsule.get()) capsule->SetEnabled(false);
        if (engine::GameObject* heart = _mineEffect.get()) ResourceManager::Release(heart);
        _mineEffect = nullptr;
    }
    _dieTimer += engine::Time::deltaTime();
    if (_dieTimer <= DEATH_TIME) return;
    // Hiding the body leaves the zombie object in place. If updates still arrive after another
    // DEATH_TIME, the steps below run again, which repeats a destroy request that was not
    // accepted.
    _dieTimer = 0.0f;
    HideBody();
    ObjectManager::RemoveTamingZombie(this);
    DestroyOverNetwork();
}

void Zombie::CreditDeath() {
    // May be null when the killer is no longer found; the personal counts are then skipped, but
    // the item drop still takes place.
    Player* killer = ObjectManager::FindPlayerAndAI(_killerID);
    const int bonus = ObjectManager::GetBonusGoldRate(_killerID);
    // Compared with the local player, so a client adds to the achievement only for its own user's
    // kills.
    if (killer && killer == ObjectManager::GetPlayer())
        AchievementManager::Add(ACHIEVEMENT_TYPE::ZOMBIE_KILL, 1);
    const bool special = _zombieData && _zombieData->_type == ZOMBIE_TYPE::SPECIAL;
    if (killer) {
        if (special)
            killer->AddKillSpecialCount(1);
        else
            killer->AddKillZombieCount(1);
        MatchReports::ResetRankUI();
    }
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT) {
        // A zombie without data counts as ordinary here, as it does for the kill counts and the
        // drop.
        const int points = static_cast<int>(special ? _teamSpecialPoint : _teamZombiePoint);
        for (Player* p : ObjectManager::GetPlayerList())
            if (p && p->GetID() == _killerID) TeamManager::AddTeamScore(p->GetTeamNumber(), points);
        for (AIPlayer* ai : ObjectManager::GetAIList())
            if (ai && ai->GetID() == _killerID)
                TeamManager::AddTeamScore(ai->GetTeamNumber(), points);
    }
    // The rest of this method is not tied to the master, but the drop is; otherwise each client
    // running it would drop its own items for one death.
    if (NetworkManager::IsMasterClient())
        ObjectManager::ItemDrop(_itemDrop, transform()->position(),
                                special ? DROP_TYPE::SPECIAL : DROP_TYPE::NORMAL, bonus);
}

void Zombie::HideBody() {
    if (engine::GameObject* body = _body.get()) body->SetActive(false);
}

void Zombie::DestroyOverNetwork() {
    if (_destroyRequested || !_controlledHere) return;
    // Keeps the result, so a refused request leaves the flag false and can be made again, while an
    // accepted one is never repeated.
    _destroyRequested = NetworkManager::Destroy(GetView());
}

// ---------------------------------------------------------------- taming

bool Zombie::SetTeamZombie(Unit* u) {
    // A _teamID of 0 means wild, so a zombie is tamed once. All refusals come before the first
    // write, and a false result therefore leaves the zombie and the tamer's count unchanged.
    if (!u || !IsLive() || _teamID != 0) return false;
    if (_zombieData && _zombieData->_type == ZOMBIE_TYPE::TREASURE) return false;
    NetworkView* tamerView = u->GetView();
    if (!tamerView) return false;
    _zombieTeam = u;
    // The owner id of the tamer's view is what OnTamed on the other clients compares with the
    // sender of the call.
    _teamID = tamerView->GetOwnerID();
    _randomData = 1;
    u->AddZombieTamingCount(1);
    // The heart and the list of tamed zombies belong to the local player, so a tamer who is
    // someone else gets neither here.
    if (u == ObjectManager::GetPlayer()) {
        StartSequence(CreateTamingEffect());
        ObjectManager::AddTamingZombie(this);
    }
    // Everyone learns the tamer at once, before the stream could say otherwise.
    if (NetworkView* view = GetView())
        view->RPC(rpc::RpcTameZombie, relay::RpcTarget::Others(), int32_t{_teamID});
    return true;
}

void Zombie::OnTamed(int tamer, const RpcInfo& info) {
    // A client tames for its own player only, a zombie-form one as this
    // client sees him, and only a live, wild, ordinary zombie.
    const Player* p = ObjectManager::FindPlayer(tamer);
    if (tamer != info.sender || !p || !p->IsZombie() || !IsLive() || _teamID != 0 || _zombieTeam)
        return;
    if (_zombieData && _zombieData->_type == ZOMBIE_TYPE::TREASURE) return;
    // Only the id is taken over; _zombieTeam and the heart are left to the tamer's own client.
    _teamID = tamer;
}

engine::Sequence Zombie::CreateTamingEffect() {
    engine::GameObject* body = _body.get();
    engine::Transform* head = body ? body->transform()->FindDeep(kHeadNode) : nullptr;
    if (!head) co_return;
    // The sequence sleeps for kHeartTime, during which the head or the burst may be destroyed.
    // Refs are kept across the wait and resolved again afterwards, since a raw pointer could
    // dangle. If the burst fails to load, there is no wait and the idle heart follows at once.
    engine::Ref<engine::Transform> headRef(head);
    if (engine::GameObject* burst = HeadEffect(head, kHeartEffect)) {
        engine::Ref<engine::GameObject> burstRef(burst);
        co_await engine::WaitSeconds(kHeartTime);
        if (engine::GameObject* b = burstRef.get()) ResourceManager::Release(b);
    }
    head = headRef.get();
    // UpdateDeath releases the heart only on its first frame, so one created after the death would
    // not be cleaned up there.
    if (!head || !IsLive()) co_return;
    // Only one heart is tracked, so the old one must go before its reference is overwritten.
    if (engine::GameObject* old = _mineEffect.get()) ResourceManager::Release(old);
    _mineEffect = HeadEffect(head, kHeartIdleEffect);
}
