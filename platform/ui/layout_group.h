#pragma once
// Layout groups place the active children of their object in a column, a
// row or a grid (scroll lists, cell lists). They run in the canvas pass of
// the frame (see ui_system.h) and on Canvas::ForceUpdateCanvases; a child
// they place has its anchors set to the group's top-left corner, so placing
// it by hand in between is undone at the next pass.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/text.h"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Behaviour {
public:
    const Padding& padding() const { return padding_; }
    void SetPadding(const Padding& p);
    // Where the children sit when they do not fill the group.
    TextAnchor childAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a);

    // The size the children need, padding included.
    virtual glm::vec2 PreferredSize() const = 0;
    // Places (and, where the group controls them, sizes) the children.
    virtual void Arrange() = 0;

    ~LayoutGroup() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    LayoutGroup();
    // Active children with a RectTransform that do not ignore layout.
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* ownRect() const;
    // Puts a child at an offset from the group's inner top-left corner
    // (x rightwards, y downwards) with the given size.
    void Place(RectTransform& child, const glm::vec2& offset, const glm::vec2& size) const;
    // Fractions of the spare room left before the children: (0, 0) for the
    // upper left, (0.5, 0.5) centred, (1, 1) lower right.
    glm::vec2 alignmentFraction() const;

private:
    Padding padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

// A column (vertical) or a row (horizontal) with spacing between children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s);
    // Controlled children get their preferred size along the group's axis
    // and fill the group across it; others keep their own size.
    bool childControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool on);
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlHeight(bool on);
    // Along the group's axis, controlled children share the spare room.
    bool childForceExpand() const { return forceExpand_; }
    void SetChildForceExpand(bool on);

    glm::vec2 PreferredSize() const override;
    void Arrange() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
    float spacing_ = 0.0f;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
    bool forceExpand_ = false;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Cells of one size in rows filled left to right from the top, as many
// columns as fit (or a fixed number of columns or rows).
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    const glm::vec2& cellSize() const { return cellSize_; }
    void SetCellSize(const glm::vec2& s);
    const glm::vec2& spacing() const { return spacing_; }
    void SetSpacing(const glm::vec2& s);
    Constraint constraint() const { return constraint_; }
    int constraintCount() const { return constraintCount_; }
    // Counts below 1 count as 1.
    void SetConstraint(Constraint c, int count = 1);

    glm::vec2 PreferredSize() const override;
    void Arrange() override;

private:
    // Columns and rows for n children.
    glm::ivec2 GridShape(int n) const;

    glm::vec2 cellSize_{100.0f, 100.0f};
    glm::vec2 spacing_{0.0f, 0.0f};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 1;
};

// Sizes its object to what the layout group on it needs, per axis.
class ContentSizeFitter final : public Behaviour {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode m);
    FitMode verticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode m);

    ContentSizeFitter();
    ~ContentSizeFitter() override;
    void OnEnable() override;
    void OnDisable() override;

    void Fit();

private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace engine
