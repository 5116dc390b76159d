/*
 * Holds what players, AI players and zombies have in common: hit points, status, counters, body,
 * shadow, sounds and the remote calls that change them. Awake enters the unit in ObjectManager's
 * lists and registers the receivers; OnDestroy takes it out of the lists. A remote call reaches a
 * lambda from RegisterReceivers, which hands it to RpcDie, RpcInit, RpcActive, Damage or
 * SetStatus. Damage here lowers hit points without touching the status, and death arrives through
 * RpcDie. Kill counters end in ResetPoint, which reports the points the local player gained.
 */
#include "combat/unit.h"

#include <algorithm>

#include "combat/character_animation.h"
#include "combat/match_reports.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/options/option_manager.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/util/event_receiver.h"
#include "hud/hp_bar_ui.h"
#include "match/match_protocol.h"
#include "match/match_wide_receivers.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "world/ai_player.h"
#include "world/zombie.h"

namespace {

// Does nothing when the object is gone or was not set, so callers need not check optional parts
// such as the team shadows.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------- life

void Unit::Awake() {
    _view = GetComponent<NetworkView>();
    _ani = GetComponent<CharacterAnimation>();
    ObjectManager::AddUnit(this);
    // _type has to be set before Awake, since it picks the list. OnDestroy picks by the same
    // field, so a type changed in between would leave a stale entry behind.
    if (_type == UNIT_TYPE::USER)
        ObjectManager::AddPlayer(dynamic_cast<Player*>(this));
    else if (_type == UNIT_TYPE::AI)
        ObjectManager::AddAI(dynamic_cast<AIPlayer*>(this));
    else
        ObjectManager::AddZombie(this);
    _hpBarUI = gameObject()->GetComponentInChildren<HPBarUI>(true);
    _lastPos = transform()->position();
    // Both team shadows start hidden; InitShadow shows one once the unit has a team.
    if (_redShadow && _blueShadow) {
        Show(_redShadow, false);
        Show(_blueShadow, false);
    }
    _lastSendPoint = 0;
    if (_audio.get() == nullptr) _audio = GetComponent<engine::AudioSource>();
    if (NetworkView* view = _view.get()) RegisterReceivers(*view);
}

void Unit::OnDestroy() {
    _destroy = true;
    ObjectManager::RemoveUnit(this);
    if (_type == UNIT_TYPE::AI)
        ObjectManager::RemoveAI(dynamic_cast<AIPlayer*>(this));
    else if (_type == UNIT_TYPE::USER)
        ObjectManager::RemovePlayer(dynamic_cast<Player*>(this));
    else
        ObjectManager::RemoveZombie(this);
}

void Unit::Initialize(UNIT_TYPE) {
    _currentKillerID = 0;
    if (auto* receiver = gameObject()->GetComponentInChildren<EventReceiver>(true)) {
        // The callback stays with the receiver after this method returns, so it holds a Ref and
        // looks the unit up at each event; a hit event after the unit is gone does nothing.
        engine::Ref<Unit> self(this);
        receiver->_hit = [self] {
            if (Unit* u = self.get()) u->EventHit();
        };
    }
    if (CharacterAnimation* ani = _ani.get()) {
        ani->SetAnimator(gameObject()->GetComponentInChildren<engine::Animator>(true));
        ani->SetUnit(this);
    }
    Show(_shadow, OptionManager::GetEnableGraphic());
    _currentHP = _maxHP = DEFAULT_MAX_HP;
    _power = DEFAULT_POWER;
    if (_type == UNIT_TYPE::USER || _type == UNIT_TYPE::AI) {
        // A table without this record leaves the default maximum in place.
        if (const EtcData* e = DataManager::GetEtcData("player_hp")) _maxHP = e->_val1;
    }
    InitDropList();
}

void Unit::InitDropList() {
    // Cleared first so that a repeated Initialize does not double the list. Ids start at 1: three
    // items put ids 1, 2 and 3 at indexes 0, 1 and 2.
    _itemDrop.clear();
    const int count = DataManager::GetItemCount();
    for (int id = 1; id <= count; ++id) _itemDrop.push_back(DataManager::GetItemData(id));
}

void Unit::ResetCount() {
    _killPlayer = _killZombie = _killSpecial = _chickenCount = _zombieTamingCount = 0;
    ObjectManager::PointsChanged();
}

void Unit::AddCarryCount(int count) {
    // Does not go through ResetPoint, so no mission report is made here. GetCurrentPoint passes
    // the carry count on as well, so it enters the difference that ResetPoint takes after the next
    // kill.
    _chickenCount += count;
    ObjectManager::PointsChanged();
}

// ---------------------------------------------------------------- body

void Unit::ResetBody(const std::string& path) {
    // The old body goes before the new one is loaded. If the load yields nothing, _body is empty
    // and InitBody logs it.
    if (engine::GameObject* old = _body.get()) ResourceManager::Release(old);
    _body = ResourceManager::Load(path, transform(), glm::vec3(0.0f));
    InitBody();
}

void Unit::InitBody() {
    engine::GameObject* body = _body.get();
    if (!body) {
        NetworkView* view = GetView();
        engine::Log::Errorf("{} : body is null", view ? view->GetViewID() : 0);
        return;
    }
    // A body without this socket leaves _shotPoint as it was. Once that object is gone,
    // GetShotPointPosition falls back to a point 0.75 above the unit's position.
    if (engine::Transform* socket = body->transform()->FindDeep("Soc_Bullet"))
        _shotPoint = socket->gameObject();
}

// Team 1 gets the blue shadow, team 2 the red one and any other number the plain one. A unit that
// lacks either team shadow keeps the plain one whatever its team.
void Unit::InitShadow(int teamNumber) {
    if (!_redShadow || !_blueShadow) {
        Show(_shadow, true);
        return;
    }
    Show(_shadow, teamNumber != 1 && teamNumber != 2);
    Show(_redShadow, teamNumber == 2);
    Show(_blueShadow, teamNumber == 1);
}

// ---------------------------------------------------------------- queries

NetworkView* Unit::GetView() const {
    return _view.get();
}

CharacterAnimation* Unit::GetAnimation() const {
    return _ani.get();
}

float Unit::GetHPRate() const {
    // A maximum of 0 or less gives 0 instead of a division by zero.
    return _maxHP > 0.0f ? _currentHP / _maxHP : 0.0f;
}

bool Unit::IsSuicide() const {
    NetworkView* view = GetView();
    // The killer id is compared with an owner id, here and in GetKillerSkin, although RpcDie calls
    // its parameter viewID.
    return _killerID == (view ? view->GetOwnerID() : 0);
}

glm::vec3 Unit::GetShotPointPosition() const {
    if (engine::GameObject* p = _shotPoint.get()) return p->transform()->position();
    return transform()->position() + glm::vec3(0.0f, 0.75f, 0.0f);
}

int Unit::GetCurrentPoint() const {
    return DataManager::CalcPoint(_killPlayer, _killZombie, _killSpecial, _chickenCount);
}

// Players are matched by their view's owner id, AI players by their own id. The result is null
// when neither list holds the killer, so callers have to check it.
const SkinData* Unit::GetKillerSkin() const {
    for (Player* p : ObjectManager::GetPlayerList()) {
        NetworkView* view = p ? p->GetView() : nullptr;
        if (view && view->GetOwnerID() == _killerID) return p->GetSkin();
    }
    for (AIPlayer* ai : ObjectManager::GetAIList())
        if (ai && ai->GetID() == _killerID) return ai->GetSkin();
    return nullptr;
}

const WeaponData* Unit::GetWeaponData() {
    // The default is stored, not just returned, so SetStatus uses its animation from then on. If
    // the lookup finds nothing, the next call tries again.
    if (!_weaponData) _weaponData = DataManager::GetWeaponData("Default_Pistol");
    return _weaponData;
}

// ---------------------------------------------------------------- hit points

void Unit::SetCurrentHP(float hp) {
    // The inner max keeps the upper bound from falling below 0, because std::clamp is undefined
    // when its bounds are reversed. With a maximum of 10, 12 becomes 10 and -3 becomes 0.
    _currentHP = std::clamp(hp, 0.0f, std::max(_maxHP, 0.0f));
}

void Unit::HealHP(float hp) {
    SetCurrentHP(_currentHP + hp);
}

void Unit::Damage(float d, float, glm::vec3, int ownerID, int weaponID) {
    // Range and position play no part here: the full damage applies at any distance, and it does
    // not count as a head shot.
    Damage(d, false, ownerID, weaponID);
}

void Unit::Damage(float d, bool, int, int) {
    // In this mode damage is ignored while this client has no local player or that player has no
    // team yet (0).
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT) {
        Player* local = ObjectManager::GetPlayer();
        if (!local || local->GetTeamNumber() == 0) return;
    }
    // Negative damage counts as 0, so a hit of -5 cannot heal.
    SetCurrentHP(_currentHP - std::max(d, 0.0f));
}

