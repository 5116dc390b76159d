/*
 * Builds a masked scroll view over a column of buttons and checks layout, visibility, dragging and
 * how changes reach the layout; a separate test covers the grid and the row. The column group
 * places the cells, the size fitter makes the content as high as they need, and the scroll rect
 * moves that content inside the viewport. Each of these relies on the result of the one before, so
 * positions are read after a step or a forced canvas update. The cells are 60 apart from top to
 * top, and most expected values follow from that.
 */
#include <functional>
#include <map>

#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

class ScrollListTest : public uitest::UiTest {
protected:
    // A 300 x 200 viewport at the screen centre holding a column of ten
    // 50-high cells with 10 between them and 5 above the first.
    void SetUp() override {
        auto* canvas = MakeCanvas("C", 0);
        auto* view = MakeImage("Scroll", canvas->gameObject(), {0, 0}, {300, 200});
        view->gameObject()->AddComponent<engine::Mask>();
        scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        scroll->SetHorizontal(false);
        content = RectTransform::Of(*GameObject::Create("Content", view->transform()));
        // Spans the viewport's width and hangs from its top edge. With the pivot at the top as
        // well, the content grows downwards and the first cell stays in place.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        // The width comes from the anchors, and the height is set by the fitter below.
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        auto* column = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
        column->SetSpacing(10);
        // The third value is the space above the first cell.
        column->SetPadding({0, 0, 5, 0});
        column->SetChildControlWidth(true);
        content->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
            engine::ContentSizeFitter::FitMode::PreferredSize);
        scroll->SetContent(content);
        for (int i = 0; i < 10; ++i) {
            auto* cell =
                MakeButton("Cell" + std::to_string(i), content->gameObject(), {0, 0}, {80, 50});
            // The index is copied, so each cell counts under its own number.
            cell->onClick.AddListener([this, i] { ++clicks[i]; });
            cells.push_back(cell->gameObject()->GetComponent<RectTransform>());
        }
        // The first layout pass: without it the cells would not be in their places when a test
        // begins.
        h.Step();
    }

    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> cells;
    std::map<int, int> clicks;
    // The viewport's top edge, at y = 420; its bottom edge is at 220.
    const float viewTop = 320 + 100;
};

TEST_F(ScrollListTest, ColumnIsLaidOutAndStartsAtTheTop) {
    // 595 in all. There are nine gaps between ten cells, and the space above the first counts too.
    EXPECT_FLOAT_EQ(content->size().y, 5 + 10 * 50 + 9 * 10);
    for (int i : {0, 3, 9}) {
        SCOPED_TRACE(i);
        auto r = cells[i]->screenRect();
        // For cell 3 this is 420 - 5 - 180 = 235, so it is cut by the viewport's bottom edge.
        EXPECT_FLOAT_EQ(r.max().y, viewTop - 5 - 60.0f * i);
        EXPECT_FLOAT_EQ(r.width, 300);  // the column controls the width
        EXPECT_FLOAT_EQ(r.x, 568 - 150);
    }
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // Cell 2 reaches from 245 to 295, inside the viewport. Cell 5 has its top at 115, well below
    // the bottom edge at 220.
    EXPECT_TRUE(engine::Mask::IsVisibleThroughMasks(*cells[2]));
    EXPECT_FALSE(engine::Mask::IsVisibleThroughMasks(*cells[5]));

    // A cell outside the viewport cannot be pressed where it lies.
    Tap(cells[5]->screenRect().center());
    Tap(cells[1]->screenRect().center());
    EXPECT_EQ(clicks, (std::map<int, int>{{1, 1}}));
}

