// Player: construction, the first frame, (re)initialisation, status, team
// number and labels, protection, leaving by ship, revive, and the remote
// calls of the player's life.

#include "combat/player.h"

#include "foundation/data/records/skin_data.h"
#include "foundation/data/records/weapon_data.h"
#include "platform/anim/animator.h"
#include "platform/ui/text_effects.h"

#include <algorithm>
#include <cmath>

#include "combat/character_animation.h"
#include "combat/match_reports.h"
#include "combat/movement_rules.h"
#include "foundation/data/data_manager.h"
#include "foundation/resources/resource_manager.h"
#include "hud/hp_bar_ui.h"
#include "hud/nickname_ui.h"
#include "match/join_time_rules.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/layers.h"
#include "platform/render/body.h"
#include "platform/render/line_renderer.h"
#include "world/ai_player.h"

namespace {

// Passes over a missing object, so callers need not check whether the character has that part.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

}  // namespace

Player::Player() {
    _type = UNIT_TYPE::USER;
}

// ---------------------------------------------------------------- who it is

int Player::GetID() const {
    // 0 stands for a character without a view.
    NetworkView* view = GetView();
    return view ? view->GetOwnerID() : 0;
}

bool Player::IsOwnedHere() const {
    NetworkView* view = GetView();
    if (view && view->IsBound()) return view->IsMine();
    // Outside a room only the local player's own character is this client's.
    return _team == TEAM::PLAYER;
}

bool Player::IsNew(const relay::Player& p) const {
    NetworkView* view = GetView();
    return view && view->GetOwnerID() == p.actor;
}

// Wider than IsZombieForm: skin 12 counts as well. The choice of body and start weapon in this
// file asks IsZombieForm instead.
bool Player::IsZombie() const {
    return (_skin && _skin->_id == 12) || IsZombieForm();
}

bool Player::IsContol() const {
    // Exactly 5 seconds already gives control. A protection of 8 seconds therefore holds the
    // character still for the first 3 and protects it while it moves for the other 5.
    return _invincibilityTime <= MovementRules::NO_CONTROL_PROTECTION;
}

int Player::GetCurrentPoint() const {
    if (_playType == PLAY_TYPE::HUMAN) return Unit::GetCurrentPoint();
    // In zombie play the player kills alone make the points; the second amount is passed as 0.
    if (_playType == PLAY_TYPE::ZOMBIE) return DataManager::CalcZombieModePoint(_killPlayer, 0);
    return 0;
}

// ---------------------------------------------------------------- first frame

void Player::Awake() {
    Unit::Awake();
    if (NetworkView* view = GetView()) view->SetObserved(this);
}

void Player::Start() {
    FirstFrame();
    // Set after the first frame's work. Until then SetWeaponID just stores the id, and Initialize
    // mounts the stored one on other clients' copies.
    _started = true;
}

