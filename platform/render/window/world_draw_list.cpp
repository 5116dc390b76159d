/*
 * Flattens the scene's object trees into plain lists that a renderer can walk without touching the
 * scene. CollectWorld empties the list, decides for each root whether its colliders count, and
 * sends a Collector down the tree; the Collector turns components into unit shapes with matrices,
 * camera-facing quads and lights. The see-through solids are sorted last, once both scenes are in.
 * ViewProjection is independent of the lists and builds the matrix for the same camera, so both
 * must be given the same camera state within a frame.
 */
#include "platform/render/window/world_draw_list.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/body.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_palette.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/camera.h"

namespace engine::render {
namespace {

// Searches depth first and stops at the first Body. Neither the active state nor isDrawn is looked
// at, so a hidden Body still keeps the colliders of its tree from being drawn.
bool HasBody(const Transform& t) {
    if (t.gameObject()->GetComponent<Body>()) return true;
    for (const Transform* c : t.children())
        if (HasBody(*c)) return true;
    return false;
}

// Holds references to the camera and the list, so it must not outlive the CollectWorld call that
// makes it. Eye and forward are read once, which keeps all depths of a frame comparable.
struct Collector {
    const Camera& camera;
    WorldDrawList& out;
    glm::vec3 eye;
    glm::vec3 forward;

    // Sorts a solid into its list by alpha; the limit of 0.999 lets a colour that misses 1 by
    // rounding still count as opaque.
    void Put(SolidShape shape, const glm::mat4& model, const glm::vec4& color,
             std::shared_ptr<const TriangleMesh> mesh = nullptr) {
        Solid s{shape, model, color, std::move(mesh), 0.0f};
        // Column 3 of the matrix is the solid's origin in the world. With the eye at 0 looking
        // along +z, an origin at (3, 0, 10) gets depth 10, not its straight distance; behind the
        // eye the depth is negative.
        s.depth = glm::dot(glm::vec3(model[3]) - eye, forward);
        (color.w < 0.999f ? out.seeThrough : out.opaque).push_back(std::move(s));
    }

    // A capsule of a diameter and an end-to-end height, upright along y.
    void Capsule(const glm::mat4& at, float diameter, float height, const glm::vec4& color) {
        // A height of 2 and a diameter of 1 leave a cylinder of 1, with spheres centred at -0.5
        // and 0.5 that reach -1 and 1. A height at or below the diameter gives 0, and both spheres
        // meet in the centre as one ball.
        float body = std::max(height - diameter, 0.0f);
        // A cylinder of no height would have a matrix without an inverse, which the renderer needs
        // for the normals.
        if (body > 0.0f)
            Put(SolidShape::Cylinder, glm::scale(at, {diameter, body, diameter}), color);
        for (float end : {-0.5f * body, 0.5f * body})
            Put(SolidShape::Sphere,
                glm::scale(glm::translate(at, {0.0f, end, 0.0f}), glm::vec3(diameter)), color);
    }

    void AddBody(const Body& b, const glm::mat4& world) {
        // The offset is applied inside the object's space and the scale after it on the right, so
        // the size stretches the unit shape but not the offset.
        glm::mat4 at = glm::translate(world, b.center());
        switch (b.shape()) {
            case Body::Shape::Box:
                Put(SolidShape::Box, glm::scale(at, b.size()), b.color());
                break;
            case Body::Shape::Sphere:
                // Only the x size counts for a sphere; a capsule reads x as its diameter and y as
                // its full height.
                Put(SolidShape::Sphere, glm::scale(at, glm::vec3(b.size().x)), b.color());
                break;
            case Body::Shape::Capsule:
                Capsule(at, b.size().x, b.size().y, b.color());
                break;
        }
    }

    void AddCollider(const Collider& c, const glm::mat4& world, const glm::vec4& color) {
        ColliderShape s = c.shape();
        glm::mat4 at = glm::translate(world, s.center);
        switch (s.kind) {
            case ColliderShape::Kind::Box:
                Put(SolidShape::Box, glm::scale(at, s.size), color);
                break;
            case ColliderShape::Kind::Sphere:
                // Colliders give a radius while the unit shapes have a diameter of 1, hence the
                // doubling here and for capsules.
                Put(SolidShape::Sphere, glm::scale(at, glm::vec3(2.0f * s.radius)), color);
                break;
            case ColliderShape::Kind::Capsule:
                Capsule(at, 2.0f * s.radius, s.height, color);
                break;
            case ColliderShape::Kind::Mesh:
                // Mesh vertices are already in the object's units, so the matrix gets the offset
                // but no size. The solid shares ownership of the mesh, which keeps it alive as
                // long as the list holds it.
                if (s.mesh && s.mesh->IsValid())
                    Put(SolidShape::Mesh, glm::translate(world, c.center()), color, s.mesh);
                break;
        }
    }

