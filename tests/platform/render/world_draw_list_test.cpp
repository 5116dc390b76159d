/*
 * Builds small scenes from game objects, lets CollectWorld turn them into a WorldDrawList and
 * checks the list itself, so no window is needed. Colliders, bodies, lines and lights end up as
 * opaque solids, see-through solids, bands and lights, and solids are recognised by the colour of
 * their kind. The last test checks the projection used for drawing against the camera's own
 * WorldToScreenPoint.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/nav/map/map_builder.h"
#include "platform/nav/map/map_loader.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/body.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/window/world_draw_list.h"
#include "platform/ui/camera.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::GameObject;
using engine::RenderKind;
using engine::render::Solid;
using engine::render::SolidShape;
using engine::render::WorldDrawList;

// A unit as a match has one: the controller capsule on its root, the drawn
// body a child.
GameObject* Unit(const char* name, const glm::vec3& at, RenderKind kind) {
    auto* root = GameObject::Create(name);
    root->transform()->SetPosition(at);
    // Present so that the tests can show that a controller's capsule is not drawn next to the
    // body.
    root->AddComponent<engine::CharacterController>();
    auto* body = GameObject::Create("Body", root->transform())->AddComponent<engine::Body>();
    body->SetShape(engine::Body::Shape::Capsule);
    body->SetSize({0.8f, 1.8f, 0.8f});
    // Half the height of 1.8, so the capsule stands on the root's position instead of being sunk
    // halfway into the ground.
    body->SetCenter({0.0f, 0.9f, 0.0f});
    body->SetKind(kind);
    return root;
}

class WorldDrawListTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the harness already exists when the first
    // object is created.
    WorldDrawListTest() {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        // The camera looks from negative z towards the origin, so of two objects on the z axis
        // ahead of it the one with the larger z is farther away.
        go->transform()->SetPosition({0, 5, -10});
        go->transform()->LookAt({0, 0, 0});
        camera = go->AddComponent<engine::Camera>();
    }

    // Counts solids, not objects: a capsule is made of three and counts as 3. The colours are
    // compared exactly, so this works only while the kinds under test have different ones.
    size_t Count(const std::vector<Solid>& solids, RenderKind kind) {
        glm::vec4 c = engine::KindColor(kind);
        return static_cast<size_t>(std::count_if(solids.begin(), solids.end(),
                                                 [&](const Solid& s) { return s.color == c; }));
    }

    testsupport::EngineHarness harness{[] {
        testsupport::HarnessOptions o;
        o.dataDir = ASHFALLOW_SHIPPED_DATA_DIR;
        return o;
    }()};
    engine::Camera* camera = nullptr;
    // Reused between calls: CollectWorld has to replace the old contents, or the second count in
    // the map test would double.
    WorldDrawList list;
};

TEST_F(WorldDrawListTest, MapCollidersShowByLayerAndBodiesHideTheirTreesShapes) {
    auto map = engine::MapLoader::Load("field");
    ASSERT_TRUE(map.map);
    engine::MapInstance instance;
    ASSERT_TRUE(engine::MapBuilder::Build(*map.map, instance));
    const glm::vec3 at(-30.0f, 0.0f, -22.0f);
    GameObject* player = Unit("Player", at, RenderKind::OwnPlayer);
    GameObject::Create("Pointer", player->transform())
        ->AddComponent<engine::LineRenderer>()
        ->SetPositions({at + glm::vec3(0, 0.75f, 0), at + glm::vec3(0, 0.75f, 8)});
    Unit("Enemy", at + glm::vec3(6, 0, 10), RenderKind::Enemy);
    // The collider and the body sit on the same object. The box must show once, as an ItemBox; if
    // its collider were drawn too, the Static count would be 25.
    auto* box = GameObject::Create("ItemBox");
    box->transform()->SetPosition(at + glm::vec3(3, 0.5f, 5));
    box->AddComponent<engine::BoxCollider>();
    box->AddComponent<engine::Body>()->SetKind(RenderKind::ItemBox);
    engine::render::CollectWorld(*camera, list);

    EXPECT_EQ(Count(list.opaque, RenderKind::Ground), 5u);  // the field's ground boxes
    EXPECT_EQ(Count(list.opaque, RenderKind::Static), 24u) << "houses, cover and edges";
    // The lake: its solid surface only (the trigger above it is not drawn),
    // and after the solids.
    ASSERT_EQ(list.seeThrough.size(), 1u);
    EXPECT_EQ(list.seeThrough[0].color, engine::KindColor(RenderKind::Water));
    // Each unit is its capsule body (a cylinder between two spheres); the
    // controller capsule on its root is not drawn.
    EXPECT_EQ(Count(list.opaque, RenderKind::OwnPlayer), 3u);
    EXPECT_EQ(Count(list.opaque, RenderKind::Enemy), 3u);
    EXPECT_EQ(Count(list.opaque, RenderKind::ItemBox), 1u);
    // A quad is two triangles of three vertices.
    EXPECT_EQ(list.bands.vertexCount(), 6u) << "the aim line, one quad";

    // Hiding the body must not bring the controller capsule back in its place, so the Static count
    // has to stay at 24.
    player->transform()->Find("Body")->gameObject()->GetComponent<engine::Body>()->SetVisible(
        false);
    engine::render::CollectWorld(*camera, list);
    EXPECT_EQ(Count(list.opaque, RenderKind::OwnPlayer), 0u);
    EXPECT_EQ(Count(list.opaque, RenderKind::Static), 24u) << "a hidden body still hides its tree";
}

TEST_F(WorldDrawListTest, ShapesAreSizedPlacedAndSeeThroughSortsFarToNear) {
    auto* sphere = GameObject::Create("Ball");
    sphere->transform()->SetPosition({1, 2, 3});
    // There is no Body here, so the collider itself is drawn, in the Static colour. Radius 0.5
    // gives a diameter of 1 and so a scale of 1.
    sphere->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    auto* trigger = GameObject::Create("Zone");
    trigger->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    // The nearer area is created first. Far-to-near order is the reverse of creation order, so the
    // depth check fails if nothing is sorted.
    for (float z : {2.0f, 8.0f}) {
        auto* area = GameObject::Create("Honey");
        area->transform()->SetPosition({0, 0, z});
        area->AddComponent<engine::Body>()->SetKind(RenderKind::HoneyArea);
    }
    auto* flash = GameObject::Create("Flash");
    flash->transform()->SetPosition({0, 1, 0});
    // A light alone adds an entry to lights and no solid, which the opaque count of one confirms.
    flash->AddComponent<engine::Light>()->SetIntensity(2.0f);

    engine::render::CollectWorld(*camera, list);
    ASSERT_EQ(list.opaque.size(), 1u) << "the trigger is not drawn";
    const Solid& ball = list.opaque[0];
    EXPECT_EQ(ball.shape, SolidShape::Sphere);
    // The fourth column of the model matrix holds the position.
    EXPECT_EQ(glm::vec3(ball.model[3]), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(ball.model[0][0], 1.0f) << "a unit sphere scaled to the diameter";
    EXPECT_EQ(ball.color, engine::KindColor(RenderKind::Static));
    ASSERT_EQ(list.seeThrough.size(), 2u);
    EXPECT_GT(list.seeThrough[0].depth, list.seeThrough[1].depth);
    ASSERT_EQ(list.lights.size(), 1u);
    EXPECT_EQ(list.lights[0].position, glm::vec3(0, 1, 0));
}

TEST_F(WorldDrawListTest, ProjectionPutsPointsWhereTheCameraSaysTheyAre) {
    // Labels and aim markers placed with WorldToScreenPoint must line up with
    // what is drawn.
    for (bool ortho : {false, true}) {
        camera->SetOrthographic(ortho);
        glm::mat4 vp = engine::render::ViewProjection(*camera);
        for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, 1, 2), glm::vec3(-4, 0.5f, 9)}) {
            glm::vec4 clip = vp * glm::vec4(p, 1.0f);
            // The division by w gives -1 to 1 across the screen, and the next line stretches that
            // to pixels from the bottom left. The origin, which the camera looks at, has ndc (0,
            // 0) and lands at (568, 320).
            glm::vec2 ndc = glm::vec2(clip) / clip.w;
            glm::vec2 pixel = (ndc + 1.0f) * 0.5f * glm::vec2(1136, 640);
            glm::vec3 want = camera->WorldToScreenPoint(p);
            EXPECT_NEAR(pixel.x, want.x, 0.01f);
            EXPECT_NEAR(pixel.y, want.y, 0.01f);
            // Strictly between -1 and 1 means that the point lies between the near and far planes
            // and would not be clipped.
            EXPECT_GT(clip.z / clip.w, -1.0f);
            EXPECT_LT(clip.z / clip.w, 1.0f);
        }
    }
}

}  // namespace