void Player::FirstFrame() {
    _view = GetComponent<NetworkView>();
    NetworkView* view = GetView();
    const bool mine = IsOwnedHere();
    if (view) {
        // Entry 1 of the spawn data is the play type and entry 0 the start weapon, read by
        // SpawnWeaponID. If entry 1 is missing, not an integer or another type, _playType keeps
        // its value.
        const relay::ValueArray& data = view->GetInstantiationData();
        if (data.size() > 1 && data[1].IsInt() &&
            data[1].AsInt() == static_cast<int>(PLAY_TYPE::ZOMBIE))
            _playType = PLAY_TYPE::ZOMBIE;
    }
    if (NetworkManager::HasCustomProperties(RoomProperties::ZOMBIE) &&
        _playType == PLAY_TYPE::ZOMBIE) {
        _isZombie = true;
        // These displays belong to this client's screen, so another player's zombie must not
        // switch them off.
        if (mine) {
            if (engine::GameObject* shot = ObjectManager::GetShotUI()) shot->SetActive(false);
            if (engine::GameObject* marker = ObjectManager::GetTargetedUI())
                marker->SetActive(false);
        }
    }
    _isLeave = _isEnd = false;
    if (view && !mine) {
        JoinTimeRules::SendClocksTo(view);
        // A player who comes after the deal is given the smaller team.
        if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && NetworkManager::IsMasterClient() &&
            TeamManager::GetStart() && _teamNumber == 0) {
            // With 3 blue and 2 red the newcomer goes to red; equal numbers go to blue. The number
            // is sent to all, so the copies on the other clients take the same team as the one
            // here.
            const size_t blue = ObjectManager::FindTeamPlayers(TEAM_TYPE::BLUE_TEAM).size();
            const size_t red = ObjectManager::FindTeamPlayers(TEAM_TYPE::RED_TEAM).size();
            const int team = red < blue ? static_cast<int>(TEAM_TYPE::RED_TEAM)
                                        : static_cast<int>(TEAM_TYPE::BLUE_TEAM);
            view->RPC(rpc::RpcTeamNumber, relay::RpcTarget::All(), int32_t{team});
        }
        // Tallies kept under the owner's number are put back on this fresh copy. They are added,
        // not assigned, so this must run once per copy.
        if (const TeamData* saved = TeamManager::HasPlayerData(view->GetOwnerID())) {
            AddKillPlayerCount(saved->_player_kill);
            AddKillZombieCount(saved->_zombie_kill);
            AddKillSpecialCount(saved->_special_kill);
            AddCarryCount(saved->_carry_Chicken);
        }
    }
    // A local character that starts when its team is already known tells the room itself. The
    // RpcTeamNumber receiver takes this as the owner's own claim, without a new deal by the
    // master.
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && mine && TeamManager::IsStart() &&
        TeamManager::GetTeam() != 0) {
        view->RPC(rpc::RpcTeamNumber, relay::RpcTarget::All(), int32_t{TeamManager::GetTeam()});
        MatchReports::TeamStarted();
    }
    _leaveTimer = 0.0f;
    if (view) {
        relay::Client* client = NetworkManager::GetClient();
        const relay::Player* owner = client ? client->FindPlayer(view->GetOwnerID()) : nullptr;
        // Has to come before InitNicknameUI, which writes _nickname on the label.
        if (owner) _nickname = owner->nickname;
    }
    if (const EtcData* e = DataManager::GetEtcData("team_player_kill_point"))
        _teamPlayerPoint = e->_val1;
    InitNicknameUI();
    Show(_redArrow, false);
    Show(_blueArrow, false);
    MatchReports::ResetRankUI();
    MatchReports::TeamScoreChanged();
    if (mine && PlayManager::Mission()) MatchReports::ResetMission();
    // Comes last because it builds on what was found above: the play type decides the extra HP,
    // and the stored weapon id is mounted on other players' copies.
    Initialize(UNIT_TYPE::USER);
}

// ---------------------------------------------------------------- initialisation

void Player::Initialize(UNIT_TYPE type) {
    // Initialize serves the first frame and each revive, so what an earlier life left behind is
    // given back before anything new is made.
    if (engine::GameObject* bubble = _emoticonUI.get()) ResourceManager::Release(bubble);
    _emoticonUI.reset();
    ReleaseStats();
    ResetAbilities();
    ResetWeaponUpgrades();
    // The weapon model and the crown hang on the body about to be replaced;
    // they go back to their pools first, or the old body would keep them.
    if (engine::GameObject* model = _weapon.get()) ResourceManager::Release(model);
    _weapon.reset();
    if (engine::GameObject* crown = _crown.get()) ResourceManager::Release(crown);
    _crown.reset();
    if (IsZombieForm())
        ResetBody("Prefab/Zombie/zp");
    else
        LoadSkin();
    Unit::Initialize(type);
    LoadEtc();
    _maxHP += _stats._bonusHp;
    if (_playType == PLAY_TYPE::ZOMBIE) _maxHP += static_cast<float>(PlayManager::GetZombieHPAdd());
    // Filled after the bonuses are in, so a life starts at full health: a base of 100 with a bonus
    // of 20 starts at 120 of 120.
    _currentHP = _maxHP;
    _lastMoveSpeed = 0.0f;
    // Puts the start weapon into the sub slot, which the mount on the next line takes it from; the
    // two cannot be swapped.
    SetDefaultWeapon();
    MountWeapon(SUB_WEAPON_SLOT);
    if (_team == TEAM::PLAYER) {
        MatchReports::InitHud();
        SetTeam(TEAM::PLAYER);
        if (engine::CharacterController* c = _controller.get()) {
            c->Move(glm::vec3(0.0f));
            c->SimpleMove(glm::vec3(0.0f));
        }
    } else if (!_revive) {
        // Another character's first life: it becomes an enemy and shows the weapon id received so
        // far. After a revive this is skipped, and the sub weapon mounted above stays in hand.
        _team = TEAM::ENEMY;
        MountWeaponID(_weaponID);
    }
    if (engine::LineRenderer* line = _pointer.get()) line->SetEnabled(_team == TEAM::PLAYER);
    InitBombDistance();
    // A caller passing the AI type keeps its death timer and flags as they are and has to reset
    // them itself.
    if (type != UNIT_TYPE::AI) {
        _dieTimer = 0.0f;
        _isShot = _isDie = _isDrop = _isDrown = false;
    }
    _emojiCounted = false;
    if (IsZombieForm()) {
        ResetPlayerStats();
        if (engine::LineRenderer* line = _pointer.get()) line->SetEnabled(false);
    }
    _hpRecoveryTime = _hpRecovery = _boostTime = _boostRecoveryTime = 0.0f;

    NetworkView* view = GetView();
    if (view && view->IsMine() && _type == UNIT_TYPE::USER) {
        // With a saved snapshot at hand, the owner sends its tallies, weapon, status, team and
        // visibility to the other clients, whose copies have no other source for them here.
        // Without a mounted weapon the default id is sent. ResetPlayerData follows the send, since
        // the snapshot has then done its work.
        if (std::optional<RoomData> snapshot = PlayManager::LoadPlayerData()) {
            MatchReports::UIReset();
            const WeaponInventory* mounted = GetMountedWeapon();
            const int weaponId =
                mounted && mounted->_data ? mounted->_data->_id : DEFAULT_WEAPON_ID;
            view->RPC(rpc::RpcInit, relay::RpcTarget::Others(), int32_t{_killPlayer},
                      int32_t{_killZombie}, int32_t{_killSpecial}, int32_t{_chickenCount},
                      int32_t{weaponId}, static_cast<int32_t>(_status), int32_t{_teamNumber},
                      gameObject()->activeSelf());
            PlayManager::ResetPlayerData();
        }
    }
}

