/*
 * Sends injected touches and mouse input through the event system and checks which object receives
 * them and in what order. Two instruments record the outcome: a map that counts clicks by button
 * name, and a component that logs each pointer event it handles. Tests build overlapping canvases
 * and buttons, step a frame so that the scene is up to date, then tap or swipe at screen positions
 * read back from the elements. Sorting order, hierarchy, raycast settings and the drag threshold
 * together decide who gets a press and whether it ends as a click or a drag.
 */
#include <map>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/execute_events.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Input;
using engine::PointerEventData;

// Writes down every pointer event it gets.
class Recorder : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    // Kept in order of arrival, so that a test can compare a whole sequence, including what must
    // not be in it.
    std::vector<std::string> log;
};

class EventSystemTest : public uitest::UiTest {
protected:
    // Returns the button so that the call can wrap its creation. The name is copied into the
    // listener, so buttons with the same name share one counter.
    Button* Counted(Button* b) {
        b->onClick.AddListener([this, name = b->gameObject()->name()] { ++clicks[name]; });
        return b;
    }
    // A button that was not clicked has no entry, which lets a comparison with the whole map prove
    // that nothing else fired. Reading with [] adds a zero entry, so a test that compares whole
    // maps does so before reading that way.
    std::map<std::string, int> clicks;
};

TEST_F(EventSystemTest, ClickReachesTheTopmostButtonOnly) {
    auto* low = MakeCanvas("Low", 0);
    auto* high = MakeCanvas("High", 5);
    auto* covered = Counted(MakeButton("Covered", low->gameObject(), {0, 0}));
    auto* free = Counted(MakeButton("Free", low->gameObject(), {300, 0}));
    auto* top = Counted(MakeButton("Top", high->gameObject(), {10, 0}));
    h.Step();

    // The covered button's own centre lies under the higher canvas's button.
    Tap(ScreenCentre(covered));
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Top", 1}}));
    Tap(ScreenCentre(free));
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Free", 1}, {"Top", 1}}));

    // Lowering the higher canvas below the other one hands the spot back.
    high->SetSortingOrder(-1);
    // With order -1 the higher canvas now lies below the one with order 0, at the same spot as in
    // the first tap.
    Tap(ScreenCentre(covered));
    EXPECT_EQ(clicks["Covered"], 1);
    EXPECT_EQ(clicks["Top"], 1);
    (void)top;
}

TEST_F(EventSystemTest, EqualOrdersGoByHierarchyOrder) {
    auto* first = MakeCanvas("First", 3);
    auto* second = MakeCanvas("Second", 3);
    Counted(MakeButton("InFirst", first->gameObject(), {0, 0}));
    auto* inSecond = Counted(MakeButton("InSecond", second->gameObject(), {0, 0}));
    // Inside one canvas the later sibling draws over the earlier one.
    auto* under = Counted(MakeButton("Under", first->gameObject(), {300, 0}));
    Counted(MakeButton("Over", first->gameObject(), {300, 0}));
    h.Step();

    // Both canvases have order 3 and a button at their centre, so the canvas created later wins
    // the tie.
    Tap(ScreenCentre(inSecond));
    Tap(ScreenCentre(under));
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"InSecond", 1}, {"Over", 1}}));

    // A nested canvas that overrides the sorting can lift part of a lower canvas.
    auto* lifted = GameObject::Create("Lifted", first->transform());
    // Stretched over the whole first canvas, so that offset (0, 0) inside it is the screen centre
    // again, right over the button that won before.
    engine::RectTransform::Of(*lifted)->StretchToParent();
    auto* nested = lifted->AddComponent<engine::Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(9);
    Counted(MakeButton("Raised", lifted, {0, 0}));
    h.Step();
    Tap(ScreenCentre(inSecond));
    EXPECT_EQ(clicks["Raised"], 1);
    // Still the one click from the first tap; the raised button took the second.
    EXPECT_EQ(clicks["InSecond"], 1);
}

