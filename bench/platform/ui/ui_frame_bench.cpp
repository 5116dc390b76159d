// Cost of the interface's share of a frame for a match-sized display: three
// canvases with sixty buttons (each with a label), a stick, a turn pad and a
// hundred-cell scroll list.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/move_stick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/turn_pad.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

engine::EngineConfig BenchConfig() {
    engine::EngineConfig c;
    c.fixedStep = 1.0 / 60.0;
    c.dataDir = ".";
    return c;
}

// Size and position go in after parenting because both are relative to the parent's rect; a
// position of {0, 0} sits on the parent's anchor point.
RectTransform* Element(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
    auto* rt = RectTransform::Of(*GameObject::Create(name, parent->transform()));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

// Nothing here takes an engine as argument, so each benchmark constructs its Engine before calling
// this.
void BuildDisplay() {
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    for (int c = 0; c < 3; ++c) {
        auto* canvas = GameObject::Create("Canvas" + std::to_string(c));
        RectTransform::Of(*canvas);
        canvas->AddComponent<engine::Canvas>()->SetSortingOrder(c);
        for (int i = 0; i < 20; ++i) {
            // Buttons are 45 wide at a pitch of 50, which leaves gaps of 5: x runs from -500 to
            // 450. The canvases' rows lie at y -250, -130 and -10, so they do not cover one
            // another.
            auto* b =
                Element("Button", canvas, {-500.0f + 50.0f * i, -250.0f + 120.0f * c}, {45, 45});
            b->gameObject()->AddComponent<engine::Image>();
            b->gameObject()->AddComponent<engine::Button>();
            auto* label = Element("Label", b->gameObject(), {0, 0}, {45, 20});
            label->gameObject()->AddComponent<engine::Text>()->SetText("<color=red>12</color>");
        }
    }
    // Lookup by name works for the canvases because each name carries its index; the buttons,
    // labels and cells share theirs.
    auto* hud = GameObject::Find("Canvas0");
    Element("Stick", hud, {-400, -150}, {200, 200})
        ->gameObject()
        ->AddComponent<engine::MoveStick>();
    Element("Pad", hud, {300, -100}, {500, 400})->gameObject()->AddComponent<engine::TurnPad>();

    auto* view = Element("Scroll", GameObject::Find("Canvas2"), {0, 0}, {300, 400});
    view->gameObject()->AddComponent<engine::Image>();
    view->gameObject()->AddComponent<engine::Mask>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    auto* content = RectTransform::Of(*GameObject::Create("Content", view->transform()));
    // Anchored across the top edge with the pivot at the top, the content takes the view's width
    // and grows downwards as the fitter sets its height. A hundred cells of 60 with 99 gaps of 4
    // come to 6396 units, against a view of 400.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->gameObject()->AddComponent<engine::VerticalLayoutGroup>()->SetSpacing(4);
    content->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    for (int i = 0; i < 100; ++i) {
        auto* cell = Element("Cell", content->gameObject(), {0, 0}, {300, 60});
        cell->gameObject()->AddComponent<engine::Image>();
        cell->gameObject()->AddComponent<engine::Button>();
    }
}

// Finding the topmost graphic under one point.
void BM_Raycast(benchmark::State& state) {
    engine::Engine eng(BenchConfig());
    BuildDisplay();
    // The display goes through one frame before timing, so the loop measures lookups and not the
    // first layout.
    eng.Step();
    for (auto _ : state) benchmark::DoNotOptimize(engine::RaycastUI({568, 320}));
}
BENCHMARK(BM_Raycast);

// Placing and laying out every canvas (runs twice per frame).
void BM_CanvasPass(benchmark::State& state) {
    engine::Engine eng(BenchConfig());
    BuildDisplay();
    eng.Step();
    for (auto _ : state) engine::Canvas::ForceUpdateCanvases();
}
BENCHMARK(BM_CanvasPass);

// A whole frame in which nothing on the display changes: the canvas passes
// find nothing to do.
void BM_FrameWithNothingChanging(benchmark::State& state) {
    engine::Engine eng(BenchConfig());
    BuildDisplay();
    // Two frames run untimed, so that work the first one leaves for the next is not counted as
    // part of an idle frame.
    eng.Step();
    eng.Step();
    for (auto _ : state) eng.Step();
}
BENCHMARK(BM_FrameWithNothingChanging);

// A whole frame with two fingers held on the stick and the turn pad, moving.
void BM_FrameWithTwoFingers(benchmark::State& state) {
    engine::Engine eng(BenchConfig());
    BuildDisplay();
    // The points are the controls' positions shifted by {568, 320}: the stick at {-400, -150}
    // gives {168, 170} and the pad at {300, -100} gives {868, 220}. Both fingers go down before
    // the untimed step, so the loop sees only moves.
    engine::Input::InjectTouchDown(0, {168, 170});
    engine::Input::InjectTouchDown(1, {868, 220});
    eng.Step();
    float x = 0.0f;
    for (auto _ : state) {
        // x climbs from 1 to 41, then drops to 0 and climbs again. It differs on every frame, so
        // neither finger rests, and 41 stays within the stick's half width of 100.
        x = x > 40.0f ? 0.0f : x + 1.0f;
        engine::Input::InjectTouchMove(0, {168 + x, 170});
        engine::Input::InjectTouchMove(1, {868 + x, 220});
        eng.Step();
    }
}
BENCHMARK(BM_FrameWithTwoFingers);

}  // namespace