// Ends in DEFAULT_WEAPON_ID on each failure: no view, no data, an entry that is not an integer, an
// unknown id, or a weapon of another class.
int Player::SpawnWeaponID() const {
    NetworkView* view = GetView();
    if (!view) return DEFAULT_WEAPON_ID;
    const relay::ValueArray& data = view->GetInstantiationData();
    if (data.empty() || !data[0].IsInt()) return DEFAULT_WEAPON_ID;
    // The spawn names the owner's handgun; anything else is not a start weapon.
    const WeaponData* w = DataManager::GetWeaponData(data[0].AsInt());
    return w && w->_detail == WEAPON_DETAIL::HG ? w->_id : DEFAULT_WEAPON_ID;
}

void Player::SetDefaultWeapon() {
    // Later choices replace earlier ones: the default, then the spawn's weapon for a player or a
    // handgun for a bot, then the zombie's melee weapon whoever it is. A missing record leaves the
    // choice made before it.
    int id = DEFAULT_WEAPON_ID;
    if (_type == UNIT_TYPE::USER && GetView())
        id = SpawnWeaponID();
    else if (auto* bot = dynamic_cast<AIPlayer*>(this))
        if (const WeaponData* w = bot->TypeToWeaponData(WEAPON_DETAIL::HG)) id = w->_id;
    if (IsZombieForm())
        if (const WeaponData* melee = DataManager::GetWeaponData("Zombie_Melee")) id = melee->_id;
    SetWeapon(SUB_WEAPON_SLOT, DataManager::GetWeaponData(id));
}

// ---------------------------------------------------------------- status

void Player::SetStatus(UNIT_STATUS s) {
    // A character that has left or is no longer live takes no new status here, so a second death
    // does not repeat the clean-up below. RpcRevive gets round this by writing _status directly.
    if (_isLeave || !IsLive() || s == _status) return;
    Unit::SetStatus(s);
    if (s == UNIT_STATUS::DIE) {
        // Death shuts down what would go on acting or showing: running sequences, the controller,
        // the shield, the aiming line and the bomb markers. The shield goes back to its pool
        // before the reference is cleared, or it could not be returned any more.
        StopAllSequences();
        if (engine::CharacterController* c = _controller.get()) c->SetEnabled(false);
        if (engine::GameObject* shield = _invincibilityEffect.get())
            ResourceManager::Release(shield);
        _invincibilityEffect.reset();
        if (CharacterAnimation* ani = _ani.get()) ani->StopAllSequences();
        if (engine::LineRenderer* line = _pointer.get()) line->SetEnabled(false);
        Show(_bombArea, false);
        Show(_bombTarget, false);
        NetworkView* view = GetView();
        Player* local = ObjectManager::GetPlayer();
        // The local player's killer has died: nobody to take revenge on.
        if (local && local != this && local->_killerID > 0 && view &&
            local->_killerID == view->GetOwnerID() && !IsOwnedHere())
            local->ResetKillerID();
        // The death view is for this client's own player; bots run on the same class and must not
        // start it.
        if (IsOwnedHere() && _type == UNIT_TYPE::USER) ObjectManager::DieDirection();
    } else if (s == UNIT_STATUS::MOVE || s == UNIT_STATUS::IDLE) {
        gameObject()->SetActive(true);
        // Takes back the switch-off made at death, so a revived character collides and moves
        // again.
        if (engine::CharacterController* c = _controller.get()) c->SetEnabled(true);
        _isMove = s == UNIT_STATUS::MOVE;
    }
}

