#include "scenes/play_scene_interface.h"

#include <memory>

#include "foundation/ui_kit/ui_kit.h"
#include "hud/ship_cell_ui.h"
#include "hud/start_position_ui.h"
#include "match/object_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "scenes/play_scene.h"

namespace {

std::shared_ptr<const engine::AnimatorController> CountdownController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Countdown";
        engine::AnimatorLayer layer;
        layer.name = "Base";
        layer.defaultState = "Count";
        layer.states.push_back({"Count", COUNTDOWN_LENGTH, 1.0f, false, {}});
        c->layers.push_back(layer);
        return c;
    }();
    return controller;
}

// A registered panel template under the canvas, switched off until the
// controller shows it; null when nothing registers it.
engine::GameObject* Panel(engine::Transform* canvas, const char* path) {
    auto* tmpl = engine::Resources::Load<engine::Template>(path);
    if (!tmpl) return nullptr;
    engine::GameObject* panel = engine::Instantiate(tmpl, canvas);
    panel->SetActive(false);
    return panel;
}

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
    engine::Button* ok = uikit::AddButton(t, "OK", "ok", {-120, -100}, {200, 70});
    engine::Button* move = uikit::AddButton(t, "Cancel", "repos", {120, -100}, {200, 70});
    ok->onClick.AddListener([ui] { ui->OnClickOK(); });
    move->onClick.AddListener([ui] { ui->OnClickCancel(); });
    prompt->SetActive(false);
    return ui;
}

}  // namespace

void BuildMatchInterface(PlayScene& scene, ObjectManager& registry) {
    engine::GameObject::Create("AudioListener")->AddComponent<engine::AudioListener>();
    registry._shotUI = engine::GameObject::Create("ShotUI");
    registry._targetedUI = engine::GameObject::Create("TargetedUI");
    scene._targetUI = registry._targetedUI;

    engine::GameObject* root = engine::GameObject::Create("IngameCanvas");
    uikit::MakeScreenCanvas(*root);
    engine::Transform* canvas = root->transform();

    scene._padUI = Panel(canvas, "UI/PadUI");
    scene._resultUI = Panel(canvas, "UI/ResultUI");
    scene._timeLimitReviveUI = Panel(canvas, "UI/TimeLimitReviveUI");
    scene._playerHpBarUI = Panel(canvas, "UI/PlayerHPBarUI");
    scene._minimap = uikit::AddElement(canvas, "MiniMap", {-460, 210}, {200, 200});
    scene._shipUI = BuildShipCell(canvas);

    engine::GameObject* countdown =
        uikit::AddText(canvas, "CountDownUI", "", {0, 0}, {300, 160}, 96)->gameObject();
    countdown->AddComponent<engine::Animator>()->SetController(CountdownController());
    countdown->SetActive(false);
    scene._countDownUI = countdown;

    scene._startPositionUI = BuildStartPosition(canvas);
}
