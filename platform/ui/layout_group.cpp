/*
 * Measures and places the children of row, column and grid groups, and resizes an object to fit
 * its group. Measuring and arranging start from the same filtered child list and work in a space
 * that runs right and down from the padded top-left corner; one shared step turns that into
 * anchors and pivot positions. Measuring can recurse through nested groups by way of the child's
 * preferred size. Setters and enable changes only mark the layout dirty, so nothing moves until a
 * later pass.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

glm::vec2 PaddingSize(const Padding& p) {
    return {p.left + p.right, p.top + p.bottom};
}

}  // namespace

LayoutGroup::LayoutGroup() {
    ui_detail::AddLive(this);
}
LayoutGroup::~LayoutGroup() {
    ui_detail::RemoveLive(this);
}
ContentSizeFitter::ContentSizeFitter() {
    ui_detail::AddLive(this);
}
ContentSizeFitter::~ContentSizeFitter() {
    ui_detail::RemoveLive(this);
}
void LayoutGroup::OnEnable() {
    ui_detail::MarkLayoutDirty();
}
void LayoutGroup::OnDisable() {
    ui_detail::MarkLayoutDirty();
}
void ContentSizeFitter::OnEnable() {
    ui_detail::MarkLayoutDirty();
}
void ContentSizeFitter::OnDisable() {
    ui_detail::MarkLayoutDirty();
}

RectTransform* LayoutGroup::ownRect() const {
    return RectTransform::Of(*gameObject());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->children()) {
        GameObject* go = c->gameObject();
        if (!go->activeInHierarchy()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        // A disabled LayoutElement does not take its object out of the layout, even with
        // ignoreLayout set.
        if (ui_detail::LiveOn<LayoutElement>(
                *go, [](const LayoutElement& le) { return le.enabled() && le.ignoreLayout(); }))
            continue;
        out.push_back(rt);
    }
    return out;
}

glm::vec2 LayoutGroup::alignmentFraction() const {
    // This relies on the anchors being numbered row by row, three to a row: value 5 gives column 2
    // and row 1, so (1, 0.5).
    int i = static_cast<int>(alignment_);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

void LayoutGroup::Place(RectTransform& child, const glm::vec2& offset,
                        const glm::vec2& size) const {
    // With both anchors on one point, the size delta is the size itself. The position is that of
    // the pivot, whose y counts from the bottom, hence 1 - pivot.y. With left and top padding 10,
    // offset (0, 30), size (100, 20) and a centred pivot, the child lands at (60, -50).
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSizeDelta(size);
    glm::vec2 pivot = child.pivot();
    child.SetAnchoredPosition({padding_.left + offset.x + pivot.x * size.x,
                               -(padding_.top + offset.y + (1.0f - pivot.y) * size.y)});
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    // Index 0 is x and 1 is y, so one body serves rows and columns. Sizes add up along main, while
    // the largest child decides cross: three children 30 high with spacing 5 make a column of 100.
    int main = vertical_ ? 1 : 0, cross = 1 - main;
    bool controlMain = vertical_ ? controlHeight_ : controlWidth_;
    bool controlCross = vertical_ ? controlWidth_ : controlHeight_;
    auto kids = LayoutChildren();
    glm::vec2 need(0.0f);
    for (RectTransform* c : kids) {
        glm::vec2 own = c->size();
        glm::vec2 pref = controlMain || controlCross ? LayoutElement::PreferredSizeOf(*c) : own;
        need[main] += controlMain ? pref[main] : own[main];
        need[cross] = std::max(need[cross], controlCross ? pref[cross] : own[cross]);
    }
    // The check matters because size() - 1 is unsigned and would wrap to a huge number for an
    // empty group.
    if (!kids.empty()) need[main] += spacing_ * static_cast<float>(kids.size() - 1);
    return need + PaddingSize(padding());
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    int main = vertical_ ? 1 : 0, cross = 1 - main;
    bool controlMain = vertical_ ? controlHeight_ : controlWidth_;
    bool controlCross = vertical_ ? controlWidth_ : controlHeight_;
    glm::vec2 inner = ownRect()->size() - PaddingSize(padding());

    std::vector<glm::vec2> sizes;
    float total = spacing_ * static_cast<float>(kids.size() - 1);
    for (RectTransform* c : kids) {
        glm::vec2 own = c->size(), s;
        // Only the main axis needs the preferred size here, as a controlled cross axis takes the
        // group's inner size.
        glm::vec2 pref = controlMain ? LayoutElement::PreferredSizeOf(*c) : own;
        s[main] = controlMain ? pref[main] : own[main];
        s[cross] = controlCross ? inner[cross] : own[cross];
        sizes.push_back(s);
        total += s[main];
    }
    float spare = inner[main] - total;
    // Spare room is split evenly on top of each size: inner 300 with a total of 240 and three
    // children adds 20 to each. It is then zeroed so that alignment does not shift them too.
    // Children that overflow are not shrunk.
    if (forceExpand_ && controlMain && spare > 0.0f) {
        for (auto& s : sizes) s[main] += spare / static_cast<float>(sizes.size());
        spare = 0.0f;
    }
    glm::vec2 f = alignmentFraction();
    // When the children overflow, spare is negative; clamping it keeps the first child at the
    // start edge and lets the rest run past the end.
    float at = std::max(spare, 0.0f) * f[main];
    for (size_t i = 0; i < kids.size(); ++i) {
        glm::vec2 offset;
        offset[main] = at;
        offset[cross] = std::max(inner[cross] - sizes[i][cross], 0.0f) * f[cross];
        Place(*kids[i], offset, sizes[i]);
        at += sizes[i][main] + spacing_;
    }
}

glm::ivec2 GridLayoutGroup::GridShape(int n) const {
    if (n <= 0) return {0, 0};
    int cols = 1;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            cols = constraintCount_;
            break;
        case Constraint::FixedRowCount:
            // Rounds up, so 7 children in 3 rows need 3 columns. The row count is a maximum: 4
            // children with a count of 3 get 2 columns and fill only 2 rows.
            cols = (n + constraintCount_ - 1) / constraintCount_;
            break;
        case Constraint::Flexible: {
            float inner = ownRect()->size().x - PaddingSize(padding()).x;
            float step = cellSize_.x + spacing_.x;
            // k columns have k - 1 gaps, so one spacing is added before dividing: inner 320, cell
            // 100 and spacing 10 give 330 / 110 = 3. The small term keeps float rounding from
            // losing a column that fits exactly. A step of zero or less puts all children in one
            // row.
            cols =
                step > 0.0f ? static_cast<int>(std::floor((inner + spacing_.x) / step + 1e-4f)) : n;
            break;
        }
    }
    // At least one column keeps the division below valid, and at most n keeps empty columns out of
    // the block that gets aligned.
    cols = std::clamp(cols, 1, n);
    return {cols, (n + cols - 1) / cols};
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(LayoutChildren().size());
    glm::ivec2 shape = GridShape(n);
    glm::vec2 need(0.0f);
    for (int a = 0; a < 2; ++a)
        if (shape[a] > 0)
            need[a] = static_cast<float>(shape[a]) * cellSize_[a] +
                      static_cast<float>(shape[a] - 1) * spacing_[a];
    // A flexible grid derives its columns from its width, so it reports the width it has; a
    // horizontal fit then leaves that unchanged and only the height follows the children.
    if (constraint_ == Constraint::Flexible)
        need.x = ownRect()->size().x - PaddingSize(padding()).x;
    return need + PaddingSize(padding());
}

void GridLayoutGroup::Arrange() {
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    glm::ivec2 shape = GridShape(static_cast<int>(kids.size()));
    glm::vec2 inner = ownRect()->size() - PaddingSize(padding());
    glm::vec2 block = glm::vec2(shape) * cellSize_ + glm::vec2(shape - 1) * spacing_;
    // The whole block of cells is aligned as one, so a last row that is not full still starts at
    // the block's left edge.
    glm::vec2 start = glm::max(inner - block, glm::vec2(0.0f)) * alignmentFraction();
    for (size_t i = 0; i < kids.size(); ++i) {
        int col = static_cast<int>(i) % shape.x, row = static_cast<int>(i) / shape.x;
        glm::vec2 offset = start + glm::vec2(col, row) * (cellSize_ + spacing_);
        Place(*kids[i], offset, cellSize_);
    }
}

void ContentSizeFitter::Fit() {
    auto* group = ui_detail::LiveOn<LayoutGroup>(*gameObject(),
                                                 [](const LayoutGroup& g) { return g.enabled(); });
    if (!group) return;
    // This measures children at their current sizes, so a child with its own fitter has to be
    // fitted before this one.
    glm::vec2 need = group->PreferredSize();
    RectTransform* rt = RectTransform::Of(*gameObject());
    if (horizontal_ == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, need.x);
    if (vertical_ == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, need.y);
}

void LayoutGroup::SetPadding(const Padding& p) {
    padding_ = p;
    ui_detail::MarkLayoutDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    alignment_ = a;
    ui_detail::MarkLayoutDirty();
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    spacing_ = s;
    ui_detail::MarkLayoutDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool on) {
    controlWidth_ = on;
    ui_detail::MarkLayoutDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool on) {
    controlHeight_ = on;
    ui_detail::MarkLayoutDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool on) {
    forceExpand_ = on;
    ui_detail::MarkLayoutDirty();
}

void GridLayoutGroup::SetCellSize(const glm::vec2& s) {
    cellSize_ = s;
    ui_detail::MarkLayoutDirty();
}

void GridLayoutGroup::SetSpacing(const glm::vec2& s) {
    spacing_ = s;
    ui_detail::MarkLayoutDirty();
}

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    horizontal_ = m;
    ui_detail::MarkLayoutDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    vertical_ = m;
    ui_detail::MarkLayoutDirty();
}

void GridLayoutGroup::SetConstraint(Constraint c, int count) {
    constraint_ = c;
    // GridShape divides by this count, so it must not be zero.
    constraintCount_ = count < 1 ? 1 : count;
    ui_detail::MarkLayoutDirty();
}

}  // namespace engine
