/*
 * Tests small UI components: a progress bar, a drag threshold given in centimetres, pointer
 * callbacks and receivers of animation events. Each test builds the objects in a harness, sets
 * values or injects input and events, and reads back the size, the threshold or the calls
 * received. Input needs a frame step to be delivered, while the bar and the animation events are
 * checked at once. Callbacks are optional, and two tests clear one to check that it is skipped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/util/animation_callback.h"
#include "foundation/util/button_handler.h"
#include "foundation/util/event_receiver.h"
#include "foundation/util/progress_bar.h"
#include "foundation/util/touch_sensitive.h"
#include "platform/anim/animation_events.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/engine_harness.h"

namespace {

// The harness is declared before the pointers and is therefore ready when the constructor body
// creates the bar. The rectangle is given 200 by 20 before the bar is added, and that becomes the
// full size which rates are measured against.
class ProgressBarTest : public ::testing::Test {
protected:
    ProgressBarTest() {
        auto* go = engine::GameObject::Create("Bar");
        engine::RectTransform::Of(*go)->SetSizeDelta({200, 20});
        go->AddComponent<engine::Image>();
        bar = go->AddComponent<ProgressBar>();
        rect = go->GetComponent<engine::RectTransform>();
    }
    float Width() const { return rect->size().x; }

    testsupport::EngineHarness h;
    ProgressBar* bar = nullptr;
    engine::RectTransform* rect = nullptr;
};

TEST_F(ProgressBarTest, WidthFollowsTheRateWithinItsBounds) {
    struct Case {
        float rate;
        float width;
    };
    // Widths are the rate times 200, held between 0 and 200: 0.25 gives 50 and 1.5 stops at 200.
    // NaN has to end up as empty, which a plain clamp by comparisons may let through.
    for (Case c : {Case{0.25f, 50}, Case{1.5f, 200}, Case{1.0f, 200}, Case{0.0f, 0}, Case{-0.5f, 0},
                   Case{std::nanf(""), 0}}) {
        bar->SetRate(c.rate);
        EXPECT_FLOAT_EQ(Width(), c.width) << c.rate;
        EXPECT_FLOAT_EQ(rect->size().y, 20) << c.rate;
    }
    EXPECT_EQ(bar->originSize(), glm::vec2(200, 20));  // taken once, not from the shrunk image
}

TEST_F(ProgressBarTest, RateBetweenTwoValues) {
    // The value lies (15 - 10) / (30 - 10) = 0.25 of the way, so the width is 50. A value of 40
    // gives 1.5 and is held at full.
    bar->SetRate(10, 30, 15);
    EXPECT_FLOAT_EQ(Width(), 50);
    bar->SetRate(10, 30, 40);
    EXPECT_FLOAT_EQ(Width(), 200);
    // Equal ends: no division by zero; empty before the end, full at it.
    bar->SetRate(5, 5, 4);
    EXPECT_FLOAT_EQ(Width(), 0);
    bar->SetRate(5, 5, 5);
    EXPECT_FLOAT_EQ(Width(), 200);
}

TEST_F(ProgressBarTest, NewOriginSizeShowsTheStoredRate) {
    bar->SetRate(0.5f);
    // No rate is given again: the stored 0.5 applies to the new 400 and gives 200, and the height
    // follows too.
    bar->SetOriginSize(400, 10);
    EXPECT_FLOAT_EQ(Width(), 200);
    EXPECT_FLOAT_EQ(rect->size().y, 10);
}

TEST(TouchSensitive, ThresholdInCentimetres) {
    struct Case {
        float dpi;
        float cm;
        int pixels;
    };
    // Pixels are cm times dpi over 2.54, cut to a whole number: 0.5 * 320 / 2.54 is 62.99 and
    // gives 62. A dpi of 0 gives a threshold of 0.
    for (Case c :
         {Case{320, 0.5f, 62}, Case{96, 0.5f, 18}, Case{0, 0.5f, 0}, Case{320, 1.0f, 125}}) {
        testsupport::EngineHarness h;
        h.engine().mutableDevice().dpi = c.dpi;
        auto* go = engine::GameObject::Create("EventSystem");
        // Kept inactive while it is put together, because the component applies its threshold on
        // activation and dragThresholdCM must be set by then.
        go->SetActive(false);
        auto* events = go->AddComponent<engine::EventSystem>();
        go->AddComponent<TouchSensitive>()->dragThresholdCM = c.cm;
        go->SetActive(true);
        EXPECT_EQ(events->pixelDragThreshold(), c.pixels) << c.dpi << " dpi, " << c.cm << " cm";
    }
}

TEST(TouchSensitive, WithoutEventSystemDoesNothing) {
    testsupport::EngineHarness h;
    auto* other = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject::Create("Loose")->AddComponent<TouchSensitive>();
    // An event system on another object is not touched; 10 is the value it started with.
    EXPECT_EQ(other->pixelDragThreshold(), 10);
}

TEST(ButtonHandler, PointerPositionsReachTheCallbacks) {
    testsupport::EngineHarness h;
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = engine::GameObject::Create("Canvas");
    engine::RectTransform::Of(*canvas);
    canvas->AddComponent<engine::Canvas>();
    auto* control = engine::GameObject::Create("Control", canvas->transform());
    // The control is 200 wide, so the moves of 60 pixels from its centre stay inside it.
    engine::RectTransform::Of(*control)->SetSizeDelta({200, 200});
    control->AddComponent<engine::Image>();
    auto* handler = control->AddComponent<ButtonHandler>();
    std::vector<std::pair<char, glm::vec2>> seen;
    handler->DownEvent = [&](glm::vec2 p) { seen.push_back({'d', p}); };
    handler->DragEvent = [&](glm::vec2 p) { seen.push_back({'m', p}); };
    handler->UpEvent = [&](glm::vec2 p) { seen.push_back({'u', p}); };

    const glm::vec2 centre = engine::RectTransform::Of(*control)->screenRect().center();
    engine::Input::InjectTouchDown(0, centre);
    // A frame after each injected event lets the event system deliver it before the next one.
    h.Step();
    engine::Input::InjectTouchMove(0, centre + glm::vec2(60, 0));
    h.Step();
    engine::Input::InjectTouchUp(0);
    h.Step();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair('d', centre));
    EXPECT_EQ(seen[1], std::make_pair('m', centre + glm::vec2(60, 0)));
    // Only the kind of event is checked, as the injected release carries no position.
    EXPECT_EQ(seen[2].first, 'u');

    handler->DragEvent = nullptr;  // unset callbacks are skipped
    engine::Input::InjectTouchDown(0, centre);
    h.Step();
    engine::Input::InjectTouchMove(0, centre + glm::vec2(-60, 0));
    h.Step();
    // Three events from the first gesture plus the new press make four; the drag added nothing.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(AnimationEventReceivers, NamedEventsReachTheirComponents) {
    testsupport::EngineHarness h;
    auto* body = engine::GameObject::Create("Body");
    auto* receiver = body->AddComponent<EventReceiver>();
    auto* callback = body->AddComponent<AnimationCallback>();
    int hits = 0;
    std::vector<std::string> names;
    receiver->_hit = [&] { ++hits; };
    callback->SetCallback([&](const std::string& n) { names.push_back(n); });

    engine::AnimationEvent hit;
    hit.functionName = "Hit";
    engine::AnimationEvent step;
    step.functionName = "OnCallback";
    // The function name selects the receiving method, while this parameter is what the callback is
    // handed.
    step.stringParameter = "FootStep";
    engine::AnimationEvents::Dispatch(*body, hit);
    engine::AnimationEvents::Dispatch(*body, step);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(names, (std::vector<std::string>{"FootStep"}));

    receiver->_hit = nullptr;
    // The event still reaches the receiver and is counted as 1, although there is no callback to
    // run.
    EXPECT_EQ(engine::AnimationEvents::Dispatch(*body, hit), 1);  // no callback set: skipped
}

}  // namespace
