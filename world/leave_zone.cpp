/*
 * Runs a leave zone, where a ship arrives, waits for one player and departs. Send starts the
 * arrival, and Update then advances the timeline and passes each mode it enters to SetMode, which
 * shows or hides the ship and markers. While the ship waits, each client may claim it for its own
 * player; the master checks the claim in OnClaim and announces one boarder, and OnBoarded applies
 * that on every client. Ship only reads the zone's timers to choose its animation and sound.
 * Outside the leave play type the modes, claims and announcements do nothing.
 */
#include "world/leave_zone.h"

#include <glm/geometric.hpp>

#include "combat/player.h"
#include "foundation/options/option_manager.h"
#include "foundation/sound/audio_mixer.h"
#include "foundation/sound/sound_manager.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/body.h"
#include "world/field_reports.h"
#include "world/ship_animator_definition.h"

namespace {

// Seconds before a claim the master did not answer is made again.
constexpr float kClaimRetry = 1.0f;

float SquaredDistance(const engine::Behaviour* a, const engine::Behaviour* b) {
    const glm::vec3 d = a->transform()->position() - b->transform()->position();
    return glm::dot(d, d);
}

engine::GameObject* Marker(engine::GameObject& parent, const char* name, const glm::vec3& size,
                           engine::RenderKind kind) {
    engine::GameObject* o = engine::GameObject::Create(name, parent.transform());
    // Raised by half its height so that the box stands on its parent's origin: a height of 0.1
    // gives y 0.05.
    o->transform()->SetLocalPosition({0.0f, size.y * 0.5f, 0.0f});
    auto* body = o->AddComponent<engine::Body>();
    body->SetShape(engine::Body::Shape::Box);
    body->SetSize(size);
    body->SetKind(kind);
    return o;
}

}  // namespace

// ---------------------------------------------------------------- set-up

LeaveZone* LeaveZone::Build(engine::GameObject& zone, int zoneID) {
    auto* z = zone.AddComponent<LeaveZone>();
    z->_zoneID = zoneID;
    engine::GameObject* marks = engine::GameObject::Create(zone.name() + " markers");
    // The zone's pose is copied once here; the markers are not its children.
    marks->transform()->SetPositionAndRotation(zone.transform()->position(),
                                               zone.transform()->rotation());
    z->_barrier = Marker(*marks, "Barrier", {4.0f, 0.1f, 4.0f}, engine::RenderKind::Static);
    z->_goal = Marker(*marks, "Goal", {2.0f, 0.05f, 2.0f}, engine::RenderKind::Effect);
    z->_projection = Marker(*marks, "Projection", {6.0f, 0.02f, 6.0f}, engine::RenderKind::Effect);
    z->_miniMapPoint = &zone;
    // A zone without a "Ship" child keeps _ship and _shipBody unset, which ShowShip and GetShipPos
    // allow for.
    if (engine::Transform* shipObject = zone.transform()->Find("Ship")) {
        engine::GameObject& s = *shipObject->gameObject();
        engine::GameObject* hull = engine::GameObject::Create("ShipBody", marks->transform());
        hull->transform()->SetPositionAndRotation(shipObject->position(), shipObject->rotation());
        auto* body = hull->AddComponent<engine::Body>();
        body->SetShape(engine::Body::Shape::Box);
        body->SetSize({4.0f, 3.0f, 10.0f});
        // Half the height of 3, so the hull's base lies at the ship object's origin.
        body->SetCenter({0.0f, 1.5f, 0.0f});
        body->SetKind(engine::RenderKind::Custom);
        body->SetColor({0.55f, 0.45f, 0.35f, 1.0f});
        z->_shipBody = hull;
        auto* animator = s.AddComponent<engine::Animator>();
        animator->SetController(ShipAnimatorController());
        auto* ship = s.AddComponent<Ship>();
        // Ship::Update does nothing until it has its zone.
        ship->_leaveZone = z;
        ship->_ani = animator;
        z->_ship = ship;
    }
    return z;
}

// Null for an unknown id, and the receivers then drop the message. A zone is found only after its
// Start has put it in the list.
LeaveZone* LeaveZone::Find(int zoneID) {
    for (LeaveZone* zone : ObjectManager::GetLeaveZoneList())
        if (zone && zone->_zoneID == zoneID) return zone;
    return nullptr;
}

