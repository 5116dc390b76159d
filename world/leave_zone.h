#pragma once
// A place the evacuation ship can call at, in the matches that end by
// escaping. When the master calls the ship ("CreateShip" with the zone's
// id), every client runs the zone's timeline by itself: the ship arrives in
// 30 s, waits up to 30 s for one boarder and leaves in 20 s; the boarder's
// match ends 5 s into the departure.
//
// The boarder's own client claims the place ("RpcBoardShip" to the master);
// the master accepts the first claim and announces it ("RpcShipBoarded"),
// and every client takes the first announcement, so all agree on the one
// boarder.
//
// A zone's id is its place among the map's leave zones, the same on every
// client; the ship call names the zone by it.

#include <optional>

#include "combat/player.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "world/ship_timeline.h"

namespace engine {
class Animator;
class AudioClip;
class Transform;
}  // namespace engine
class AudioMixer;
class NetworkView;
class Ship;
struct RpcInfo;

class LeaveZone : public engine::Behaviour {
public:
    using MODE = ShipTimeline::MODE;

    static constexpr float ARRIVE_TIME = ShipTimeline::ARRIVE_TIME;
    static constexpr float WAIT_TIME = ShipTimeline::WAIT_TIME;
    static constexpr float LEAVE_TIME = ShipTimeline::LEAVE_TIME;
    static constexpr float ARRIVE_DIST = ShipTimeline::ARRIVE_DIST;
    static constexpr int MAX_COUNT = ShipTimeline::MAX_COUNT;
    // Squared metres within which the master sees a claimant: the boarding
    // distance plus room for where the stream last showed him.
    static constexpr float CLAIM_RANGE = 25.0f;

    // Set in the scene; each may be absent.
    engine::Ref<engine::GameObject> _barrier;
    engine::Ref<Ship> _ship;
    engine::Ref<engine::GameObject> _projection;
    engine::Ref<engine::GameObject> _goal;
    engine::Ref<engine::GameObject> _miniMapPoint;
    // What the ship looks like when drawn; shown and hidden with the ship.
    engine::Ref<engine::GameObject> _shipBody;
    int _zoneID = 0;

    // Gives a map's leave-zone object its zone: the barrier, goal and
    // projection markers, the ship on its "Ship" child. `zoneID` is the
    // zone's place among the map's leave zones. The drawn markers and the
    // ship's body are objects of their own beside the map, at the zone:
    // a map holding a drawn body would be shown by its bodies alone, its
    // ground and walls not drawn.
    static LeaveZone* Build(engine::GameObject& zone, int zoneID);
    // The receivers of the boarding calls, on a character's view.
    static void RegisterReceivers(NetworkView& view);
    // The zone of that id in the registry, or null.
    static LeaveZone* Find(int zoneID);

    int GetZoneID() const { return _zoneID; }
    // Starts the ship's approach.
    void Send();
    void SetMode(MODE m);
    MODE GetMode() const { return _timeline.Mode(); }
    bool IsReady() const { return _timeline.IsReady(); }
    bool IsLeave() const { return _timeline.IsLeave(); }
    float GetArriveTime() const { return _timeline.GetArriveTime(); }
    float GetMoveArrive() const { return _timeline.GetMoveArrive(); }
    float GetWaitTime() const { return _timeline.GetWaitTime(); }
    float GetLeaveTime() const { return _timeline.GetLeaveTime(); }
    float GetMoveLeave() const { return _timeline.GetMoveLeave(); }
    engine::GameObject* GetMiniMapPoint() const { return _miniMapPoint.get(); }
    // The ship's "LookatPos", or null.
    engine::Transform* GetShipPos() const;
    Player* GetBoarder() const { return _player.get(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // This client's own player may claim the place.
    void TryClaim();
    // The master: a client claims the place for its player.
    void OnClaim(const RpcInfo& info);
    // Every client: the master announced the boarder.
    void OnBoarded(int actor);
    void Show(const engine::Ref<engine::GameObject>& object, bool on);
    void ShowShip(bool on);

    ShipTimeline _timeline;
    engine::Ref<Player> _player;
    bool _claimed = false;  // this client claimed during the current wait
    float _claimedAt = 0.0f;
    bool _announced = false;  // the master announced a boarder for this call
};

// The ship's body: it animates and sounds with its zone's phase.
class Ship : public engine::Behaviour {
public:
    static constexpr const char* HORN = "Sound/ship_horn";

    // Set in the scene; each may be absent.
    engine::Ref<LeaveZone> _leaveZone;
    const engine::AudioClip* _arriveClip = nullptr;
    const engine::AudioClip* _waitClip = nullptr;
    const engine::AudioClip* _leaveClip = nullptr;
    engine::Ref<engine::Animator> _ani;

    void Start() override;
    void Update() override;

private:
    void Phase(const char* state, const engine::AudioClip* clip);

    engine::Ref<AudioMixer> _audioMixer;
    bool _leave = false;
};
