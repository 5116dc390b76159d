#pragma once
// A proximity mine: a room object the master lays where it sees the placer
// stand, with the power and radius the master worked out. Only the placer's
// client watches it: the first live unit other than the placer (and, in
// the two-team mode, other than the placer's team-mates) that comes within
// 2.2 on the ground sets it off, and so does running out of time. The
// blast goes off on every client; the placer's client reports the damage,
// the master takes the mine off the map.
//
// A mine whose view, spawn data, placer or record is missing does not arm
// and asks to be removed; without a view it is destroyed on this client.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class NetworkView;
struct WeaponData;

class Mine : public engine::Behaviour {
public:
    static constexpr const char* RECORD = "Mine";
    // Height of a unit's centre above its feet, for the blast.
    static constexpr float UNIT_CENTRE = 0.75f;
    static constexpr float EFFECT_LIFETIME = 1.0f;

    // On the master: lays a mine at (x, 0, z) of `position` for the placer's
    // view. Null elsewhere, without the "Mine" record, or when the relay
    // refuses it.
    static Mine* Create(const glm::vec3& position, float power, float radius, int viewID,
                        int teamNumber);

    // This client's player laid it.
    bool IsMine() const;
    bool IsMine(int viewID) const { return viewID == _masterViewID; }
    // The view id of the character whose player laid it; -1 before start.
    int GetPlacerViewID() const { return _masterViewID; }
    int GetPlacerOwnerID() const { return _masterOwnerID; }
    float GetPower() const { return _power; }
    float GetRadius() const { return _radius; }
    float GetTimer() const { return _timer; }
    bool IsArmed() const { return _data != nullptr && !_destroyed && !_blowUp; }
    bool HasBlownUp() const { return _blowUp; }

    // Sets the mine off on every client.
    void BlowUp();
    // What the blast does on each client.
    void RpcBlowUpMine();
    // Asks the master, once, to take the mine off the map.
    void Destroy();
    // On the master: the mine leaves the room.
    void RpcDestroyMine();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Watch(float dt);

    engine::Ref<NetworkView> _view;
    const WeaponData* _data = nullptr;
    float _radius = 0.0f;
    float _power = 0.0f;
    float _timer = 0.0f;
    int _masterViewID = -1;
    int _masterOwnerID = -1;
    int _teamNumber = 0;
    engine::Ref<NetworkView> _masterView;
    bool _destroyed = false;
    bool _blowUp = false;
    bool _listed = false;
};
