/*
 * Runs a timed prompt with two answers. Initialize stores the id and callback and arms the timer,
 * Update draws and lowers it each frame, and both buttons and the timeout end in Answer, which
 * passes the id and the button's name to the callback. Other display panels are looked up in Start
 * and hidden from there and from Initialize.
 */
#include "hud/start_position_ui.h"

#include <fmt/format.h>

#include "foundation/data/data_manager.h"
#include "foundation/strings/placeholders.h"
#include "foundation/strings/string_manager.h"
#include "foundation/util/util.h"
#include "hud/ingame_ui.h"
#include "match/play_manager.h"
#include "platform/core/time.h"
#include "platform/ui/input.h"
#include "profile/user_manager.h"
#include "scenes/play_scene.h"

namespace {

void Hide(const engine::Ref<engine::GameObject>& o) {
    if (engine::GameObject* g = o.get()) g->SetActive(false);
}

engine::GameObject* ObjectOf(engine::Component* c) {
    return c ? c->gameObject() : nullptr;
}

}  // namespace

std::string StartPositionUI::TimerText(float seconds) {
    std::string text = StringManager::GetString("repos_timer");
    ReplacePlaceholder(text, "[a]", fmt::format("<color=red>{:.1f}</color>", seconds));
    return text;
}

void StartPositionUI::Start() {
    if (engine::Text* t = _timer.get()) t->SetFont(StringManager::GetFont());
    _ingameUI = ObjectOf(PlayScene::GetIngameUI());
    _shotUI = engine::GameObject::Find("ShotUI");
    _targetedUI = engine::GameObject::Find("TargetedUI");
    _minimapUI = PlayScene::GetMiniMap();
    _rankUI = PlayScene::GetRankUI();
    HidePanels();
}

// Called from both Start and Initialize because either may come first: before Start the references
// are still empty and Hide skips them, so Start has to hide the panels once it has found them.
void StartPositionUI::HidePanels() {
    for (const auto* panel : {&_ingameUI, &_shotUI, &_targetedUI, &_minimapUI, &_rankUI})
        Hide(*panel);
}

void StartPositionUI::Initialize(int id, PopupCallback callback) {
    _id = id;
    _callback = std::move(callback);
    _timerValue = PROMPT_TIME;
    if (engine::Text* t = _coin.get())
        t->SetText(
            Util::IntToCommaString(DataManager::CalcReposCoin(PlayManager::GetReposCount())));
    if (engine::Text* t = _mycoin.get()) t->SetText(Util::IntToCommaString(UserManager::GetFood()));
    HidePanels();
}

void StartPositionUI::Update() {
    if (_timerValue > 0.0f) {
        if (engine::Text* t = _timer.get()) t->SetText(TimerText(_timerValue));
        // Lowered after drawing, so the first frame shows the full 10.0.
        _timerValue -= engine::Time::deltaTime();
        return;
    }
    if (engine::Text* t = _timer.get()) t->SetText("");
    OnClickOK();
}

void StartPositionUI::OnClickOK() {
    Answer("ok");
}

void StartPositionUI::OnClickCancel() {
    Answer("cancel");
}

void StartPositionUI::Answer(const char* button) {
    // The member is emptied before the call, so a second answer finds nothing to call, and a
    // callback that runs Initialize again keeps the new callback it stored.
    PopupCallback taken = std::move(_callback);
    _callback = nullptr;
    gameObject()->SetActive(false);
    engine::Input::ResetInputAxes();
    if (taken) taken(_id, button);
}
