/*
 * Carries a mine from its spawn to its removal. Create packs the spawn values on the master, and
 * Start unpacks them on each copy; until it succeeds, Update and the blast do nothing. On the
 * placer's client Watch counts down and looks at the units, then BlowUp sends a call that arrives
 * at RpcBlowUpMine, where that client deals the damage and any armed copy plays sound and effect.
 * Removal is a second trip: Destroy asks the master, whose RpcDestroyMine takes the object out of
 * the room. _blowUp stops the watching and _destroyed stops repeated requests.
 */
#include "combat/mine.h"

#include <vector>

#include <glm/geometric.hpp>

#include "combat/blast_sight.h"
#include "combat/mine_rules.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "profile/ability_manager.h"
#include "world/zombie.h"

namespace {

bool TeamMode() {
    return PlayManager::GetMode() == PLAY_MODE::TEAM_POINT;
}

// The view of the character that laid the mine: a network object of the
// room, or a player or bot of the match under that view id.
NetworkView* PlacerView(int viewID) {
    if (NetworkView* view = NetworkManager::FindView(viewID)) return view;
    for (Unit* u : ObjectManager::GetUnitList()) {
        // Zombies are left out, so a zombie's view is not taken for the placer's even when the id
        // matches.
        NetworkView* view = u && u->GetUnitType() != UNIT_TYPE::ZOMBIE ? u->GetView() : nullptr;
        if (view && view->GetViewID() == viewID) return view;
    }
    return nullptr;
}

}  // namespace

Mine* Mine::Create(const glm::vec3& position, float power, float radius, int viewID,
                   int teamNumber) {
    if (!NetworkManager::IsMasterClient()) return nullptr;
    const WeaponData* record = DataManager::GetWeaponData(RECORD);
    if (!record) {
        engine::Log::Error("Null exception!");
        return nullptr;
    }
    MineRules::Spawn spawn{
        .power = power, .radius = radius, .placerViewID = viewID, .teamNumber = teamNumber};
    // The height is set to 0 whatever the placer's height, and the rotation is the identity.
    // WriteSpawn adds the team number in the two-team mode only, so Start has to read the data
    // under the same mode.
    engine::GameObject* o = NetworkManager::InstantiateRoomObject(
        "Prefab/" + record->_prefabPath, {position.x, 0.0f, position.z},
        glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0, MineRules::WriteSpawn(spawn, TeamMode()));
    Mine* mine = o ? o->GetComponent<Mine>() : nullptr;
    if (!mine) engine::Log::Error("Null exception");
    return mine;
}

// Compares view ids instead of asking the mine's own view who owns it, because the master creates
// the object, not the placer. False without a local player or without its view.
bool Mine::IsMine() const {
    Player* local = ObjectManager::GetPlayer();
    NetworkView* view = local ? local->GetView() : nullptr;
    return view && view->GetViewID() == _masterViewID;
}

void Mine::Awake() {
    _view = GetComponent<NetworkView>();
    NetworkView* view = _view.get();
    if (!view) return;
    // The receivers keep a Ref and ask it again at each call, so a call that finds the mine gone
    // does nothing.
    engine::Ref<Mine> self(this);
    view->RegisterRpc<>(rpc::RpcBlowUpMine, [self](const RpcInfo& info) {
        Mine* m = self.get();
        // Only the placer's client decides that its mine goes off.
        if (m && info.sender == m->_masterOwnerID) m->RpcBlowUpMine();
    });
    view->RegisterRpc<>(rpc::RpcDestroyMine, [self](const RpcInfo&) {
        if (Mine* m = self.get()) m->RpcDestroyMine();
    });
}

void Mine::Start() {
    NetworkView* view = _view.get();
    if (!view) {
        // Nothing to ask the master with: this copy goes by itself.
        engine::Destroy(gameObject());
        return;
    }
    std::optional<MineRules::Spawn> spawn =
        MineRules::ReadSpawn(view->GetInstantiationData(), TeamMode());
    if (!spawn) {
        Destroy();
        return;
    }
    _power = spawn->power;
    _radius = spawn->radius;
    _masterViewID = spawn->placerViewID;
    _teamNumber = TeamMode() ? spawn->teamNumber : 0;
    _masterView = PlacerView(_masterViewID);
    if (!_masterView) {
        Destroy();
        return;
    }
    // Copied now because the placer's view can vanish before the blast; RpcBlowUpMine falls back
    // on this number, and the blow-up receiver compares the sender with it.
    _masterOwnerID = _masterView->GetOwnerID();
    // A set _data also marks the mine as armed: Update and RpcBlowUpMine return while it is null.
    // That is why it comes after the spawn values and the placer.
    _data = DataManager::GetWeaponData(RECORD);
    if (!_data) {
        Destroy();
        return;
    }
    _timer = _data->_time;
    _destroyed = false;
    _blowUp = false;
    ObjectManager::AddMine(this);
    // Remembers that the list holds this mine, so OnDestroy takes out just what was added here.
    // Copies that gave up above were not listed.
    _listed = true;
}

