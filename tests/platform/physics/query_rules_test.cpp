#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "tests/platform/physics/physics_fixtures.h"
#include "tests/support/engine_harness.h"

using namespace engine;
using physicstest::Box;
using physicstest::Sphere;

namespace {

const glm::vec3 kForward{0, 0, 1};

TEST(PhysicsQueries, ClosestRayReportsObjectPointNormalAndDistance) {
    testsupport::EngineHarness h;
    Box("Near", {0, 0, 5}, {2, 2, 2});
    Box("Far", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, kForward * 3.0f, hit));  // direction need not be unit length
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 3.9f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, glm::vec3(0.0f), 100.0f));
}

TEST(PhysicsQueries, TriggersAreNeverHit) {
    testsupport::EngineHarness h;
    Box("Water", {0, 0, 5}, {2, 2, 2}, LayerMask::kWater, /*trigger=*/true);
    Box("Wall", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit, 100.0f, LayerMask::kEverything));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    auto all = Physics::RaycastAll({0, 0, 0}, kForward, 100.0f, LayerMask::kEverything);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(
        Physics::SphereCast({0, 0, 0}, 0.5f, kForward, hit, 100.0f, LayerMask::kEverything));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 0.5f, LayerMask::kEverything).empty());
}

// A ray from inside a shape looks out of it: the shape itself is not hit.
TEST(PhysicsQueries, ColliderContainingTheOriginIsNotHit) {
    testsupport::EngineHarness h;
    Box("Wall", {0, 0, 10}, {2, 2, 2});
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"box",
         [] {
             Box("Around", {0, 0, 0}, {2, 2, 2});
         }},
        {"sphere",
         [] {
             Sphere("Around", {0, 0, 0}, 1.0f);
         }},
        {"capsule",
         [] {
             auto* go = GameObject::Create("Around");
             go->AddComponent<CapsuleCollider>();
         }},
        {"controller",
         [] {
             auto* go = GameObject::Create("Around");
             go->transform()->SetPosition({0, -1, 0});
             go->AddComponent<CharacterController>();
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit));
        EXPECT_EQ(hit.gameObject()->name(), "Wall");
        auto all = Physics::RaycastAll({0, 0, 0}, kForward);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].gameObject()->name(), "Wall");
        DestroyImmediate(GameObject::Find("Around"));
    }
}

// A blast on a wall checks line of sight from 0.05 behind the blast point,
// inside the wall; the wall must not hide what stands in front of it.
TEST(PhysicsQueries, LineOfSightFromJustBehindAWallPoint) {
    testsupport::EngineHarness h;
    auto* wallBox = Box("WallBox", {0, 1, 0}, {4, 2, 0.5f});  // front face at z = -0.25
    auto mesh = std::make_shared<TriangleMesh>(TriangleMesh::Box({0, 0, 0}, {4, 2, 0.5f}));
    auto* meshGo = GameObject::Create("WallMesh");
    meshGo->transform()->SetPosition({10, 1, 0});
    meshGo->AddComponent<MeshCollider>()->SetMesh(mesh);
    auto* groundMesh = GameObject::Create("GroundMesh");
    TriangleMesh quad;
    quad.vertices = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    groundMesh->AddComponent<MeshCollider>()->SetMesh(std::make_shared<TriangleMesh>(quad));
    (void)wallBox;

    // As the blast code does: start 0.05 back from the point, away from the
    // unit, so the start lies inside the wall only when the unit is in front.
    auto clear = [](glm::vec3 blast, glm::vec3 unit) {
        glm::vec3 off = unit - blast;
        glm::vec3 start = blast - glm::normalize(off) * 0.05f;
        return Physics::RaycastAll(start, off, glm::length(off)).empty();
    };
    for (float x : {0.0f, 10.0f}) {
        SCOPED_TRACE(x);
        glm::vec3 blast(x, 1, -0.25f);
        EXPECT_TRUE(clear(blast, {x, 0.75f, -4.0f}));
        EXPECT_FALSE(clear(blast, {x, 0.75f, 4.0f}));  // behind the wall
    }
    // A blast on the ground: the ray up from just under the surface is clear,
    // and the ground is still hit from above.
    EXPECT_FALSE(Physics::Raycast({20, -0.05f, 0}, {0, 1, 0}, 5.0f));
    RaycastHit down;
    ASSERT_TRUE(Physics::Raycast({20, 3, 0}, {0, -1, 0}, down, 10.0f));
    EXPECT_EQ(down.gameObject()->name(), "GroundMesh");
}