TEST_F(ScrollListTest, DraggingScrollsWithinTheContentAndSetsTheNormalizedPosition) {
    // The part of the content that does not fit, 395, is the whole scroll range.
    const float hidden = 595 - 200;
    glm::vec2 start = cells[1]->screenRect().center();
    Swipe(start, start + glm::vec2(0, 120));
    EXPECT_TRUE(clicks.empty());  // the drag went to the list, not the cell
    // 1 is the top and 0 the end, so the value falls to about 0.7. The full 120 pixels count, with
    // nothing taken off for the drag threshold.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 120 / hidden, 1e-4f);
    EXPECT_NEAR(cells[0]->screenRect().max().y, viewTop - 5 + 120, 1e-3f);

    // Clamped at the end of the list, whatever the drag.
    Swipe(start, start + glm::vec2(0, 1000));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    // The last cell rests on the viewport's bottom edge: the content has moved by 395, not by the
    // 1120 of both swipes.
    EXPECT_NEAR(cells[9]->screenRect().min().y, 320 - 100, 1e-3f);

    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(cells[0]->screenRect().max().y, viewTop - 5, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(cells[0]->screenRect().max().y, viewTop - 5 + hidden / 2, 1e-3f);

    // Cells removed: the shorter list is pulled back inside at the next pass.
    for (int i = 2; i < 10; ++i) cells[i]->gameObject()->SetActive(false);
    h.Step();
    // Two cells need 5 + 50 + 10 + 50 = 115, less than the viewport's 200, so there is nothing
    // left to scroll and the list returns to its top.
    EXPECT_NEAR(cells[0]->screenRect().max().y, viewTop - 5, 1e-3f);
}

// Canvas passes leave out work when nothing changed; every kind of change
// must still reach the layout by the next frame, without a forced pass.
TEST_F(ScrollListTest, EveryKindOfChangeIsLaidOutByTheNextFrame) {
    auto* column = content->gameObject()->GetComponent<engine::VerticalLayoutGroup>();
    auto top = [this](int i) { return cells[static_cast<size_t>(i)]->screenRect().max().y; };
    // Added before the cases so that they can switch it; with nothing set on it, it leaves the
    // layout as it was.
    auto* first = cells[0]->gameObject()->AddComponent<engine::LayoutElement>();
    RectTransform* canvas = RectTransform::Of(*GameObject::Find("C"));
    // Filled in by one case and read by its own check, which works because the lambdas hold a
    // reference to it.
    RectTransform* added = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> laidOut;
    };
    // The cases build on each other, so their order matters. After the spacing case the cells are
    // 70 apart, and once cell 0 is 100 high, cell 1 starts 120 below it. Cell 3 is two cells
    // further down, which gives 120 + 2 x 70. The values are small enough to be exact as floats,
    // so they are compared with ==.
    const Case cases[] = {
        {"nothing", [] {}, [&] { return top(2) == viewTop - 5 - 120; }},
        {"a cell switched off", [&] { cells[1]->gameObject()->SetActive(false); },
         [&] { return top(2) == viewTop - 5 - 60; }},
        {"and on again", [&] { cells[1]->gameObject()->SetActive(true); },
         [&] { return top(2) == viewTop - 5 - 120; }},
        {"cells reordered", [&] { cells[9]->transform()->SetAsFirstSibling(); },
         [&] { return top(9) == viewTop - 5 && top(0) == viewTop - 5 - 60; }},
        {"and back", [&] { cells[9]->transform()->SetAsLastSibling(); },
         [&] { return top(0) == viewTop - 5; }},
        {"the spacing", [&] { column->SetSpacing(20); },
         [&] { return top(1) == viewTop - 5 - 70; }},
        {"a cell's size",
         [&] {
             cells[0]->SetSizeDelta({80, 100});
         },
         [&] { return top(1) == viewTop - 5 - 120; }},
        {"a cell left out", [&] { first->SetIgnoreLayout(true); },
         [&] { return top(1) == viewTop - 5; }},
        {"its layout element off", [&] { first->SetEnabled(false); },
         [&] { return top(1) == viewTop - 5 - 120; }},
        {"a cell moved by hand",
         [&] {
             // The group owns its children's places, so a move by hand has to be undone.
             cells[3]->SetAnchoredPosition({40, -7});
         },
         [&] { return top(3) == viewTop - 5 - 120 - 2 * 70; }},
        {"the group off, then a cell moved",
         [&] {
             column->SetEnabled(false);
             // Nothing puts the cell back while the group is off, and that is what the check looks
             // for.
             cells[3]->SetAnchoredPosition({40, -7});
         },
         [&] { return top(3) != viewTop - 5 - 120 - 2 * 70; }},
        {"the group on", [&] { column->SetEnabled(true); },
         [&] { return top(3) == viewTop - 5 - 120 - 2 * 70; }},
        {"a cell added",
         [&] {
             // New children come last, so this one belongs one cell and one gap below cell 9.
             added = MakeRect("Extra", content->gameObject(), {0, 0}, {80, 50});
         },
         [&] { return added->screenRect().max().y == top(9) - 50 - 20; }},
        {"the canvas moved by code",
         [&] {
             // A root canvas is held at the screen centre, whatever position code gives it.
             canvas->transform()->SetPosition({7, 7, 0});
         },
         [&] { return canvas->transform()->position() == glm::vec3(568, 320, 0); }},
    };
    for (const Case& c : cases) {
        c.change();
        // A single step, since a change that needed a second frame would show in the wrong place
        // for one.
        h.Step();
        EXPECT_TRUE(c.laidOut()) << c.what;
    }

    engine::Destroy(cells[0]->gameObject());  // gone at the end of the frame
    // The first step removes the cell, and the second lays out the ones that are left.
    h.Step(2);
    EXPECT_EQ(top(1), viewTop - 5);
}

