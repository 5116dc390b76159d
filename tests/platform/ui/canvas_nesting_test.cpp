#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

using engine::Canvas;
using engine::GameObject;

class CanvasNesting : public uitest::UiTest {
protected:
    Canvas* outer = MakeCanvas("Outer", 5);
    GameObject* panel = MakeRect("Panel", outer->gameObject(), {0, 0}, {200, 200})->gameObject();
    GameObject* innerObject = MakeRect("Inner", panel, {0, 0}, {100, 100})->gameObject();
    Canvas* inner = innerObject->AddComponent<Canvas>();
};

// What a canvas is nested in is remembered between lookups; moving objects
// and adding or removing canvases must be seen at once.
TEST_F(CanvasNesting, FollowsReparentingAndCanvasesComingAndGoing) {
    inner->SetSortingOrder(9);
    EXPECT_FALSE(inner->isRootCanvas());
    EXPECT_EQ(inner->rootCanvas(), outer);
    EXPECT_EQ(inner->renderSortingOrder(), 5);

    innerObject->transform()->SetParent(nullptr);
    EXPECT_TRUE(inner->isRootCanvas());
    EXPECT_EQ(inner->rootCanvas(), inner);
    EXPECT_EQ(inner->renderSortingOrder(), 9);

    innerObject->transform()->SetParent(panel->transform());
    EXPECT_FALSE(inner->isRootCanvas());
    EXPECT_EQ(inner->rootCanvas(), outer);

    // A canvas appears between them: the inner one now draws with it.
    Canvas* middle = panel->AddComponent<Canvas>();
    middle->SetOverrideSorting(true);
    middle->SetSortingOrder(7);
    EXPECT_EQ(inner->renderSortingOrder(), 7);
    middle->SetEnabled(false);
    EXPECT_FALSE(inner->isShown());
    EXPECT_EQ(inner->rootCanvas(), outer);

    // ... and goes again.
    engine::Destroy(middle);
    h.Step();
    EXPECT_TRUE(inner->isShown());
    EXPECT_EQ(inner->renderSortingOrder(), 5);

    // The outer canvas's object is moved under a new root canvas.
    Canvas* top = MakeCanvas("Top", 2);
    outer->transform()->SetParent(top->transform());
    EXPECT_EQ(inner->rootCanvas(), top);
    EXPECT_FALSE(outer->isRootCanvas());
    EXPECT_EQ(inner->renderSortingOrder(), 2);
}

// The object holding the outer canvas goes; the inner one, moved out first,
// is a root again and does not look at what is gone.
TEST_F(CanvasNesting, OuterCanvasObjectDestroyed) {
    EXPECT_EQ(inner->rootCanvas(), outer);
    innerObject->transform()->SetParent(nullptr);
    engine::Destroy(outer->gameObject());
    h.Step();
    EXPECT_TRUE(inner->isRootCanvas());
    EXPECT_TRUE(inner->isShown());
}

}  // namespace
