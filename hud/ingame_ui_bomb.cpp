// The human display's bomb button and grenade aiming.

#include "foundation/data/records/weapon_data.h"
#include "hud/hud_match.h"
#include "hud/ingame_ui.h"
#include "match/match_protocol.h"
#include "platform/physics/physics.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "profile/weapon_manager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* o = go.get(); o && o->activeSelf() != on) o->SetActive(on);
}

// Puts phases that are handled alike under one number, so a search for Moved also accepts a
// resting finger. A value outside the enumeration gives -1.
int Group(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return 0;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            return 1;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            return 2;
    }
    return -1;
}

const engine::Touch* FindFinger(int fingerId) {
    for (const engine::Touch& t : engine::Input::touches())
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

}  // namespace

// Hides both buttons first, so changing the bomb type cannot leave two showing; with no bomb both
// stay hidden. Grenade, honey and fire share one button.
void IngameUI::ResetBomb() {
    Show(_grenadeUI, false);
    Show(_mineUI, false);
    switch (WeaponManager::GetBombType()) {
        case BOMB_TYPE::MINE:
            Show(_mineUI, true);
            if (engine::Image* fill = _mineCast.get()) fill->SetFillAmount(0.0f);
            break;
        case BOMB_TYPE::GRENADE:
        case BOMB_TYPE::HONEY:
        case BOMB_TYPE::FIRE:
            Show(_grenadeUI, true);
            break;
        case BOMB_TYPE::NONE:
            break;
    }
}

void IngameUI::SetBomb(bool on) {
    // Forgets the followed finger on entering and on leaving, so no aiming session inherits one
    // from the session before.
    _touchFinger = -1;
    Show(_heal, !on);
    Show(_bandage, !on);
    Show(_drink, !on);
    Show(_bombOn, !on);
    Show(_bombOff, on);
    Show(_bombInfo, on);
    HudPlayer* player = HudMatch::Player();
    if (player) player->SetBombArea(on);
    if (!on) {
        // The flag outlives aiming, during which both switch buttons are hidden, so it decides
        // which of them returns.
        Show(_autoShotOn, _autoShot);
        Show(_autoShotOff, !_autoShot);
        return;
    }
    Show(_autoShotOn, false);
    Show(_autoShotOff, false);
    if (!player) return;
    const glm::vec3 at = player->GetPosition();
    // The marker starts at the player, which gives it a position even without mounted weapon data.
    // Otherwise it moves ahead by the weapon's distance: from (2, 0, 3) facing (0, 0, 1) with
    // distance 8, it lands at (2, 0, 11).
    player->SetBombAreaPosition(at);
    if (const WeaponData* bomb = WeaponManager::GetMountedData(WEAPON_DETAIL::GRENADE))
        player->SetBombAreaPosition(at + player->GetForward() * bomb->_distance);
}

// With finger 3 stationary and finger 5 just begun, asking for Moved gives 3 and asking for Began
// gives 5.
int IngameUI::FindTouchIndex(engine::TouchPhase touchPhase) {
    const int group = Group(touchPhase);
    for (const engine::Touch& t : engine::Input::touches())
        if (Group(t.phase) == group) return t.fingerId;
    return -1;
}

void IngameUI::UpdateAiming(HudPlayer& player) {
    if (!player.GetBombReady() || engine::Input::touchCount() < 1) return;
    // A finger is adopted only in the frame it touches down; one already resting on the screen is
    // not picked up.
    if (_touchFinger < 0) _touchFinger = FindTouchIndex(engine::TouchPhase::Began);
    if (_touchFinger < 0) return;
    // Touches on buttons do not aim.
    engine::EventSystem* events = engine::EventSystem::current();
    // This comes before the phase is handled, so lifting the finger over a button throws nothing.
    if (events && events->IsPointerOverGameObject(_touchFinger)) return;
    const engine::Touch* touch = FindFinger(_touchFinger);
    if (!touch) {
        _touchFinger = -1;
        return;
    }
    switch (touch->phase) {
        case engine::TouchPhase::Began:
        case engine::TouchPhase::Moved: {
            engine::Camera* camera = engine::Camera::main();
            if (!camera) break;
            const engine::CameraRay ray = camera->ScreenPointToRay(touch->position);
            engine::RaycastHit hit;
            // The hit's height is dropped to keep the marker at zero: (4, 2.5, 7) becomes (4, 0,
            // 7). A ray that hits nothing leaves the marker in place.
            if (engine::Physics::Raycast(ray.origin, ray.direction, hit))
                player.SetBombAreaPosition({hit.point.x, 0.0f, hit.point.z});
            break;
        }
        case engine::TouchPhase::Stationary:
            break;
        case engine::TouchPhase::Ended:
        // A touch cancelled by the system throws just as a lifted finger does.
        case engine::TouchPhase::Canceled:
            UseBomb();
            break;
    }
}

void IngameUI::UseBomb() {
    // Aiming ends first, so the buttons come back even when nothing is thrown. The marker's
    // position is read further down, so switching the area off must not reset it.
    SetBomb(false);
    HudPlayer* player = HudMatch::Player();
    const WeaponData* bomb = WeaponManager::GetMountedData(WEAPON_DETAIL::GRENADE);
    // Only a bomb really taken from the inventory, of a mounted grenade-class
    // weapon, is thrown.
    if (!player || !bomb || !ConsumeInventory(INVENTORY::BOMB)) return;
    HudMatch* match = HudMatch::Get();
    const int owner = match ? match->GetLocalActor() : 0;
    // The range is worked out here from the local weapon and travels in the message with the
    // marker position, the owner (0 without a match) and the weapon id.
    player->Send(
        rpc::RpcGrenade, relay::RpcTarget::All(),
        {relay::Value(player->GetBombAreaPosition()), relay::Value(owner), relay::Value(bomb->_id),
         relay::Value(WeaponManager::GetValue(bomb, WEAPON_VALUE::RANGE, true, true, true))});
}
