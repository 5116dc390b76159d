#pragma once
// The match's touch controller: a move stick, a turn pad, a shot button on
// the turn pad's area and the cool-down image. The scene calls TouchMove
// once a frame; that one step moves and turns the local player, decides
// whether a shot is fired (the rules are padrules) and shows or hides the
// controls. The controller has no frame work of its own besides applying
// the stored layout on its first frame.

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/turn_pad.h"

class PadUI : public engine::Behaviour {
public:
    // Set in the scene; each may be absent.
    engine::Ref<engine::TurnPad> _rotatePad;
    engine::Ref<engine::GameObject> _shotButton;
    engine::Ref<engine::Image> _weaponTime;
    engine::Ref<engine::GameObject> _moveStick;

    // The per-frame input step.
    void TouchMove();
    // Fires one shot of the mounted weapon when the player may shoot now.
    void Shot();
    // The cool-down image's fill: the share of the cool-down still to run.
    void UpdateWeaponTime(float current, float max);

    // The scene's move stick and shot button; null without a controller.
    static engine::GameObject* GetControllerUI();
    static engine::GameObject* GetShotUI();
    static PadUI* Current();

    bool IsShotArmed() const { return _shotTouch; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::EngineLocal<engine::Ref<PadUI>> _instance;

    bool _rotateStart = false;
    bool _shotTouch = false;
    float _currentShotDelay = 0.0f;
    float _shotDelay = 0.0f;
};