void Unit::CriticalEffect(WEAPON_TYPE) {
    engine::GameObject* effect =
        ResourceManager::Load("Prefab/Effect/HeadShot", transform(), glm::vec3(0.0f, 2.0f, 0.0f));
    if (effect) ResourceManager::ReleaseAtTime(effect, 1.0f);
}

// ---------------------------------------------------------------- status

void Unit::SetStatus(UNIT_STATUS s) {
    // A unit that is no longer live takes no further status, and repeating the present one does
    // not restart its animation or play the die sound twice.
    if (!IsLive() || s == _status) return;
    _status = s;
    int weaponAni = _weaponData ? _weaponData->_ani : 0;
    // Zombies use animation set 0 whatever weapon record they hold.
    if (_type == UNIT_TYPE::ZOMBIE) weaponAni = 0;
    if (s == UNIT_STATUS::DIE) {
        PlayDieSound();
        Show(_shadow, false);
    }
    if (CharacterAnimation* ani = _ani.get()) ani->SetAnimation(s, weaponAni, 1.0f);
}

void Unit::SetTeamNumber(int teamNumber) {
    // An unchanged team sends no report and leaves the shadow as it is.
    if (teamNumber == _teamNumber) return;
    _teamNumber = teamNumber;
    InitShadow(teamNumber);
    MatchReports::TeamPlayersChanged();
}