// ---------------------------------------------------------------- team

void Player::SetTeam(TEAM team) {
    _team = team;
    ShowBodyKind();
    // For other teams the HP bar is left as it is; over the local player's own character it is
    // hidden.
    if (team != TEAM::PLAYER) return;
    if (HPBarUI* bar = gameObject()->GetComponentInChildren<HPBarUI>(true))
        bar->gameObject()->SetActive(false);
}

void Player::SetTeamNumber(int teamNumber) {
    Unit::SetTeamNumber(teamNumber);
    InitNicknameUI();
    ShowBodyKind();
    // Labels and colours depend on the comparison with the local player's team. A change of
    // another character concerns that character alone, but a change of the local one can turn
    // anybody from enemy to team-mate, so all are refreshed.
    if (ObjectManager::GetPlayer() != this) return;
    for (Player* p : ObjectManager::GetPlayerList())
        if (p) {
            p->InitNicknameUI();
            p->ShowBodyKind();
        }
    for (AIPlayer* ai : ObjectManager::GetAIList())
        if (ai) {
            ai->InitNicknameUI();
            ai->ShowBodyKind();
        }
}

void Player::InitBody() {
    Unit::InitBody();
    // A new body arrives with its own render kinds, so the colour has to be set again each time
    // the body is made.
    ShowBodyKind();
}

void Player::ShowBodyKind() {
    engine::GameObject* body = _body.get();
    if (!body) return;
    using engine::RenderKind;
    // Enemy is the answer unless something better fits. Team 0 means not dealt yet, so two
    // characters both at 0 do not count as team-mates.
    RenderKind kind = RenderKind::Enemy;
    const Player* local = ObjectManager::GetPlayer();
    if (IsMe())
        kind = RenderKind::OwnPlayer;
    else if (local && PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && _teamNumber != 0 &&
             _teamNumber == local->GetTeamNumber())
        kind = RenderKind::TeamMate;
    // Only the character's own shapes: a zombie-form body keeps its zombie
    // colour, and the weapon and other parts on the body keep theirs.
    for (engine::Body* b : body->GetComponentsInChildren<engine::Body>(true))
        if (b->kind() == RenderKind::OwnPlayer || b->kind() == RenderKind::TeamMate ||
            b->kind() == RenderKind::Enemy)
            b->SetKind(kind);
}

void Player::InitNicknameUI() {
    // The flag is kept apart from the reference because an empty reference cannot tell a search
    // that found nothing from one not made yet; without it a character without a label would be
    // searched each time.
    if (!_nicknameLookedUp) {
        _nicknameUI = gameObject()->GetComponentInChildren<NicknameUI>(true);
        _nicknameLookedUp = true;
    }
    NicknameUI* label = _nicknameUI.get();
    // Hidden before the checks, so each early return leaves no outdated label on screen.
    if (label) label->gameObject()->SetActive(false);
    Player* local = ObjectManager::GetPlayer();
    if (!label || !local) return;
    InitNicknameUI(_teamNumber, local->GetTeamNumber());
}

void Player::InitNicknameUI(int teamNumber, int myTeamNumber) {
    if (!_nicknameLookedUp) {
        _nicknameUI = gameObject()->GetComponentInChildren<NicknameUI>(true);
        _nicknameLookedUp = true;
    }
    NicknameUI* label = _nicknameUI.get();
    if (!label) return;
    label->gameObject()->SetActive(false);
    // The label is for team-mates in the two-team mode; the local player's own character gets
    // none.
    if (ObjectManager::GetPlayer() == this || PlayManager::GetMode() != PLAY_MODE::TEAM_POINT ||
        teamNumber != myTeamNumber)
        return;
    label->SetNickname(_nickname);
    label->SetTeamColor(static_cast<int>(TeamManager::GetTeam(teamNumber)));
    label->gameObject()->SetActive(true);
    label->gameObject()->SetLayer(engine::LayerMask::kUI);
}

