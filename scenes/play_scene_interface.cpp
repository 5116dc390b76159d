/*
 * Builds the match interface and hands its pieces to the controller and the object registry as
 * references. The larger panels are instantiated from registered templates, while the notices, the
 * ship cell, the countdown and the start prompt are assembled in code under one shared canvas.
 * Apart from a few pieces such as the HP panel and the minimap, they start switched off and wait
 * to be shown. A panel whose template is missing leaves its reference null and does not stop the
 * build.
 */
#include "scenes/play_scene_interface.h"

#include <memory>

#include "foundation/ui_kit/ui_kit.h"
#include "hud/ingame_ui.h"
#include "hud/notification_ui.h"
#include "hud/pad_ui.h"
#include "hud/player_hp_bar_ui.h"
#include "hud/result_ui.h"
#include "hud/ship_cell_ui.h"
#include "hud/start_position_ui.h"
#include "hud/time_limit_revive_ui.h"
#include "match/object_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/event_system.h"
#include "scenes/play_scene.h"

namespace {

// The controller is made on the first call and shared by later ones, so a second match reuses it;
// it is handed out as const because a change would reach every animator using it.
std::shared_ptr<const engine::AnimatorController> CountdownController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Countdown";
        engine::AnimatorLayer layer;
        layer.name = "Base";
        layer.defaultState = "Count";
        // The only state is also the layer's default, so the animator starts in it without a
        // trigger or a transition. Its name must match defaultState.
        layer.states.push_back({"Count", COUNTDOWN_LENGTH, 1.0f, false, {}});
        c->layers.push_back(layer);
        return c;
    }();
    return controller;
}

// A registered panel (its own screen canvas), switched off until the
// controller shows it; null when nothing registers it.
template <typename T>
T* Panel(const char* path) {
    // Checked before instantiating, so an unregistered path creates no object at all.
    auto* tmpl = engine::Resources::Load<engine::Template>(path);
    if (!tmpl) return nullptr;
    engine::GameObject* panel = engine::Instantiate(tmpl);
    panel->SetActive(false);
    // Only the component is returned; a caller that needs the object goes through gameObject(), as
    // is done for the HP panel.
    return panel->GetComponent<T>();
}

// A centre notice: its text and the two pictures a chicken or leave notice shows.
NotificationUI* BuildNotice(engine::Transform* canvas, const char* name, const glm::vec2& at) {
    engine::GameObject* go = uikit::AddElement(canvas, name, at, {420, 90});
    auto* notice = go->AddComponent<NotificationUI>();
    notice->_notiText = uikit::AddText(go->transform(), "Text", "", {40, 0}, {320, 60}, 26);
    notice->_icon = uikit::AddImage(go->transform(), "Icon", {-170, 0}, {64, 64});
    notice->_character = uikit::AddImage(go->transform(), "Character", {-100, 0}, {64, 64});
    go->SetActive(false);
    return notice;
}

// The texts are placeholders that stand until the component writes its own values through these
// three references.
ShipCellUI* BuildShipCell(engine::Transform* canvas) {
    engine::GameObject* cell = uikit::AddElement(canvas, "ShipCellUI", {0, 260}, {320, 80});
    auto* ui = cell->AddComponent<ShipCellUI>();
    ui->_reward = uikit::AddText(cell->transform(), "Reward", "0", {100, 0}, {120, 40}, 24);
    ui->_current = uikit::AddText(cell->transform(), "Current", "00:00", {-60, 0}, {120, 40}, 28);
    ui->_progress = uikit::AddImage(cell->transform(), "Progress", {0, -30}, {300, 10});
    cell->SetActive(false);
    return ui;
}

