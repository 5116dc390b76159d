#pragma once
// An air drop, or in the two-team mode a chicken box: a crate announced by
// the master at a map position. Every client places its own local crate
// there: it waits hidden for 30 s, shows and falls, and opens when its fall
// animation says it landed (at the latest a few seconds into the fall, so a
// crate whose animation never reports still opens). An air drop opens into
// a coin box and three other boxes, a chicken box into the chicken; only
// the master's crate makes them, since boxes are room objects.

#include <string>

#include <glm/vec3.hpp>

#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "world/crate_clock.h"

class AnimationCallback;

class DropBox : public engine::Behaviour {
public:
    enum class DROPBOX_STATUS { WAIT = 0, DROP = 1, OPEN = 2, FINISH = 3 };

    static constexpr float WAIT_TIME = CrateClock::WAIT_TIME;

    // Set by its template.
    DROPBOX_TYPE _type = DROPBOX_TYPE::NONE;
    engine::Ref<engine::GameObject> _body;  // the crate with its fall animation

    // Places the crate and starts the wait.
    void Drop(const glm::vec3& position);
    void SetStatus(DROPBOX_STATUS s);
    // The body's animation event: the crate landed.
    void OnAnimationCallback(const std::string& name);

    float GetWaitTime() const { return _clock.WaitTime(); }
    DROPBOX_TYPE GetDropBoxType() const { return _type; }
    DROPBOX_STATUS GetStatus() const { return _status; }
    // Boxes the current opening made, of them weapons and special weapons.
    int GetWeaponCount() const { return _weaponCount; }
    int GetSpecialCount() const { return _specialCount; }

    void Update() override;

private:
    void Open();
    void OpenAirDrop();
    void HookAnimation();

    DROPBOX_STATUS _status = DROPBOX_STATUS::WAIT;
    engine::Ref<AnimationCallback> _callback;
    bool _hooked = false;
    CrateClock _clock;
    int _weaponCount = 0;
    int _specialCount = 0;
};