TEST(PhysicsQueries, DisabledCollidersAndInactiveObjectsAreNotHit) {
    testsupport::EngineHarness h;
    auto* near = Box("Near", {0, 0, 5}, {2, 2, 2});
    auto* mid = Box("Mid", {0, 0, 8}, {2, 2, 2});
    Box("Far", {0, 0, 12}, {2, 2, 2});
    auto* parent = GameObject::Create("Parent");
    mid->transform()->SetParent(parent->transform());

    near->SetEnabled(false);
    parent->SetActive(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Far");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, kForward).size(), 1u);

    near->SetEnabled(true);
    parent->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, kForward).size(), 3u);
}

TEST(PhysicsQueries, LayerMasksPickWhatIsHit) {
    testsupport::EngineHarness h;
    Box("UnitBox", {0, 0, 5}, {2, 2, 2}, LayerMask::kUnit);
    Box("Wall", {0, 0, 10}, {2, 2, 2}, LayerMask::kDefault);
    Box("Hidden", {0, 0, 3}, {1, 1, 1}, LayerMask::kIgnoreRaycast);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit));
    EXPECT_EQ(hit.gameObject()->name(), "UnitBox");  // the default mask skips "Ignore Raycast"
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit, 100.0f, ~LayerMask::GetMask({"Unit"})));
    EXPECT_EQ(hit.gameObject()->name(), "Hidden");
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, kForward, hit, 100.0f, LayerMask::GetMask({"Default"})));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 100.0f, LayerMask::GetMask({"Water"})));
    EXPECT_EQ(LayerMask::NameToLayer("Unit"), LayerMask::kUnit);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
}

// Game code walks up from the collider's object to its character.
TEST(PhysicsQueries, HitReportsTheColliderObjectInsideItsCharacter) {
    testsupport::EngineHarness h;
    struct Character : Behaviour {};
    auto* root = GameObject::Create("Zombie");
    root->AddComponent<Character>();
    auto* head = GameObject::Create("Head", root->transform());
    head->transform()->SetLocalPosition({0, 1.7f, 0});
    head->AddComponent<SphereCollider>()->SetRadius(0.2f);
    root->transform()->SetPosition({0, 0, 6});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.7f, 0}, kForward, hit));
    EXPECT_EQ(hit.gameObject(), head);
    EXPECT_NE(hit.gameObject()->GetComponentInParent<Character>(), nullptr);
}