// ---------------------------------------------------------------- counters

void Unit::AddKillPlayerCount(int count) {
    _killPlayer += count;
    // Missions are reported for the local player's own unit, with the increase and not the total:
    // going from 5 kills to 7 reports 2.
    if (_type == UNIT_TYPE::USER && ObjectManager::GetPlayer() == this)
        MatchReports::Mission(MISSION_TYPE::KILL_COUNT, static_cast<float>(count));
    ResetPoint();
}

void Unit::AddKillZombieCount(int count) {
    _killZombie += count;
    if (_type == UNIT_TYPE::USER && ObjectManager::GetPlayer() == this)
        MatchReports::Mission(MISSION_TYPE::ZOMBIE, static_cast<float>(count));
    ResetPoint();
}

void Unit::AddKillSpecialCount(int count) {
    _killSpecial += count;
    // Special zombies count toward the same mission as the others.
    if (_type == UNIT_TYPE::USER && ObjectManager::GetPlayer() == this)
        MatchReports::Mission(MISSION_TYPE::ZOMBIE, static_cast<float>(count));
    ResetPoint();
}

void Unit::ResetPoint() {
    ObjectManager::PointsChanged();
    const int p = GetCurrentPoint();
    // Reports the gain since the last call: from 30 to 45 points sends 15. A drop sends nothing,
    // but the base line below still follows it, so the next gain is measured from the lower value.
    if (p - _lastSendPoint > 0 && ObjectManager::GetPlayer() == this)
        MatchReports::Mission(MISSION_TYPE::POINT, static_cast<float>(p - _lastSendPoint));
    _lastSendPoint = p;
}

// ---------------------------------------------------------------- sounds

void Unit::PlayHitSound() {
    if (_hitClips.empty()) return;
    // The upper bound has to be exclusive, as size() is one past the last clip; the check above
    // rules out an empty list.
    PlayAudio(_hitClips[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(_hitClips.size())))]);
}

void Unit::PlayDieSound() {
    if (_dieClips.empty()) return;
    PlayAudio(_dieClips[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(_dieClips.size())))]);
}

void Unit::PlayAudio(const engine::AudioClip* clip) {
    engine::AudioSource* source = _audio.get();
    if (!source || !clip || !OptionManager::GetEnableEffect()) return;
    // Hit and die sounds share this one source, so a new clip replaces the one set before.
    source->SetClip(clip);
    source->Play();
}

// ---------------------------------------------------------------- water

void Unit::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->layer() != engine::LayerMask::kWater) return;
    if (_status == UNIT_STATUS::DIE) return;
    // Each client that sees the trigger marks the drowning, but the death call is left to the one
    // that owns the view, so it goes out once and not once per client.
    _isDrown = true;
    NetworkView* view = GetView();
    if (view && view->IsMine()) {
        _killerID = 0;
        // Weapon 0 is what RpcDie reads as drowning, so clients that did not see the trigger mark
        // it as well.
        view->RPC(rpc::RpcDie, relay::RpcTarget::All(), int32_t{0}, int32_t{0});
    }
}

// ---------------------------------------------------------------- remote calls

bool Unit::AcceptsStateCall(const RpcInfo&) const {
    // Asked before a death, init or active call changes the unit; this version accepts each of
    // them.
    return true;
}