StartPositionUI* BuildStartPosition(engine::Transform* canvas) {
    engine::GameObject* prompt = uikit::AddPanel(canvas, "StartPositionUI");
    auto* ui = prompt->AddComponent<StartPositionUI>();
    engine::Transform* t = prompt->transform();
    ui->_timer = uikit::AddText(t, "Timer", "", {0, 120}, {600, 50}, 30);
    ui->_coin = uikit::AddText(t, "Coin", "", {0, 40}, {300, 40}, 28);
    ui->_mycoin = uikit::AddText(t, "MyCoin", "", {0, 0}, {300, 40}, 24);
    // The buttons are 200 wide and their places 240 apart, which leaves a gap of 40 between them.
    engine::Button* ok = uikit::AddButton(t, "OK", "ok", {-120, -100}, {200, 70});
    engine::Button* move = uikit::AddButton(t, "Cancel", "repos", {120, -100}, {200, 70});
    // The listeners hold a plain pointer to the component. The buttons are children of the object
    // that carries it, so they do not outlive the prompt.
    ok->onClick.AddListener([ui] { ui->OnClickOK(); });
    move->onClick.AddListener([ui] { ui->OnClickCancel(); });
    prompt->SetActive(false);
    return ui;
}

}  // namespace

void BuildMatchInterface(PlayScene& scene, ObjectManager& registry) {
    // The lobby's event system went with its scene: without one no touch
    // reaches a button or the pad.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject::Create("AudioListener")->AddComponent<engine::AudioListener>();
    // The registry gets two bare objects outside the canvas. The name "TargetedUI" matters, since
    // the controller looks it up by that name when its own reference is unset.
    registry._shotUI = engine::GameObject::Create("ShotUI");
    registry._targetedUI = engine::GameObject::Create("TargetedUI");
    // Controller and registry share this one object, so a change made through either shows in
    // both.
    scene._targetUI = registry._targetedUI;

    engine::GameObject* root = engine::GameObject::Create("IngameCanvas");
    uikit::MakeScreenCanvas(*root);
    engine::Transform* canvas = root->transform();

    scene._padUI = Panel<PadUI>("UI/PadUI");
    scene._ingameUI = Panel<IngameUI>("UI/IngameUI");
    // The player's HP panel stays up for the whole scene: nothing else shows it.
    scene._playerHpBarUI = Panel<PlayerHPBarUI>("UI/PlayerHPBarUI");
    if (PlayerHPBarUI* bar = scene._playerHpBarUI.get()) bar->gameObject()->SetActive(true);
    // Unlike the panels, this one is neither switched off nor kept in a field.
    if (auto* tmpl = engine::Resources::Load<engine::Template>("UI/MessageUI"))
        engine::Instantiate(tmpl);
    // One result screen serves the solo and two-team ends, one the time
    // limit; the escape and zombie-play screens are the same screen until
    // their own kinds exist.
    scene._resultUI = Panel<ResultUI>("UI/ResultUI");
    // Each call instantiates the template again, so the four fields hold separate objects and
    // switching one on leaves the others off.
    scene._timelimitResultUI = Panel<ResultUI>("UI/ResultUI");
    scene._leaveResultUI = Panel<ResultUI>("UI/ResultUI");
    scene._zombieResultUI = Panel<ResultUI>("UI/ResultUI");
    scene._timeLimitReviveUI = Panel<TimeLimitReviveUI>("UI/TimeLimitReviveUI");
    // The two notices are 90 high and placed 100 apart, so both can be up at once without
    // overlapping.
    scene._chickenNotificationUI = BuildNotice(canvas, "ChickenNotificationUI", {0, 100});
    scene._leaveNotificationUI = BuildNotice(canvas, "LeaveNotificationUI", {0, 0});
    scene._minimap = uikit::AddElement(canvas, "MiniMap", {-460, 210}, {200, 200});
    scene._shipUI = BuildShipCell(canvas);

    engine::GameObject* countdown =
        uikit::AddText(canvas, "CountDownUI", "", {0, 0}, {300, 160}, 96)->gameObject();
    countdown->AddComponent<engine::Animator>()->SetController(CountdownController());
    // Kept off so that the count does not run while the scene is still being built; it can play
    // once the object is switched on.
    countdown->SetActive(false);
    scene._countDownUI = countdown;

    scene._startPositionUI = BuildStartPosition(canvas);
}
