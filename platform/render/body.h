#pragma once
// What a world object looks like when the game is drawn: a flat-shaded box,
// sphere or upright capsule in its object's space, and the kind of thing it
// is. The kind picks the colour from the shared palette (render_palette.h),
// so every client and every screenshot shows the own player, team-mates,
// enemies and zombies the same way; SetColor overrides it for one body.
//
// Headless nothing is drawn and the body only holds its state. An object
// with a drawn body is shown by its body alone: its colliders are not drawn
// as well.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/render_palette.h"

namespace engine {

class Body final : public Behaviour {
public:
    enum class Shape { Box, Sphere, Capsule };

    Shape shape() const { return shape_; }
    void SetShape(Shape s) { shape_ = s; }
    // Box: the edge lengths. Sphere: x is the diameter. Capsule: x is the
    // diameter, y the height end to end (upright along y). In the object's
    // space, so the object's scale applies.
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& s) { size_ = s; }
    // Offset of the shape's centre from the object's origin.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c) { center_ = c; }

    RenderKind kind() const { return kind_; }
    // Sets the kind and takes its palette colour.
    void SetKind(RenderKind kind);
    // Red, green, blue, alpha, each 0..1; alpha below 1 draws see-through.
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }

    bool visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    // Enabled on an active object and visible.
    bool isDrawn() const { return visible_ && isActiveAndEnabled(); }

private:
    Shape shape_ = Shape::Box;
    glm::vec3 size_{1.0f};
    glm::vec3 center_{0.0f};
    RenderKind kind_ = RenderKind::Custom;
    glm::vec4 color_ = KindColor(RenderKind::Custom);
    bool visible_ = true;
};

}  // namespace engine
