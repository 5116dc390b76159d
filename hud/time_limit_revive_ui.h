#pragma once
// The wait after a death in the time-limited and two-team modes: the death
// card and a countdown, then the player comes back for free, at a random
// spawn point (at one of its side's in the two-team mode). Reused for
// every death of the match.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class DeathCertificateUI;
class IngameEmoticonCellUI;

class TimeLimitReviveUI : public engine::Behaviour {
public:
    // The wait when the mode's tuning value is missing.
    static constexpr float DEFAULT_WAIT = 5.0f;

    engine::Ref<engine::Image> _timerProgress;
    engine::Ref<engine::Text> _timer;
    engine::Ref<engine::CanvasGroup> _group;
    engine::Ref<IngameEmoticonCellUI> _enemyEmoji;
    engine::Ref<IngameEmoticonCellUI> _playerEmoji;
    engine::Ref<engine::Button> _emojiButton;
    engine::Ref<engine::GameObject> _emojiList;
    // Looked up among the children when not set.
    engine::Ref<DeathCertificateUI> _deathCertificateUI;

    // Starts the countdown of a new death.
    void Initialized();
    void Emoticon();
    void EnemyEmoji(int viewId, int emoticonId);
    void PlayerEmoji(int viewId, int emoticonId);

    float GetTimerValue() const { return _timerValue; }
    // The wait of the current mode, before the REVIVE_TIME ability.
    static float ModeWait();

    void Update() override;

private:
    void Revive();

    float _visibility = 0.0f;
    float _timerValue = 0.0f;
    bool _revived = false;
};
