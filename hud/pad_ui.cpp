/*
 * Turns the frame's axes and turn pad state into movement, turning and shots of the local player.
 * TouchMove first settles a lifted touch, then moves the player, refreshes the cool-down image and
 * finally asks whether a held touch fires. _rotateStart marks a press already examined, and
 * _shotTouch keeps its armed state until the release. Both firing paths end in Shot, which checks
 * the player's own state again.
 */
#include "hud/pad_ui.h"

#include "foundation/options/option_manager.h"
#include "hud/bar_math.h"
#include "hud/hud_match.h"
#include "hud/ingame_ui.h"
#include "hud/ingame_zombie_ui.h"
#include "hud/pad_rules.h"
#include "match/play_manager.h"
#include "platform/ui/input.h"

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// The stored layout: the design position plus the stored offset, and the
// stored size as the scale.
void ApplyLayout(engine::GameObject* go, CHANGEABLE_UI kind) {
    if (!go) return;
    engine::Transform* t = go->transform();
    t->SetLocalPosition(t->localPosition() + OptionManager::GetOffset(kind));
    t->SetLocalScale(OptionManager::GetSize(kind));
}

bool Shown(const engine::Behaviour* display) {
    return display && display->gameObject()->activeInHierarchy();
}

}  // namespace

void PadUI::Awake() {
    _instance = this;
}

void PadUI::OnDestroy() {
    // Cleared only if it still points here, so a controller that registered later is kept.
    if (_instance == this) _instance = nullptr;
}

PadUI* PadUI::Current() {
    return _instance.value().get();
}

engine::GameObject* PadUI::GetControllerUI() {
    return _instance ? _instance->_moveStick.get() : nullptr;
}

engine::GameObject* PadUI::GetShotUI() {
    return _instance ? _instance->_shotButton.get() : nullptr;
}

void PadUI::Start() {
    // ApplyLayout adds the offset to the current position, so a second run would shift the
    // controls again.
    ApplyLayout(_moveStick.get(), CHANGEABLE_UI::CONTROLLER);
    ApplyLayout(_shotButton.get(), CHANGEABLE_UI::SHOT);
    _currentShotDelay = 0.0f;
    _shotDelay = 0.0f;
}

void PadUI::TouchMove() {
    const float vertical = engine::Input::GetAxis("Vertical");
    const float horizontal = engine::Input::GetAxis("Horizontal");
    const float rotH = engine::Input::GetAxis("RotH");

    HudPlayer* player = HudMatch::Player();
    if (!player) return;
    engine::GameObject* body = player->GetCharacterObject();
    const bool active = body && body->activeSelf();
    const bool bombReady = player->GetBombReady();

    Show(_moveStick.get(), active);
    Show(_shotButton.get(), active && !bombReady);

    IngameUI* human = IngameUI::Current();
    IngameZombieUI* zombie = IngameZombieUI::Current();
    padrules::Firing firing;
    firing.humanShown = Shown(human);
    firing.zombieShown = Shown(zombie);
    // The human display takes precedence: the zombie skill is considered only when the human
    // display is not shown.
    firing.casting =
        firing.humanShown ? human->IsItemCasting() : firing.zombieShown && zombie->IsSkillCasting();
    firing.autoShot = firing.humanShown && human->IsAutoShot();

    engine::TurnPad* pad = _rotatePad.get();
    if (pad && pad->isPressed()) {
        // Arming is decided once per press, from where it began. If a grenade is being aimed at
        // that moment, the test waits until aiming ends with the pad still held.
        if (!_rotateStart && !bombReady) {
            _rotateStart = true;
            if (engine::GameObject* button = _shotButton.get()) {
                const glm::vec3 at = button->transform()->position();
                // For a button at (900, 200), a press at (960, 260) is about 85 pixels away and
                // arms; one at (960, 270) is about 92 away and does not.
                if (padrules::ArmsShot({at.x, at.y}, pad->pressPosition())) _shotTouch = true;
            }
        }
    } else {
        firing.shotTouch = _shotTouch;
        firing.bombReady = bombReady;
        firing.currentShotDelay = player->GetCurrentShotDelay();
        // Must come before _shotTouch is cleared, as the release rule reads it. The clearing then
        // limits the release to one shot and keeps HeldFires below from firing in the same frame.
        if (padrules::ReleaseFires(firing)) Shot();
        _rotateStart = false;
        _shotTouch = false;
    }

    // At sensitivity 0.5, a RotH of 10 turns the player by 10 * (0.3 + 0.1) = 4 degrees.
    player->PlayerMove({horizontal, 0.0f, vertical},
                       padrules::Turn(rotH, OptionManager::GetTouchSensitivity()));

    const float current = player->GetCurrentShotDelay();
    const float full = player->GetShotDelay();
    if (current != _currentShotDelay || full != _shotDelay) {
        _currentShotDelay = current;
        _shotDelay = full;
        UpdateWeaponTime(current, full);
    }

    if (pad) {
        engine::GameObject* padObject = pad->gameObject();
        // The pad is hidden only while an active character aims a grenade.
        Show(padObject, !active || !player->GetBombReady());
    }

    // Read afresh, because the release shot and the move above may have changed the player's
    // state.
    firing.shotTouch = _shotTouch;
    firing.bombReady = player->GetBombReady();
    firing.currentShotDelay = player->GetCurrentShotDelay();
    if (padrules::HeldFires(firing)) Shot();
}

void PadUI::Shot() {
    HudPlayer* player = HudMatch::Player();
    if (!player || player->GetShot() || !player->IsContol() || !player->GetMountedWeapon()) return;
    const glm::vec3 pos = player->GetPosition();
    const glm::vec3 forward = player->GetForward();
    const float angle = player->GetShotAngle();
    // Training calls the shot handler directly; the other modes go through SendShot.
    if (PlayManager::GetMode() == PLAY_MODE::TRAINING)
        player->RpcShot(pos, forward, angle, 0);
    else
        player->SendShot(pos, forward, angle);
}

void PadUI::UpdateWeaponTime(float current, float max) {
    if (engine::Image* image = _weaponTime.get()) image->SetFillAmount(hudbar::Fill(current, max));
}