void Player::SetArrow(bool enable, const glm::vec3& dist) {
    if (!_redArrow || !_blueArrow) return;
    if (!enable) {
        Show(_redArrow, false);
        Show(_blueArrow, false);
        return;
    }
    engine::GameObject* arrow = nullptr;
    // Team 2 has the red arrow and team 1 the blue one. The other arrow is hidden first, so a
    // change of team does not leave both showing. With any other number nothing changes.
    if (_teamNumber == 2) {
        Show(_blueArrow, false);
        arrow = _redArrow.get();
    } else if (_teamNumber == 1) {
        Show(_redArrow, false);
        arrow = _blueArrow.get();
    } else {
        return;
    }
    arrow->SetActive(true);
    const glm::vec3 f = transform()->forward();
    // Facing along +z is 90 degrees and a target along +x is 0, so the arrow turns by -90. A
    // target straight above or below has no direction on the ground, and the arrow keeps its last
    // turn.
    const float angle = std::atan2(dist.z, dist.x) - std::atan2(f.z, f.x);
    // The turn from the facing to the direction, both seen in the ground plane.
    if (glm::length(glm::vec2(dist.x, dist.z)) > 0.0f)
        arrow->transform()->SetLocalRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
}

// ---------------------------------------------------------------- protection

void Player::UpdateInvincibility() {
    // The effect is loaded once and kept while protection lasts; the check for an existing one
    // prevents a new shield each frame.
    if (_invincibilityTime > 0.0f && !_invincibilityEffect)
        _invincibilityEffect =
            ResourceManager::Load("Prefab/Effect/FX_Shield", transform(), glm::vec3(0.0f));
    // Stops at 0 instead of going below: 0.01 s left in a 0.02 s frame ends as 0, and the shield
    // is released in the same call.
    _invincibilityTime = std::max(0.0f, _invincibilityTime - engine::Time::deltaTime());
    if (_invincibilityTime <= 0.0f) {
        if (engine::GameObject* shield = _invincibilityEffect.get())
            ResourceManager::Release(shield);
        _invincibilityEffect.reset();
    }
}

// ---------------------------------------------------------------- leaving

void Player::CharaceterLeave(LeaveZone*) {
    // From here on SetStatus refuses any change, so the character keeps the status it left with.
    _isLeave = true;
    if (IsOwnedHere() && _type == UNIT_TYPE::USER) {
        if (engine::LineRenderer* line = _pointer.get()) line->SetEnabled(false);
        ObjectManager::LeaveDirection();
    }
}

void Player::OnDisable() {
    if (CharacterAnimation* ani = _ani.get()) ani->StopAllSequences();
}

void Player::OnDestroy() {
    // Mines know their placer by view id, so the id is read and used before the base class does
    // its own clean-up.
    if (NetworkView* view = GetView()) DestroyAllMine(view->GetViewID());
    Unit::OnDestroy();
}

// ---------------------------------------------------------------- remote calls

bool Player::AcceptsStateCall(const RpcInfo& info) const {
    // A bot is the master's to drive; a player its owner's.
    if (_type == UNIT_TYPE::AI) return info.FromMaster();
    return info.FromOwner();
}

void Player::RegisterReceivers(NetworkView& view) {
    Unit::RegisterReceivers(view);
    // The receivers go through this reference at each call, so one that arrives after the
    // character is gone is dropped.
    engine::Ref<Player> self(this);
    auto me = [self]() { return self.get(); };
    // NaN is tested apart because std::clamp would let it through: its comparisons are both false.
    // Negative times become 0 and long ones are cut to the maximum.
    view.RegisterRpc<float>(rpc::RPCInvincibilityTime, [me](float time, const RpcInfo& info) {
        Player* p = me();
        if (!p || !p->AcceptsStateCall(info)) return;
        // Not a number counts as none.
        p->SetInvincibilityTime(std::isnan(time) ? 0.0f
                                                 : std::clamp(time, 0.0f, MAX_INVINCIBILITY_TIME));
    });
    view.RegisterRpc<bool>(rpc::RpcRevive, [me](bool zombie, const RpcInfo& info) {
        Player* p = me();
        if (!p || !p->AcceptsStateCall(info)) return;
        p->RpcRevive(zombie);
    });
    view.RegisterRpc<int32_t>(rpc::RpcTeamNumber, [me](int32_t team, const RpcInfo& info) {
        Player* p = me();
        if (!p) return;
        // The master deals every team; a player may also announce its own.
        const bool ownClaim = p->_type == UNIT_TYPE::USER && info.FromOwner();
        if (!info.FromMaster() && !ownClaim) return;
        p->RpcTeamNumber(team);
    });
    view.RegisterRpc<int32_t>(rpc::CreateShip, [me](int32_t point, const RpcInfo&) {
        if (Player* p = me()) p->RpcCreateShip(point);
    });
    view.RegisterRpc<int32_t>(rpc::RpcMountWeapon, [me](int32_t id, const RpcInfo& info) {
        Player* p = me();
        if (p && p->AcceptsStateCall(info)) p->MountWeaponID(id);
    });
    view.RegisterRpc<int32_t>(rpc::RpcEmoticon, [me](int32_t id, const RpcInfo& info) {
        if (Player* p = me()) p->RpcEmoticon(id, info);
    });
    RegisterCombatReceivers(view);
}