void Unit::RegisterReceivers(NetworkView& view) {
    // The receivers are kept by the view, so they hold a Ref and not a bare pointer; me() gives
    // null once the unit is gone, and the call is dropped.
    engine::Ref<Unit> self(this);
    auto me = [self]() { return self.get(); };
    // The types listed have to match what the sender passes, which is why OnTriggerEnter writes
    // int32_t{0} twice.
    view.RegisterRpc<int32_t, int32_t>(rpc::RpcDie,
                                       [me](int32_t killer, int32_t weapon, const RpcInfo& info) {
                                           Unit* u = me();
                                           if (!u || !u->AcceptsStateCall(info)) return;
                                           u->RpcDie(killer, weapon);
                                       });
    view.RegisterRpc<float, bool, int32_t, int32_t>(
        rpc::RpcDamage,
        [me](float power, bool head, int32_t owner, int32_t weapon, const RpcInfo&) {
            if (Unit* u = me()) u->Damage(power, head, owner, weapon);
        });
    view.RegisterRpc<float, float, glm::vec3, int32_t, int32_t>(
        rpc::RpcBombDamage, [me](float power, float range, glm::vec3 pos, int32_t owner,
                                 int32_t weapon, const RpcInfo&) {
            if (Unit* u = me()) u->Damage(power, range, pos, owner, weapon);
        });
    view.RegisterRpc<>(rpc::RpcIdle, [me](const RpcInfo&) {
        if (Unit* u = me()) u->SetStatus(UNIT_STATUS::IDLE);
    });
    view.RegisterRpc<>(rpc::RpcFind, [me](const RpcInfo&) {
        if (Unit* u = me()) u->SetStatus(UNIT_STATUS::MOVE);
    });
    // Seven integers in a row: the compiler will not notice two that are swapped, so the order has
    // to agree with the sender and with RpcInit.
    view.RegisterRpc<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool>(
        rpc::RpcInit,
        [me](int32_t killP, int32_t killZ, int32_t killS, int32_t carry, int32_t weapon,
             int32_t status, int32_t team, bool active, const RpcInfo& info) {
            Unit* u = me();
            if (!u || !u->AcceptsStateCall(info)) return;
            u->RpcInit(killP, killZ, killS, carry, weapon, status, team, active);
        });
    view.RegisterRpc<bool>(rpc::RpcActive, [me](bool active, const RpcInfo& info) {
        Unit* u = me();
        if (!u || !u->AcceptsStateCall(info)) return;
        u->RpcActive(active);
    });
    MatchWideReceivers::Register(view);
}

void Unit::RpcDie(int viewID, int weaponID) {
    // A second death call would overwrite the killer and the weapon the
    // first one recorded, and the kill is credited from those.
    if (!IsLive()) return;
    // Killer, weapon and drowning are recorded before the status changes, so they are in place
    // when DIE takes effect.
    _currentKillerID = _killerID = viewID;
    _killerWeapon = DataManager::GetWeaponData(weaponID);
    if (weaponID == 0) _isDrown = true;
    SetStatus(UNIT_STATUS::DIE);
}

void Unit::RpcInit(int killP, int killZ, int killS, int carryC, int weaponId, int status, int team,
                   bool active) {
    _isInitialized = true;
    // Zeroed first so that the counts received replace the old ones: a unit at 3 kills that is
    // sent 5 ends at 5, not 8.
    ResetCount();
    AddKillPlayerCount(killP);
    AddKillZombieCount(killZ);
    AddKillSpecialCount(killS);
    AddCarryCount(carryC);
    // The status arrives as a plain integer, and one outside the enum's range is dropped. It is
    // assigned directly, not through SetStatus, so a unit that is already dead plays no die sound
    // or animation here.
    if (status >= static_cast<int>(UNIT_STATUS::READY) &&
        status <= static_cast<int>(UNIT_STATUS::NULL_))
        _status = static_cast<UNIT_STATUS>(status);
    // A unit that is not a Player stops here and takes no team, weapon or active flag from the
    // call.
    auto* player = dynamic_cast<Player*>(this);
    if (!player) return;
    player->SetTeamNumber(team);
    player->SetWeaponID(weaponId);
    if (_type != UNIT_TYPE::USER) return;
    const WeaponData* weapon = DataManager::GetWeaponData(weaponId);
    // The weapon tells the form: a user holding this one is in zombie form.
    if (weapon && weapon->_name == "ZombieHand") player->_isZombie = true;
    // A dead user stays hidden even if the call says active.
    gameObject()->SetActive(active && _status != UNIT_STATUS::DIE);
}

void Unit::RpcActive(bool active) {
    gameObject()->SetActive(active);
}
