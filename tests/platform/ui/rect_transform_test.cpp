/*
 * Checks how anchors, pivot, size and position turn into rectangles in screen pixels, and that
 * these follow when a parent, the screen or the Transform changes. Elements sit under a canvas
 * made by the fixture, whose scale is 1 at the reference size of 1136 x 640. Rectangles are
 * written as the lower-left corner followed by width and height, with y growing upwards. The
 * expected values are worked out by hand from the parent's edges.
 */
#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;

// Compares side by side, so that a failure shows which number is off, and leaves room for float
// rounding.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

class RectTransformTest : public uitest::UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceElementsOnTheScreen) {
    struct Case {
        const char* what;
        // The position is the offset of the pivot from the anchors. The size is added to the
        // distance between the anchors, so a negative one leaves a margin.
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect screen;
    };
    // For the top-right corner the pivot lands at (1136 - 10, 640 - 10) = (1126, 630). Being the
    // element's own top-right corner, it puts the lower left at (1026, 590). The stretched case is
    // 1136 - 20 wide and 640 - 20 high.
    const std::vector<Case> cases = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 40}, {518, 300, 100, 40}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {1026, 590, 100, 40}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 40}, {20, 30, 100, 40}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -20},
         {10, 10, 1116, 620}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 50}, {0, 590, 1136, 50}},
    };
    auto* canvas = MakeCanvas("C", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rt = RectTransform::Of(*GameObject::Create(c.what, canvas->transform()));
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.position);
        ExpectRect(rt->screenRect(), c.screen);
        // The Transform agrees: world positions are screen pixels.
        glm::vec2 pivotOnScreen = c.screen.min() + c.screen.size() * c.pivot;
        // An object's position is that of its pivot, not of its corner: (1126, 630) in the
        // top-right case.
        EXPECT_NEAR(rt->transform()->position().x, pivotOnScreen.x, 1e-3f);
        EXPECT_NEAR(rt->transform()->position().y, pivotOnScreen.y, 1e-3f);
    }
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPlaceWhenTheParentResizes) {
    auto* canvas = MakeCanvas("C", 0);
    auto* panel = MakeRect("Panel", canvas->gameObject(), {0, 0}, {400, 300});
    auto* corner = MakeRect("Corner", panel->gameObject(), {0, 0}, {50, 50});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    auto* fill = RectTransform::Of(*GameObject::Create("Fill", panel->transform()));
    fill->StretchToParent();
    auto* inner = MakeRect("Inner", fill->gameObject(), {0, 0}, {10, 10});
    inner->SetAnchors({0, 0}, {0, 0});
    inner->SetAnchoredPosition({5, 5});

    // Resized after the children were placed, so their rectangles have to be worked out again from
    // the new edges.
    panel->SetSizeDelta({600, 200});
    // The panel's half size is now 300 x 100, so its top-right corner is at (868, 420), and the
    // child's lower left at (808, 360).
    ExpectRect(corner->screenRect(), {568 + 300 - 10 - 50, 320 + 100 - 10 - 50, 50, 50});
    ExpectRect(fill->screenRect(), panel->screenRect());
    // The pivot is 5 inside the panel's lower-left corner and the half size is 5 as well, so the
    // child starts exactly in that corner.
    ExpectRect(inner->screenRect(), {568 - 300 + 5 - 5, 320 - 100 + 5 - 5, 10, 10});
    EXPECT_EQ(corner->anchoredPosition(), glm::vec2(-10, -10));

    // Moving through the Transform is the same as moving the anchored position.
    corner->transform()->SetLocalPosition({0, 0, 0});
    // A local position is measured from the parent's pivot, here its centre. The anchor lies at
    // (300, 100) from there, so local zero is (-300, -100) from the anchor.
    EXPECT_EQ(corner->anchoredPosition(), glm::vec2(-300, -100));
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreenAtTheReferenceScale) {
    struct Case {
        int width, height;
        // Weighs the two ratios to the reference size: 0 takes the width's, 1 the height's, and
        // 0.5 their geometric mean.
        float match;
        float scale;
    };
    // In the last three cases the width ratio is 2.06 and the height ratio 1.69, whose geometric
    // mean is about 1.86. When both ratios are equal, as in the 2272 x 1280 case, the weight makes
    // no difference.
    const std::vector<Case> cases = {
        {1136, 640, 0.5f, 1.0f},
        {2272, 1280, 0.5f, 2.0f},
        {2340, 1080, 0.0f, 2340.0f / 1136.0f},
        {2340, 1080, 1.0f, 1080.0f / 640.0f},
        {2340, 1080, 0.5f, std::sqrt(2340.0f / 1136.0f * 1080.0f / 640.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.width) + "x" + testing::PrintToString(c.height));
        auto& device = h.engine().mutableDevice();
        device.screenWidth = c.width;
        device.screenHeight = c.height;
        // A canvas under a holder object that code placed at the origin (a
        // loading overlay kept under its manager) still covers the screen.
        auto* holder = GameObject::Create("Holder");
        auto* canvas = MakeCanvas("C", 0);
        // The holder has no canvas, so this one stays a root. The position and scale set below are
        // wrong for a root canvas, and the step has to replace them.
        canvas->transform()->SetParent(holder->transform());
        canvas->transform()->SetLocalPosition({0, 0, 0});
        canvas->transform()->SetLocalScale({1, 1, 1});
        canvas->SetMatchWidthOrHeight(c.match);
        auto* button = MakeRect("B", canvas->gameObject(), {100, 0}, {100, 40});
        h.Step();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        ExpectRect(canvas->rectTransform()->screenRect(), {0, 0, float(c.width), float(c.height)});
        // The offset from the centre is scaled along with the size: at scale 2 the button's centre
        // is at 1136 + 200 and its width is 200.
        EXPECT_NEAR(button->screenRect().center().x, c.width / 2.0f + 100 * c.scale, 1e-2f);
        EXPECT_NEAR(button->screenRect().width, 100 * c.scale, 1e-2f);
        // Takes the canvas below it along, and the step lets both go before the next screen size
        // is tried.
        engine::Destroy(holder);
        h.Step();
    }
}

TEST_F(RectTransformTest, HitTestFollowsRotationAndACollapsedBarHoldsNothing) {
    auto* canvas = MakeCanvas("C", 0);
    auto* bar = MakeRect("Bar", canvas->gameObject(), {0, 0}, {200, 20});
    glm::vec2 centre(568, 320);
    // The bar reaches 100 to each side of the centre but just 10 up and down, so the same 90
    // pixels are inside along its length and outside across it.
    EXPECT_TRUE(bar->ContainsScreenPoint(centre + glm::vec2(90, 0)));
    bar->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    EXPECT_FALSE(bar->ContainsScreenPoint(centre + glm::vec2(90, 0)));
    EXPECT_TRUE(bar->ContainsScreenPoint(centre + glm::vec2(0, 90)));
    bar->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    bar->transform()->SetLocalScale({0, 1, 1});
    // A scale of zero cannot be inverted to bring the point into the bar's own space, so even its
    // centre must count as a miss.
    EXPECT_FALSE(bar->ContainsScreenPoint(centre));
}

}  // namespace
