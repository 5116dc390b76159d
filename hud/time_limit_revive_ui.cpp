/*
 * Runs the wait between a death and the free revive. Initialized resets the panel for a new death,
 * Update fades it in and counts down, and Revive then has the match reposition the player, sends
 * the revive message and hides the panel. The emoticon methods only change what is shown and leave
 * the countdown alone.
 */
#include "hud/time_limit_revive_ui.h"

#include "foundation/data/data_manager.h"
#include "foundation/strings/placeholders.h"
#include "foundation/strings/string_manager.h"
#include "hud/bar_math.h"
#include "hud/emoticon_ui.h"
#include "hud/hud_format.h"
#include "hud/hud_match.h"
#include "hud/result_panels.h"
#include "match/match_protocol.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/core/time.h"
#include "profile/ability_manager.h"

namespace {

void ShowEmoji(IngameEmoticonCellUI* slot, int emoticonId) {
    const EmoticonData* data = DataManager::GetEmoticonData(emoticonId);
    // An unknown emoticon id or an unset slot leaves the display unchanged.
    if (!slot || !data) return;
    slot->gameObject()->SetActive(true);
    slot->Initialize(data);
}

std::string TimerText(float left) {
    std::string text = StringManager::GetString("revive_timer_time");
    ReplacePlaceholder(text, "[a]", hudformat::OneDecimal(left));
    return text;
}

}  // namespace

// Modes other than these two wait DEFAULT_WAIT.
float TimeLimitReviveUI::ModeWait() {
    switch (PlayManager::GetMode()) {
        case PLAY_MODE::TEAM_POINT:
            return DataManager::GetTeamPointRebirthTime();
        case PLAY_MODE::TIMELIMIT:
            return DataManager::GetTimeLimitRebirthTime();
        default:
            return DEFAULT_WAIT;
    }
}

// Does not activate the panel itself. Since Revive deactivates it, the caller has to show it again
// for the next death.
void TimeLimitReviveUI::Initialized() {
    if (!_deathCertificateUI)
        _deathCertificateUI = gameObject()->GetComponentInChildren<DeathCertificateUI>(true);
    HudPlayer* player = HudMatch::Player();
    if (DeathCertificateUI* card = _deathCertificateUI.get()) {
        card->Initialize();
        // Without a player the card gets killer id 0 and no drowning.
        card->SetDeathCertificate(player ? player->GetKillerID() : 0, player && player->IsDrown());
    }
    _visibility = 0.0f;
    // Must be cleared for every death, or Update would never call Revive a second time.
    _revived = false;
    // The ability shortens the wait: 5 seconds with a value of 1 starts at 4. A result at or below
    // TIME_SLACK revives on the first Update.
    _timerValue = ModeWait() - AbilityManager::GetValue(ABILITY::REVIVE_TIME);
    if (engine::Text* timer = _timer.get()) {
        timer->SetFont(StringManager::GetFont());
        timer->SetText(TimerText(_timerValue));
    }
    if (engine::Image* bar = _timerProgress.get()) bar->SetFillAmount(1.0f);
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && player) {
        const glm::vec4 colour = TeamManager::GetTeamColor(player->GetTeamNumber());
        if (engine::Text* timer = _timer.get()) timer->SetColor(colour);
        if (engine::Image* bar = _timerProgress.get()) bar->SetColor(colour);
    }
    if (engine::Button* emoji = _emojiButton.get()) emoji->SetInteractable(true);
    if (IngameEmoticonCellUI* e = _enemyEmoji.get()) e->gameObject()->SetActive(false);
    if (IngameEmoticonCellUI* p = _playerEmoji.get()) p->gameObject()->SetActive(false);
    if (engine::GameObject* list = _emojiList.get()) list->SetActive(false);
}

void TimeLimitReviveUI::Emoticon() {
    if (engine::GameObject* list = _emojiList.get()) list->SetActive(!list->activeSelf());
}

void TimeLimitReviveUI::EnemyEmoji(int, int emoticonId) {
    ShowEmoji(_enemyEmoji.get(), emoticonId);
}

void TimeLimitReviveUI::PlayerEmoji(int, int emoticonId) {
    ShowEmoji(_playerEmoji.get(), emoticonId);
}

void TimeLimitReviveUI::Update() {
    const float dt = engine::Time::deltaTime();
    // The elapsed seconds serve directly as the alpha, so the fade takes one second and then holds
    // at 1.
    _visibility = std::min(_visibility + dt, 1.0f);
    if (engine::CanvasGroup* group = _group.get()) group->SetAlpha(_visibility);
    if (_timerValue > hudbar::TIME_SLACK) {
        if (engine::Text* timer = _timer.get()) timer->SetText(TimerText(_timerValue));
        if (engine::Image* bar = _timerProgress.get())
            bar->SetFillAmount(hudbar::Fill(_timerValue, ModeWait()));
        _timerValue -= dt;
        return;
    }
    if (!_revived) Revive();
}

void TimeLimitReviveUI::Revive() {
    // Set before calling out, so a further Update cannot revive twice.
    _revived = true;
    if (engine::Text* timer = _timer.get()) timer->SetText("");
    if (engine::Image* bar = _timerProgress.get()) bar->SetFillAmount(1.0f);
    // The new position is requested before the revive is sent. Without a match the repositioning
    // is skipped, but the player is still revived and the panel still closes.
    if (HudMatch* match = HudMatch::Get()) {
        match->UIReset();
        match->NormalDirection();
        if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT)
            match->ReposTeam();
        else
            match->ReposRandom();
    }
    if (HudPlayer* player = HudMatch::Player())
        player->Send(rpc::RpcRevive, relay::RpcTarget::All(), {relay::Value(false)});
    gameObject()->SetActive(false);
}