// Colliders follow objects moved earlier in the same frame, scale included.
TEST(PhysicsQueries, CollidersFollowTransformsBeforeEveryQuery) {
    testsupport::EngineHarness h;
    auto* box = Box("Mover", {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward, 10.0f));
    box->transform()->SetPosition({5, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 10.0f));
    box->transform()->SetLocalScale({12, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    box->transform()->SetRotation(EulerToQuat({0, 90, 0}));  // the long side now runs along z
    ASSERT_TRUE(Physics::Raycast({5, 0, -10}, kForward, hit, 20.0f));
    EXPECT_NEAR(hit.point.z, -1.0f, 1e-3f);
}

// Between frames only colliders whose transforms changed are brought up to
// date; every way a placement changes must still reach the next query.
TEST(PhysicsQueries, CollidersFollowEveryKindOfChangeBetweenFrames) {
    testsupport::EngineHarness h;
    auto* carrier = GameObject::Create("Carrier");
    auto* held = Box("Held", {0, 0, 5}, {1, 1, 1});
    held->transform()->SetParent(carrier->transform());
    auto* other = GameObject::Create("Other");
    h.Step();
    auto hitsAt = [](float x) {
        RaycastHit hit;
        return Physics::Raycast({x, 0, 0}, kForward, hit, 10.0f) &&
               hit.gameObject()->name() == "Held";
    };

    carrier->transform()->SetPosition({3, 0, 0});  // a parent moves
    EXPECT_TRUE(hitsAt(3));
    EXPECT_FALSE(hitsAt(0));

    other->transform()->SetPosition({-6, 0, 0});
    held->transform()->SetParent(other->transform(), false);  // a new parent, local place kept
    EXPECT_TRUE(hitsAt(-6));

    EXPECT_TRUE(hitsAt(-5.8f));
    other->transform()->SetLocalScale({0.1f, 1, 1});  // a parent's scale narrows it
    EXPECT_FALSE(hitsAt(-5.8f));
    other->transform()->SetLocalScale({1, 1, 1});

    held->transform()->SetLocalPosition({8, 0, 5});  // moved, then switched off before a query
    held->SetEnabled(false);
    EXPECT_FALSE(hitsAt(2));
    held->SetEnabled(true);
    EXPECT_TRUE(hitsAt(2));

    held->transform()->SetLocalPosition({0, 0, 5});  // moved, then destroyed
    Destroy(held->gameObject());
    h.Step();
    EXPECT_FALSE(Physics::Raycast({-6, 0, 0}, kForward, 10.0f));
    other->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(PhysicsWorld::Get()->colliderCount(), 0u);
}

TEST(PhysicsQueries, RaycastAllGivesOneHitPerColliderNearestFirst) {
    testsupport::EngineHarness h;
    Box("C", {0, 0, 9}, {1, 1, 1});
    Box("A", {0, 0, 3}, {1, 1, 1});
    auto* meshGo = GameObject::Create("B");
    meshGo->transform()->SetPosition({0, 0, 6});
    meshGo->AddComponent<MeshCollider>()->SetMesh(
        std::make_shared<TriangleMesh>(TriangleMesh::Box({0, 0, 0}, {1, 1, 1})));
    auto all = Physics::RaycastAll({0, 0, 0}, kForward, 8.0f);
    ASSERT_EQ(all.size(), 2u);  // C lies beyond the segment
    EXPECT_EQ(all[0].gameObject()->name(), "A");
    EXPECT_EQ(all[1].gameObject()->name(), "B");
    EXPECT_NEAR(all[1].distance, 5.5f, 1e-3f);
}

TEST(PhysicsQueries, SphereCastAndOverlapSphere) {
    testsupport::EngineHarness h;
    Box("Wall", {0, 0, 10}, {4, 4, 1});
    Box("Post", {1.2f, 0, 5}, {0.2f, 4, 0.2f});
    Box("Start", {0, 0, 0.3f}, {0.2f, 0.2f, 0.2f});  // already touching the start sphere
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, kForward, hit, 20.0f));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    EXPECT_NEAR(hit.distance, 9.2f, 1e-2f);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1.2f, kForward, hit, 20.0f));
    EXPECT_EQ(hit.gameObject()->name(), "Post");

    auto near = Physics::OverlapSphere({0, 0, 9}, 0.6f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject()->name(), "Wall");
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 8}, 0.4f).empty());
}

}  // namespace

namespace {

// A long ray that passes a box by metres is no hit, whether the box is found
// through the broad phase or tested directly (the every-collider path kept
// for measuring the broad phase skips the bounds check). Bullet's approximate
// ray-versus-convex cast got this wrong.
TEST(PhysicsQueries, LongRayPassingABoxDoesNotHitIt) {
    testsupport::EngineHarness h;
    Box("House", {-15, 2, 42}, {8, 4, 8});
    glm::vec3 origin(-15, 0.75f, 47.6f);
    glm::vec3 dir = glm::normalize(glm::vec3(-0.983758f, 0, -0.1795f));
    EXPECT_FALSE(Physics::Raycast(origin, dir, 30.0f));
    RaycastHit hit;
    EXPECT_FALSE(PhysicsWorld::Get()->RaycastEveryCollider(origin, dir, 30.0f,
                                                           LayerMask::kEverything, &hit));
    EXPECT_TRUE(PhysicsWorld::Get()->RaycastEveryCollider(origin, {0, 0, -1}, 30.0f,
                                                          LayerMask::kEverything, &hit));
    EXPECT_NEAR(hit.distance, 1.6f, 1e-3f);
}

}  // namespace
