#pragma once
// The local player's status panel: HP bar and number, the preview of the
// HP a heal being cast will reach, the drink's boost gauge and its icons.
// It follows the local player every frame and hides without a live one.
//
// Bars are drawn by their horizontal scale; a rate whose maximum is not
// above 0 draws an empty bar.

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

class PlayerHPBarUI : public engine::Behaviour {
public:
    // Set in the scene; each may be absent.
    engine::Ref<engine::GameObject> _hpRecoveryBar;
    engine::Ref<engine::GameObject> _hpBar;
    engine::Ref<engine::Text> _hp;
    engine::Ref<engine::GameObject> _boostBar;
    engine::Ref<engine::GameObject> _boostRecoveryIcon;
    engine::Ref<engine::GameObject> _boostFastIcon;

    // Back to empty bars and hidden icons; the HP text shows "player_hp".
    void Initialize();
    // The HP a heal being cast will add (the preview).
    void SetWaitHpRecovery(float hp) { _waitHpRecovery = hp; }
    float GetWaitHpRecovery() const { return _waitHpRecovery; }

    static PlayerHPBarUI* Current();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::EngineLocal<engine::Ref<PlayerHPBarUI>> _instance;

    engine::Ref<engine::Canvas> _canvas;
    float _hpRate = 0.0f;
    float _boostRate = 0.0f;
    float _hpRecoveryRate = 0.0f;
    float _waitHpRecovery = 0.0f;
};