void Mine::Update() {
    if (!_data || _destroyed) return;
    // The placer has left: its mines go with it.
    if (!_masterView) {
        Destroy();
        return;
    }
    // Once _blowUp is set the mine waits for its removal without looking at units again, though
    // the check for a departed placer above still runs.
    if (!_blowUp && IsMine()) Watch(engine::Time::deltaTime());
}

// Runs on the placer's client alone, so on other clients _timer stays at the record's _time. Time
// is checked before the units, and a mine that runs out goes off even with nobody near.
void Mine::Watch(float dt) {
    _timer -= dt;
    if (_timer < 0.0f) {
        BlowUp();
        return;
    }
    const glm::vec3 at = transform()->position();
    const bool teamMode = TeamMode();
    for (Unit* unit : ObjectManager::GetUnitList()) {
        if (!unit) continue;
        NetworkView* view = unit->GetView();
        MineRules::Candidate c;
        c.hasView = view != nullptr;
        c.viewID = view ? view->GetViewID() : 0;
        c.live = unit->IsLive();
        c.active = unit->gameObject()->activeInHierarchy();
        c.playerOrBot = unit->GetUnitType() != UNIT_TYPE::ZOMBIE;
        c.teamNumber = unit->GetTeamNumber();
        c.position = unit->transform()->position();
        if (MineRules::SetsOff(c, at, _masterViewID, teamMode, _teamNumber)) {
            // Leaves the loop at once: without a room call the blast runs inside BlowUp, and its
            // damage could change the list being walked.
            BlowUp();
            return;
        }
    }
}

void Mine::BlowUp() {
    // Set before the call is sent, so the next Update does not trigger the mine again while the
    // call is under way. If there is no view or the call is refused, the blast runs here directly.
    _blowUp = true;
    NetworkView* view = _view.get();
    if (!view || !view->RPC(rpc::RpcBlowUpMine, relay::RpcTarget::All())) RpcBlowUpMine();
}

void Mine::RpcBlowUpMine() {
    if (!_data) return;  // never armed
    _blowUp = true;
    const glm::vec3 at = transform()->position();
    if (IsMine()) {
        NetworkView* placer = _masterView.get();
        const int owner = placer ? placer->GetOwnerID() : _masterOwnerID;
        // Works on a copy of the list, so damage that adds or removes units does not disturb the
        // loop.
        const std::vector<Unit*> units = ObjectManager::GetUnitList();
        for (Unit* unit : units) {
            if (!unit) continue;
            const glm::vec3 centre = unit->transform()->position() + glm::vec3(0, UNIT_CENTRE, 0);
            const glm::vec3 off = centre - at;
            // Squares are compared to spare a root, and here height counts, unlike in SetsOff.
            // With a radius of 3, a unit whose feet are 3 away at the mine's height is out: 9 +
            // 0.75 * 0.75 = 9.5625, more than 9.
            if (glm::dot(off, off) > _radius * _radius) continue;
            if (!blast::InSight(transform()->position(), centre)) continue;
            switch (unit->GetUnitType()) {
                case UNIT_TYPE::USER: {
                    auto* p = static_cast<Player*>(unit);
                    float damage = _power;
                    // This loop runs on the placer's client, so the reduction concerns the placer
                    // caught in its own blast. With an ability value of 20, a power of 100 becomes
                    // 80.
                    if (p->IsMe())
                        damage *= 1.0f - AbilityManager::GetValue(ABILITY::BOMB_MASTERY) / 100.0f;
                    NetworkManager::SendBombHit(p, damage, _radius, at, owner, _data->_id);
                    break;
                }
                case UNIT_TYPE::ZOMBIE:
                    unit->Damage(_power, false, owner, _data->_id);
                    break;
                case UNIT_TYPE::AI:
                    // Bots take a mine as a plain hit, without fall-off.
                    NetworkManager::SendHit(static_cast<Player*>(unit), _power, false, owner,
                                            _data->_id);
                    break;
            }
        }
    }
    if (_data->_damageSound) SoundManager::PlayEffect(_data->_damageSound, at);
    if (const engine::Template* effect = _data->_damageEffect.get())
        if (engine::GameObject* shown = ResourceManager::Load(effect, nullptr, at))
            ResourceManager::ReleaseAtTime(shown, EFFECT_LIFETIME);
    // One client asks for the removal, although the blast ran on others too; their copies stay
    // until the room object goes.
    if (NetworkManager::IsMasterClient()) Destroy();
}

void Mine::Destroy() {
    if (_destroyed) return;
    _destroyed = true;
    NetworkView* view = _view.get();
    if (!view || !view->IsBound() || !view->RPC(rpc::RpcDestroyMine, relay::RpcTarget::Master())) {
        // Out of the room there is no master to ask.
        if (!view || !view->IsBound()) engine::Destroy(gameObject());
    }
}

void Mine::RpcDestroyMine() {
    if (!NetworkManager::IsMasterClient()) return;
    if (NetworkView* view = _view.get()) NetworkManager::Destroy(view);
}

void Mine::OnDestroy() {
    if (_listed) ObjectManager::RemoveMine(this);
    _listed = false;
}