TEST_F(EventSystemTest, WhatLetsAPressThroughToTheButtonBelow) {
    struct Case {
        // The label names a failing case, the function changes the upper button or what surrounds
        // it, and the flag tells whether the lower button should then get the click.
        const char* what;
        std::function<void(Button& top)> apply;
        bool reachesBelow;
    };
    // The cases fall into two groups. In the first five the upper graphic is no longer hit, so the
    // search goes on to the canvas below. In the last two it is still hit but does not react, and
    // the press ends there.
    const std::vector<Case> cases = {
        {"top object inactive", [](Button& b) { b.gameObject()->SetActive(false); }, true},
        {"top graphic disabled",
         [](Button& b) { b.GetComponent<engine::Image>()->SetEnabled(false); }, true},
        {"top not a raycast target",
         [](Button& b) { b.GetComponent<engine::Image>()->SetRaycastTarget(false); }, true},
        {"top canvas disabled",
         [](Button& b) { engine::Canvas::Of(*b.gameObject())->SetEnabled(false); }, true},
        {"group lets rays through",
         [](Button& b) {
             b.gameObject()->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
         },
         true},
        // A control that does not react still takes the press.
        {"top not interactable", [](Button& b) { b.SetInteractable(false); }, false},
        {"group not interactable",
         [](Button& b) {
             b.gameObject()->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share this fixture, so the counts start again for each one.
        clicks.clear();
        auto* low = MakeCanvas("Low", 0);
        auto* high = MakeCanvas("High", 1);
        auto* below = Counted(MakeButton("Below", low->gameObject(), {0, 0}));
        auto* top = Counted(MakeButton("Top", high->gameObject(), {0, 0}));
        c.apply(*top);
        h.Step();
        Tap(ScreenCentre(below));
        EXPECT_EQ(clicks["Below"], c.reachesBelow ? 1 : 0);
        // Zero in both groups: the upper button is either not hit or not interactable.
        EXPECT_EQ(clicks["Top"], 0);
        engine::Destroy(low->gameObject());
        engine::Destroy(high->gameObject());
        // Destroyed objects go at the end of a frame. Without this step the canvases of one case
        // could still cover the same spot in the next.
        h.Step();
    }
}

TEST_F(EventSystemTest, DragThresholdSeparatesClicksFromDrags) {
    // The threshold is set here so that the table below does not depend on a default.
    events->SetPixelDragThreshold(10);
    auto* canvas = MakeCanvas("C", 0);
    auto* target = MakeImage("Target", canvas->gameObject(), {0, 0}, {400, 200})
                       ->gameObject()
                       ->AddComponent<Recorder>();
    glm::vec2 at = ScreenCentre(target);
    struct Case {
        glm::vec2 move;
        std::vector<std::string> events;
    };
    // The straight-line distance counts, not each axis alone: (6, -7) is the root of 85, about
    // 9.2, and stays a click. Exactly 10 is already a drag, and a drag ends without a click.
    const std::vector<Case> cases = {
        {{9, 0}, {"down", "up", "click"}},
        {{6, -7}, {"down", "up", "click"}},  // 9.2 px
        {{10, 0}, {"down", "begin", "drag", "up", "end"}},
        {{-30, 40}, {"down", "begin", "drag", "up", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.move.x) + "," + testing::PrintToString(c.move.y));
        // One recorder serves all the cases, so the events of the last swipe must go first.
        target->log.clear();
        Swipe(at, at + c.move);
        EXPECT_EQ(target->log, c.events);
    }
}

TEST_F(EventSystemTest, DragOnAButtonInsideADraggableParentGoesToTheParent) {
    events->SetPixelDragThreshold(10);
    auto* canvas = MakeCanvas("C", 0);
    auto* list = MakeImage("List", canvas->gameObject(), {0, 0}, {400, 400})
                     ->gameObject()
                     ->AddComponent<Recorder>();
    // The button has no use for drags but its parent does, so press and drag can end up with
    // different objects.
    auto* cell = Counted(MakeButton("Cell", list->gameObject(), {0, 0}));
    glm::vec2 at = ScreenCentre(cell);

    Swipe(at, at + glm::vec2(0, 5));
    EXPECT_EQ(clicks["Cell"], 1);
    // The recorder handles presses and clicks too, but the button inside it is found first and
    // keeps them.
    EXPECT_TRUE(list->log.empty());

    Swipe(at, at + glm::vec2(0, 50));
    EXPECT_EQ(clicks["Cell"], 1);
    // No down or up here: the press belonged to the button, and the list was given just the drag.
    // Passing the threshold also takes the press from the button, so its count stays at 1.
    EXPECT_EQ(list->log, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_FALSE(cell->isPressed());
}

TEST_F(EventSystemTest, ReleaseElsewhereOrCancelIsNoClick) {
    auto* canvas = MakeCanvas("C", 0);
    auto* a = Counted(MakeButton("A", canvas->gameObject(), {0, 0}));
    auto* b = Counted(MakeButton("B", canvas->gameObject(), {300, 0}));
    Swipe(ScreenCentre(a), ScreenCentre(b));  // no drag handler: the press just follows
    Input::InjectTouchDown(0, ScreenCentre(a));
    Input::InjectTouchCancel(0);
    // A touch that goes down and is cancelled before a frame still gets its first frame, so the
    // cancel arrives in the second.
    h.Step(2);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(a->isPressed());
}

TEST_F(EventSystemTest, PointerOverInterfaceIsAnsweredPerFinger) {
    auto* canvas = MakeCanvas("C", 0);
    auto* button = MakeButton("B", canvas->gameObject(), {0, 0});
    Input::InjectTouchDown(0, ScreenCentre(button));
    Input::InjectTouchDown(1, {5, 5});
    h.Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
    // Finger 7 has never been down; asking about it is allowed and answers false.
    EXPECT_FALSE(events->IsPointerOverGameObject(7));

    // A finger that slides off the interface stops counting.
    Input::InjectTouchMove(0, {5, 600});
    h.Step();
    EXPECT_FALSE(events->IsPointerOverGameObject(0));

    // In its last frame an ended touch still answers; after that it is gone.
    Input::InjectTouchMove(1, ScreenCentre(button));
    Input::InjectTouchUp(1);
    h.Step();
    // GetTouch takes a position in the list, not a finger id. They agree here because finger 0 is
    // still down and comes first.
    EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(events->IsPointerOverGameObject(1));
    h.Step();
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
}

TEST_F(EventSystemTest, MouseIsOneTouchAndHovers) {
    auto* canvas = MakeCanvas("C", 0);
    auto* button = Counted(MakeButton("B", canvas->gameObject(), {0, 0}));
    Input::InjectMouseMove(ScreenCentre(button));
    h.Step();
    // Asked without a finger, it answers for the mouse, which can be over the interface with no
    // button held and so with no touch.
    EXPECT_TRUE(events->IsPointerOverGameObject());
    EXPECT_EQ(Input::touchCount(), 0);

    // Pressed and released before one frame, the button is still seen going down in the first step
    // and up in the second, which is where the click comes.
    Input::InjectMouseButton(0, true);
    Input::InjectMouseButton(0, false);
    h.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, engine::kMousePointerId);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    h.Step();
    EXPECT_EQ(clicks["B"], 1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(EventSystemTest, PressSelectsTheControlAndAPressOnNothingClearsIt) {
    auto* canvas = MakeCanvas("C", 0);
    auto* a = MakeButton("A", canvas->gameObject(), {0, 0});
    // An image without a control: it can be hit but not selected, so a press on it clears the
    // selection just as a press beside it would.
    auto* panel = MakeImage("Panel", canvas->gameObject(), {300, 0});
    Tap(ScreenCentre(a));
    EXPECT_EQ(events->currentSelectedGameObject(), a->gameObject());
    EXPECT_TRUE(a->isSelected());
    Tap(ScreenCentre(panel));
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(a->isSelected());
}

}  // namespace