// The messages travel over player views, the claimant's own and then the master's, not over a view
// of the zone. The zone id they carry tells the receiver which zone is meant.
void LeaveZone::RegisterReceivers(NetworkView& view) {
    view.RegisterRpc<int32_t>(rpc::RpcBoardShip, [](int32_t zoneID, const RpcInfo& info) {
        if (LeaveZone* zone = Find(zoneID)) zone->OnClaim(info);
    });
    view.RegisterRpc<int32_t, int32_t>(rpc::RpcShipBoarded,
                                       [](int32_t zoneID, int32_t actor, const RpcInfo&) {
                                           if (LeaveZone* zone = Find(zoneID))
                                               zone->OnBoarded(actor);
                                       });
}

engine::Transform* LeaveZone::GetShipPos() const {
    if (Ship* ship = _ship.get()) return ship->transform()->FindDeep("LookatPos");
    return transform()->FindDeep("LookatPos");
}

void LeaveZone::Start() {
    ObjectManager::AddLeaveZone(this);
    Show(_barrier, true);
    // Hidden directly because SetMode returns early outside the leave type, and its NONE case does
    // not touch the goal.
    ShowShip(false);
    Show(_goal, false);
    Show(_projection, false);
    SetMode(MODE::NONE);
}

void LeaveZone::OnDestroy() {
    ObjectManager::RemoveLeaveZone(this);
}

void LeaveZone::Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

void LeaveZone::ShowShip(bool on) {
    // The ship object and its visible hull are separate objects, so both have to be switched.
    if (Ship* ship = _ship.get()) ship->gameObject()->SetActive(on);
    Show(_shipBody, on);
}

// ---------------------------------------------------------------- modes

void LeaveZone::Send() {
    SetMode(MODE::ARRIVE);
}

// Sets the timeline's mode together with what is shown for it. Send, Update and OnBoarded all come
// through here, so the two stay in step.
void LeaveZone::SetMode(MODE m) {
    if (!PlayManager::IsLeaveType()) return;
    _timeline.SetMode(m);
    switch (m) {
        case MODE::NONE:
            ShowShip(false);
            _player = nullptr;
            Show(_projection, false);
            break;
        case MODE::ARRIVE:
            ShowShip(true);
            Show(_projection, true);
            break;
        case MODE::WAIT:
            Show(_goal, true);
            Show(_projection, true);
            // Each wait starts afresh: this client may claim at once, and the master may announce
            // a boarder again.
            _claimed = false;
            _announced = false;
            break;
        case MODE::LEAVE:
            NetworkManager::SetRoomTime(0.0f);
            Show(_goal, false);
            Show(_projection, false);
            break;
    }
}

void LeaveZone::Update() {
    if (!PlayManager::IsLeaveType()) return;
    // Kept from before the advance, so a claim is made only when the zone was waiting before this
    // frame's step and still is after it. In the frame that turns ARRIVE into WAIT none is made;
    // the first can follow in the next frame.
    const MODE before = _timeline.Mode();
    const ShipTimeline::Events e = _timeline.Advance(engine::Time::deltaTime());
    if (e.leftEmpty) FieldReports::ShipLeftEmpty();
    // The timeline has entered the mode; what shows with it follows.
    if (e.entered) SetMode(*e.entered);
    if (before == MODE::WAIT && _timeline.Mode() == MODE::WAIT) TryClaim();
    if (e.endBoarder)
        if (Player* boarder = _player.get()) boarder->SetEnd(true);
}

// ---------------------------------------------------------------- boarding

void LeaveZone::TryClaim() {
    if (!_timeline.Boardable()) return;
    Player* local = ObjectManager::GetPlayer();
    NetworkView* view = local ? local->GetView() : nullptr;
    if (!view) return;
    const float now = engine::Time::time();
    // A claim made at 10.0 s blocks another at 10.6 s, and at 11.0 s the client asks again.
    if (_claimed && now - _claimedAt < kClaimRetry) return;
    // Checked here first so that a player who cannot board sends nothing; the master makes its own
    // checks in OnClaim.
    if (!ShipTimeline::CanClaim(SquaredDistance(local, this), local->IsLive(),
                                local->gameObject()->activeInHierarchy(), local->IsZombieForm()))
        return;
    // Noted only once the claim is really sent, so a failed check does not start the retry delay.
    _claimed = true;
    _claimedAt = now;
    view->RPC(rpc::RpcBoardShip, relay::RpcTarget::Master(), int32_t{_zoneID});
}

