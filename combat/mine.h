#pragma once
// A mine laid on the map. So far: who laid it (the view id of the placer's
// character, from its instantiation data) and its removal; the trigger,
// blast and team rules join with the combat subsystem.

#include "platform/core/component.h"

class Mine : public engine::Behaviour {
public:
    // The view id of the character whose player laid it; 0 when unknown.
    int GetPlacerViewID() const { return _placerViewID; }
    // Asks the master to take the mine off the map.
    void Destroy();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int _placerViewID = 0;
};