TEST(LayoutGroupTest, GridAndRowPlaceTheirChildren) {
    // Declared first, so that the engine is there before the first object is created.
    testsupport::EngineHarness h;
    auto* root = GameObject::Create("Root");
    auto* canvasRect = RectTransform::Of(*root);
    root->AddComponent<engine::Canvas>();
    auto* panel = RectTransform::Of(*GameObject::Create("Panel", root->transform()));
    panel->SetSizeDelta({400, 300});
    auto* grid = panel->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 5});
    // Here the first and third values count: 20 on the left and 10 at the top.
    grid->SetPadding({20, 0, 10, 0});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount, 3);
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 7; ++i)
        kids.push_back(RectTransform::Of(*GameObject::Create("K", panel->transform())));
    // Left out: an inactive child and one that ignores layout.
    kids[2]->gameObject()->SetActive(false);
    // Five of the seven children remain, which makes two rows of three columns.
    kids[3]->gameObject()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    engine::Canvas::ForceUpdateCanvases();

    // Rows are counted downwards while y grows upwards, so the sums start from the panel's upper
    // edge.
    glm::vec2 topLeft = panel->screenRect().min() + glm::vec2(0, 300);
    // Columns are 100 + 10 apart and rows 50 + 5. The last 50 goes from a cell's top to its
    // bottom, because the corner compared is the lower left.
    auto cellAt = [&](int col, int row) {
        return topLeft + glm::vec2(20 + col * 110, -(10 + row * 55 + 50));
    };
    EXPECT_EQ(kids[0]->screenRect().min(), cellAt(0, 0));
    // Children left out take up no slot: 0, 1 and 4 fill the first row, and 5 and 6 start the
    // second.
    EXPECT_EQ(kids[4]->screenRect().min(), cellAt(2, 0));
    EXPECT_EQ(kids[5]->screenRect().min(), cellAt(0, 1));
    EXPECT_EQ(kids[6]->screenRect().size(), glm::vec2(100, 50));
    // 340 x 115. The second row counts in full although one of its slots is empty.
    EXPECT_EQ(grid->PreferredSize(), glm::vec2(20 + 3 * 100 + 2 * 10, 10 + 2 * 50 + 5));

    // A centred row leaves equal room on both sides.
    grid->SetEnabled(false);
    // The grid was switched off first, so that two groups do not place the same children.
    auto* row = panel->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    row->SetSpacing(10);
    for (auto* k : kids) k->SetSizeDelta({50, 20});
    engine::Canvas::ForceUpdateCanvases();
    // Five children in the row: 5 x 50 + 4 x 10 = 290 of 400.
    EXPECT_FLOAT_EQ(kids[0]->screenRect().x, panel->screenRect().x + 55);
    // The 110 left over is split in two, 55 on each side; child 6 is the last in the row.
    EXPECT_FLOAT_EQ(kids[6]->screenRect().max().x, panel->screenRect().max().x - 55);
    EXPECT_FLOAT_EQ(kids[1]->screenRect().center().y, panel->screenRect().center().y);
    (void)canvasRect;
}

}  // namespace