void Player::RpcRevive(bool zombie) {
    // Set before Initialize, which picks the body, the weapon and the aiming line by the
    // character's form.
    _isZombie = zombie;
    gameObject()->SetActive(false);
    _invincibilityEffect.reset();
    // Written directly because SetStatus turns away a unit that is not live, which is the state a
    // revive starts from.
    _status = UNIT_STATUS::IDLE;
    // Also needed before Initialize: it keeps other clients' copies from mounting the weapon id of
    // the former life.
    _revive = true;
    if (CharacterAnimation* ani = _ani.get()) ani->PlayIdle();
    Initialize(UNIT_TYPE::USER);
    // What follows concerns this client's own view and place in the match. Copies of other players
    // and bots are finished here.
    if (!IsOwnedHere() || _type != UNIT_TYPE::USER) return;
    ObjectManager::ReleaseListener();
    if (IsZombieForm() || PlayManager::GetMode() == PLAY_MODE::TEAM_POINT)
        ObjectManager::Rebirth();
    else
        PlayManager::Rebirth(1);
}

void Player::RpcTeamNumber(int teamNumber) {
    SetTeamNumber(teamNumber);
    if (_type == UNIT_TYPE::USER && IsOwnedHere()) {
        // Without saved data the player starts the team match afresh: the main weapon goes, the
        // sub weapon is taken in hand, the inventory is emptied and the skin's weapon is given.
        // With saved data the equipment is left alone.
        if (!PlayManager::HasPlayerData()) {
            RemoveWeapon(MAIN_WEAPON_SLOT);
            MountWeapon(SUB_WEAPON_SLOT);
            ReleaseInventory();
            EquipSkinWeapon();
        }
        MatchReports::TeamStarted();
        // FirstFrame reads the kept team and start mark when a local character starts later, and
        // announces the team again from them.
        TeamManager::SetTeam(teamNumber);
        TeamManager::SetStart(true);
        ObjectManager::Rebirth();
        ObjectManager::Repos();
    } else if (auto* bot = dynamic_cast<AIPlayer*>(this)) {
        bot->Warp();
        InitNicknameUI();
        // 3 seconds lie below the 5 second limit in IsContol, so the bot is protected but can move
        // at once.
        SetInvincibilityTime(3.0f);
    }
}

void Player::RpcCreateShip(int point) {
    // Play types without leaving ignore the call altogether, so their room time is not set to 0
    // either.
    if (!PlayManager::IsLeaveType()) return;
    ObjectManager::CreateShip(point);
    NetworkManager::SetRoomTime(0.0f);
}

void Player::SetWeaponID(int weaponID) {
    _weaponID = weaponID;
    // A snapshot that reaches a copy after its first frame is shown at once.
    NetworkView* view = GetView();
    // The owner is left out, as it decides its own weapon; before the first frame the id is just
    // stored.
    if (_started && view && !view->IsMine()) MountWeaponID(weaponID);
}

void Player::Die(int viewID, int weaponID) {
    // A unit already dead does not die again. While the call is under way the status is unchanged,
    // as Die leaves that change to RpcDie.
    if (_status == UNIT_STATUS::DIE) return;
    NetworkView* view = GetView();
    // Sending is part of the test: with no view, an unbound one or a refused call, control falls
    // through and the death is carried out here.
    if (view && view->IsBound() &&
        view->RPC(rpc::RpcDie, relay::RpcTarget::All(), int32_t{viewID}, int32_t{weaponID}))
        return;
    // Outside a room (training) the death is this client's alone.
    RpcDie(viewID, weaponID);
}