    // A strip of a width through the points, turned to face the eye.
    void Band(const std::vector<glm::vec3>& points, float width,
              const std::vector<glm::vec4>& colors) {
        if (points.size() < 2 || width <= 0.0f) return;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            glm::vec3 a = points[i], b = points[i + 1];
            glm::vec3 along = b - a;
            glm::vec3 toEye = eye - 0.5f * (a + b);
            // The cross product is at right angles to both the segment and the line to the eye, so
            // the strip shows its full width. For a segment from (0, 0, 5) to (0, 2, 5), an eye at
            // 0 and a width of 0.2, it is (-10, 0, 0), which scales to (-0.1, 0, 0) on each side.
            glm::vec3 side = glm::cross(along, toEye);
            float len = glm::length(side);
            // Equal points, or a segment aimed straight at the eye, give no side direction;
            // skipping them avoids a division by zero.
            if (len < 1e-6f) continue;
            side *= 0.5f * width / len;
            out.bands.Quad(a - side, a + side, b + side, b - side, colors[i], colors[i + 1]);
        }
    }

    void Particles(const ParticleSystem& ps) {
        // All particles share the camera's axes, so their squares lie parallel to the screen,
        // whereas a band turns towards the eye segment by segment.
        glm::vec3 right = camera.transform()->right(), up = camera.transform()->up();
        for (const auto& p : ps.particles()) {
            // At age 1.5 of a lifetime of 2, life is 0.75 and a quarter of the alpha is left. A
            // lifetime of zero counts as fully aged and so is invisible.
            float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
            glm::vec4 c = ps.color();
            c.w *= std::clamp(1.0f - life, 0.0f, 1.0f);
            glm::vec3 r = right * (0.5f * ps.size()), u = up * (0.5f * ps.size());
            out.particles.Quad(p.position - r - u, p.position + r - u, p.position + r + u,
                               p.position - r + u, c, c);
        }
    }

    // Adds one object and then its children. The collider choice made at the root is handed down
    // unchanged, and an inactive object ends the walk for everything below it.
    void Visit(const Transform& t, bool drawColliders) {
        GameObject* go = t.gameObject();
        if (!go->activeInHierarchy()) return;
        glm::mat4 world = t.localToWorldMatrix();
        for (Body* b : go->GetComponents<Body>())
            if (b->isDrawn()) AddBody(*b, world);
        if (drawColliders) {
            glm::vec4 color = KindColor(KindOfLayer(go->layer()));
            for (Collider* c : go->GetComponents<Collider>())
                if (c->isActiveAndEnabled() && !c->isTrigger()) AddCollider(*c, world, color);
        }
        // Line and trail points go to Band without the object's matrix, so they are taken as world
        // positions.
        for (LineRenderer* l : go->GetComponents<LineRenderer>())
            if (l->isActiveAndEnabled())
                Band(l->positions(), l->width(),
                     std::vector<glm::vec4>(l->positions().size(), l->color()));
        for (TrailRenderer* tr : go->GetComponents<TrailRenderer>()) {
            if (!tr->isActiveAndEnabled()) continue;
            std::vector<glm::vec3> pts;
            std::vector<glm::vec4> colors;
            size_t n = tr->points().size();
            for (size_t i = 0; i < n; ++i) {
                pts.push_back(tr->points()[i].position);
                glm::vec4 c = tr->color();
                // With four points the factors are 0.25, 0.5, 0.75 and 1, so the last point keeps
                // the full alpha.
                c.w *= static_cast<float>(i + 1) / static_cast<float>(n);  // fades to the tail
                colors.push_back(c);
            }
            Band(pts, tr->width(), colors);
        }
        for (ParticleSystem* ps : go->GetComponents<ParticleSystem>())
            if (ps->isActiveAndEnabled()) Particles(*ps);
        // The range must be above zero because the lit shader divides by it.
        for (Light* l : go->GetComponents<Light>())
            if (l->isActiveAndEnabled() && l->intensity() > 0.0f && l->range() > 0.0f)
                out.lights.push_back({t.position(), l->color() * l->intensity(), l->range()});
        for (const Transform* c : t.children()) Visit(*c, drawColliders);
    }
};

}  // namespace