void LeaveZone::OnClaim(const RpcInfo& info) {
    if (!NetworkManager::IsMasterClient() || !PlayManager::IsLeaveType()) return;
    // Claims that come after the announcement are expected, since several players may ask at once,
    // so they are dropped without a log line.
    if (_announced || !_timeline.Boardable()) return;
    Player* claimant = ObjectManager::FindPlayer(info.sender);
    if (!claimant || !claimant->IsLive() || claimant->IsZombieForm() ||
        SquaredDistance(claimant, this) > CLAIM_RANGE) {
        engine::Log::Errorf("{} from {}, who cannot board here; refused", rpc::RpcBoardShip,
                            info.sender);
        return;
    }
    NetworkView* view = NetworkManager::GetMaster();
    // Checked before _announced is raised, so a missing view leaves the ship open to the next
    // claim.
    if (!view) return;
    // Raised before the announcement goes out, so a second claim cannot name another boarder in
    // the meantime.
    _announced = true;
    view->RPC(rpc::RpcShipBoarded, relay::RpcTarget::All(), int32_t{_zoneID}, int32_t{info.sender});
}

void LeaveZone::OnBoarded(int actor) {
    if (!PlayManager::IsLeaveType()) return;
    const MODE before = _timeline.Mode();
    // An announcement the timeline refuses changes nothing, so what follows runs only for an
    // accepted boarding.
    if (!_timeline.Board(actor)) return;
    // Set on every client and not just the master, so a client that becomes master during this
    // wait does not announce a second boarder.
    _announced = true;
    Player* boarder = ObjectManager::FindPlayer(actor);
    _player = boarder;
    // The boarder may be unknown on this client; the message and the mode change below still
    // happen.
    if (boarder) {
        engine::Log::Error(boarder->GetNickName() + "!!!");
        // Only the boarder's own client moves its listener to the ship's "LookatPos"; the others
        // keep theirs.
        if (boarder == ObjectManager::GetPlayer()) {
            ObjectManager::ReleaseListener();
            engine::Transform* listener = ObjectManager::GetListenerTransform();
            engine::Transform* lookAt = GetShipPos();
            if (listener && lookAt)
                listener->SetPositionAndRotation(lookAt->position(), lookAt->rotation());
        }
        Show(_goal, false);
        boarder->CharaceterLeave(this);
    }
    FieldReports::ShipBoarded(actor);
    // Board may have moved the timeline on by itself; SetMode then brings the ship and markers
    // into line.
    if (before != _timeline.Mode()) SetMode(_timeline.Mode());
}

// ---------------------------------------------------------------- the ship

void Ship::Start() {
    _audioMixer = gameObject()->GetComponentInChildren<AudioMixer>(true);
}

void Ship::Phase(const char* state, const engine::AudioClip* clip) {
    // Phase runs every frame, so Play is called only when the state differs; otherwise the
    // animation would keep starting over. This comes before the option check, so the ship moves
    // even with effects switched off.
    if (engine::Animator* ani = _ani.get())
        if (!ani->GetCurrentAnimatorStateInfo(0).IsName(state)) ani->Play(state);
    if (!OptionManager::GetEnableEffect()) return;
    if (AudioMixer* mixer = _audioMixer.get()) mixer->Play(clip);
}

void Ship::Update() {
    LeaveZone* zone = _leaveZone.get();
    if (!zone || zone->IsReady()) return;
    // The first timer still above zero decides, in the order arrive, wait, leave: with 0 s of
    // arrival and 12 s of waiting left, the ship plays "Ship_idle".
    if (zone->GetArriveTime() > 0.0f) {
        _leave = false;
        Phase("Ship_in", _arriveClip);
    } else if (zone->GetWaitTime() > 0.0f) {
        _leave = false;
        Phase("Ship_idle", _waitClip);
    } else if (zone->GetLeaveTime() > 0.0f) {
        // The horn sounds once per departure; the arrive and wait branches clear the flag for the
        // next one.
        if (!_leave) {
            SoundManager::PlayEffect(HORN, transform()->position());
            _leave = true;
        }
        Phase("Ship_out", _leaveClip);
    }
}
