#pragma once
// A centre notice of the match: a kill count, the time left in a team
// match with its last-ten-seconds countdown, chicken events and a leaving
// player's emoticon. The caller activates the object and calls Initialize;
// the notice switches itself off when its time is up.
//
// A TIME notice ignores further TIME calls while it is shown, so a note
// raised every frame of its second shows once; the block ends however the
// notice goes, also when something else switches it off early.

#include <string>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class HudCharacter;

enum class NOTI_TYPE { KILL = 0, TIME = 1, CHICKEN = 2, LEAVE = 3 };

class NotificationUI : public engine::Behaviour {
public:
    // Set in the scene; each may be absent.
    engine::Ref<engine::Text> _notiText;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _character;

    // Shows a notice of that kind for `time` seconds. KILL puts the count
    // into "[a]" of `str`; TIME (below 1 s) shows the bare count or
    // "time_over" for 0, otherwise the count in "[a]" of `str`, and the
    // master sends its room clock to everyone; CHICKEN and LEAVE show the
    // player's pictures (`p` may be null).
    void Initialize(NOTI_TYPE type, float time, int count, const std::string& str, HudCharacter* p);

    bool IsTimeShown() const { return _notification; }
    float GetTimer() const { return _timer; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void FindAnimator();

    engine::Ref<engine::Animator> _ani;
    bool _aniLooked = false;
    float _timer = 0.0f;
    bool _notification = false;
};