// The order of these seven floats must match the 3 + 4 layout of the renderer's band and particle
// buffers.
void ColoredTriangles::Add(const glm::vec3& p, const glm::vec4& c) {
    vertices.insert(vertices.end(), {p.x, p.y, p.z, c.x, c.y, c.z, c.w});
}

// The corners must run around the edge: the triangles a b c and a c d share the diagonal from a to
// c, and another order would fold the quad.
void ColoredTriangles::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                            const glm::vec3& d, const glm::vec4& ca, const glm::vec4& cb) {
    // a, b at the first colour; c, d at the second.
    Add(a, ca);
    Add(b, ca);
    Add(c, cb);
    Add(a, ca);
    Add(c, cb);
    Add(d, cb);
}

// Clearing a vector keeps its capacity, so a list reused from frame to frame soon stops
// allocating.
void WorldDrawList::Clear() {
    opaque.clear();
    seeThrough.clear();
    bands.vertices.clear();
    particles.vertices.clear();
    lights.clear();
}

void CollectWorld(const Camera& camera, WorldDrawList& out) {
    out.Clear();
    Collector c{camera, out, camera.transform()->position(), camera.transform()->forward()};
    World& world = World::Current();
    for (Scene* scene : {world.activeScene(), world.persistentScene()}) {
        // Either scene may be absent.
        if (!scene) continue;
        for (GameObject* root : scene->rootObjects())
            c.Visit(*root->transform(), !HasBody(*root->transform()));
    }
    // Blending needs the far solids drawn first. Sorting after the loop lets solids of the two
    // scenes interleave; those of equal depth come in no fixed order.
    std::sort(out.seeThrough.begin(), out.seeThrough.end(),
              [](const Solid& a, const Solid& b) { return a.depth > b.depth; });
}

glm::mat4 ViewProjection(const Camera& camera) {
    const Transform* t = camera.transform();
    glm::vec3 r = t->right(), u = t->up(), f = t->forward(), p = t->position();
    // Rows: right, up, forward (view x, y and depth).
    glm::mat4 view(1.0f);
    // glm indexes by column first, so view[i][0] fills row 0 with the right axis.
    for (int i = 0; i < 3; ++i) {
        view[i][0] = r[i];
        view[i][1] = u[i];
        view[i][2] = f[i];
    }
    // Moves the camera's own position to the origin; points in front get a positive z.
    view[3] = glm::vec4(-glm::dot(r, p), -glm::dot(u, p), -glm::dot(f, p), 1.0f);

    float n = camera.nearClipPlane(), fa = camera.farClipPlane();
    float aspect = camera.aspect();
    glm::mat4 proj(0.0f);
    if (camera.orthographic()) {
        // The orthographic size is half the visible height, so y = h lands on the top edge at 1.
        float h = camera.orthographicSize();
        proj[0][0] = 1.0f / (h * aspect);
        proj[1][1] = 1.0f / h;
        // Maps near to -1 and far to 1, so the two planes must differ. With 1 and 11 the terms are
        // 0.2 and -1.2: depth 1 gives -1 and depth 11 gives 1.
        proj[2][2] = 2.0f / (fa - n);
        proj[3][2] = -(fa + n) / (fa - n);
        proj[3][3] = 1.0f;
    } else {
        // The field of view is vertical and in degrees; 90 gives a tangent of 1.
        float th = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
        proj[0][0] = 1.0f / (th * aspect);
        proj[1][1] = 1.0f / th;
        proj[2][2] = (fa + n) / (fa - n);
        // Copies view z into w for the perspective divide, positive because the view looks along
        // +z. With planes 1 and 3 the depth terms are 2 and -3: z = 1 gives -1 / 1 = -1 and z = 3
        // gives 3 / 3 = 1.
        proj[2][3] = 1.0f;
        proj[3][2] = -2.0f * fa * n / (fa - n);
    }
    return proj * view;
}

}  // namespace engine::render
