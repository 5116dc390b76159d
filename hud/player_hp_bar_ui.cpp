/*
 * Mirrors the local player's HP, pending heal and boost into bars and icons. Update reads the
 * player each frame and compares every rate with the one last drawn, touching a bar only when its
 * rate differs. Initialize resets those remembered rates, and Awake runs it once after registering
 * the panel.
 */
#include "hud/player_hp_bar_ui.h"

#include "foundation/data/data_manager.h"
#include "foundation/data/records/etc_data.h"
#include "hud/bar_math.h"
#include "hud/hud_format.h"
#include "hud/hud_match.h"
#include "match/play_manager.h"
#include "platform/core/time.h"

namespace {

void ScaleX(engine::GameObject* bar, float rate) {
    if (bar) bar->transform()->SetLocalScale({rate, 1.0f, 1.0f});
}

void ShowIf(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

PlayerHPBarUI* PlayerHPBarUI::Current() {
    return _instance.value().get();
}

void PlayerHPBarUI::Awake() {
    _instance = this;
    _canvas = gameObject()->GetComponent<engine::Canvas>();
    Initialize();
}

void PlayerHPBarUI::OnDestroy() {
    // A panel that registered later keeps its place.
    if (_instance == this) _instance = nullptr;
}

void PlayerHPBarUI::Initialize() {
    // The HP bar is not scaled here; with the remembered rate at 0, the next Update that finds a
    // rate above 0 draws it.
    _hpRate = 0.0f;
    _boostRate = 0.0f;
    _hpRecoveryRate = 0.0f;
    _waitHpRecovery = 0.0f;
    ScaleX(_hpRecoveryBar.get(), 0.0f);
    ScaleX(_boostBar.get(), 0.0f);
    ShowIf(_boostRecoveryIcon.get(), false);
    ShowIf(_boostFastIcon.get(), false);
    if (const EtcData* hp = DataManager::GetEtcData("player_hp"); hp && _hp)
        _hp->SetText(hudformat::UpToTwoDecimals(hp->_val1));
}

void PlayerHPBarUI::Update() {
    HudPlayer* unit = HudMatch::Player();
    engine::GameObject* body = unit ? unit->GetCharacterObject() : nullptr;
    const bool show = unit && !unit->IsLeave() && body && body->activeSelf() &&
                      unit->GetStatus() != UNIT_STATUS::DIE;
    // Only the canvas is switched off, not the object, so Update keeps running and can show the
    // panel again.
    if (engine::Canvas* canvas = _canvas.get()) canvas->SetEnabled(show);
    if (!show) return;

    const float hpRate = hudbar::Rate(unit->GetCurrentHP(), unit->GetMaxHP());
    if (hpRate != _hpRate) {
        _hpRate = hpRate;
        ScaleX(_hpBar.get(), hpRate);
        if (engine::Text* hp = _hp.get())
            hp->SetText(hudformat::UpToTwoDecimals(unit->GetCurrentHP()));
    }
    // The pending heal is handed to the player, which works out the rate the preview bar should
    // reach.
    const float recovery = unit->GetHpRecoveryRate(_waitHpRecovery);
    if (recovery != _hpRecoveryRate) {
        _hpRecoveryRate = recovery;
        ScaleX(_hpRecoveryBar.get(), recovery);
    }
    // The boost time is scaled as a share of 100, so 75 gives a bar of 0.75.
    const float boost = unit->GetBoostTime() / 100.0f;
    if (boost != _boostRate) {
        _boostRate = boost;
        ScaleX(_boostBar.get(), boost);
    }
    const bool zombiePlay = PlayManager::GetPlayType() == PLAY_TYPE::ZOMBIE;
    // In zombie play this icon stays on even with no boost left.
    ShowIf(_boostRecoveryIcon.get(), zombiePlay || boost > 0.0f);
    ShowIf(_boostFastIcon.get(), unit->IsBoostMove());
}
