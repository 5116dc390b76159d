/*
 * Checks how the character capsule moves against floors, walls, steps, ramps and other characters.
 * Each test sets up a small scene, places walkers and moves them in one of two ways: Drive calls
 * SimpleMove every frame with a speed, and SimpleMove adds the fall, while a direct Move applies
 * one displacement and returns what was hit as flags. The expected positions follow from the box
 * faces and the capsule radius of 0.4. Scenes that compare two cases keep them 20 m apart so that
 * they do not meet.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "tests/platform/physics/physics_fixtures.h"
#include "tests/support/engine_harness.h"

using namespace engine;
using physicstest::Box;
using physicstest::Ground;

namespace {

CharacterController* Walker(glm::vec3 at) {
    auto* go = GameObject::Create("Walker");
    go->SetLayer(LayerMask::kUnit);
    go->transform()->SetPosition(at);
    auto* cc = go->AddComponent<CharacterController>();
    cc->SetRadius(0.4f);
    cc->SetHeight(1.8f);
    // With half the height as its centre, the capsule's lowest point is at the transform's origin,
    // so position().y reads as the height of the feet.
    cc->SetCenter({0, 0.9f, 0});
    return cc;
}

// Runs SimpleMove once per frame from Update, as the game does.
struct Drive : Behaviour {
    glm::vec3 speed{0.0f};
    // Looks up the controller on its own object, so Drive has to be added to an object that
    // already carries one.
    void Update() override { GetComponent<CharacterController>()->SimpleMove(speed); }
};

TEST(CharacterController, FallsOntoTheGroundAndStaysThere) {
    testsupport::EngineHarness h;
    Ground();
    auto* cc = Walker({0, 3, 0});
    auto* drive = cc->gameObject()->AddComponent<Drive>();
    // The speed is still zero here, so the drop from 3 m comes from SimpleMove alone.
    h.Step(90);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform()->position().y, 0.0f, 0.05f);

    drive->speed = {3, 0, 0};
    h.Step(60);
    EXPECT_TRUE(cc->isGrounded());
    // 60 frames make one second, so 3 m/s should give 3 m.
    EXPECT_NEAR(cc->transform()->position().x, 3.0f, 0.1f);
    EXPECT_NEAR(cc->transform()->position().y, 0.0f, 0.05f);
}

TEST(CharacterController, SlidesAlongAWall) {
    testsupport::EngineHarness h;
    Ground();
    Box("Wall", {0, 1.5f, 2}, {20, 3, 1});  // face at z = 1.5
    auto* cc = Walker({0, 0, 0});
    auto* drive = cc->gameObject()->AddComponent<Drive>();
    drive->speed = glm::vec3(3, 0, 3);  // diagonally into the wall
    // Two seconds at 3 m/s would give 6 m along each axis. The wall holds z at 1.5 - 0.4 = 1.1,
    // while x has to run on almost unhindered.
    h.Step(120);
    glm::vec3 p = cc->transform()->position();
    EXPECT_LE(p.z, 1.5f - 0.4f + 0.01f);  // never through the face
    EXPECT_GT(p.z, 1.0f);                 // reached it
    EXPECT_GT(p.x, 5.0f);                 // and kept going along it
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_TRUE(cc->collisionFlags() & kCollidedSides);
}

TEST(CharacterController, StopsInACornerWithoutGoingThrough) {
    testsupport::EngineHarness h;
    Ground();
    Box("North", {0, 1.5f, 3}, {10, 3, 1});  // face at z = 2.5
    Box("East", {3, 1.5f, 0}, {1, 3, 10});   // face at x = 2.5
    auto* cc = Walker({0, 0, 0});
    // Without walls this would carry the walker 8 m along each axis, so both contacts have to hold
    // at once. The centre may come no nearer than 2.5 - 0.4 = 2.1 to either face.
    cc->gameObject()->AddComponent<Drive>()->speed = glm::vec3(4, 0, 4);
    h.Step(120);
    glm::vec3 p = cc->transform()->position();
    EXPECT_LE(p.x, 2.5f - 0.4f + 0.01f);
    EXPECT_LE(p.z, 2.5f - 0.4f + 0.01f);
    EXPECT_GT(p.x, 1.9f);
    EXPECT_GT(p.z, 1.9f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
}

// Walker does not set a step offset, so this relies on a default that lets 0.2 pass and refuses
// 1.0.
TEST(CharacterController, ClimbsStepsUpToStepOffsetOnly) {
    testsupport::EngineHarness h;
    Ground();
    Box("Kerb", {0, 0.1f, 3}, {10, 0.2f, 2});    // 0.2 high
    Box("Ledge", {20, 0.5f, 3}, {10, 1.0f, 2});  // 1.0 high
    auto* low = Walker({0, 0, 0});
    auto* high = Walker({20, 0, 0});
    low->gameObject()->AddComponent<Drive>()->speed = {0, 0, 3};
    high->gameObject()->AddComponent<Drive>()->speed = {0, 0, 3};
    h.Step(60);
    EXPECT_NEAR(low->transform()->position().y, 0.2f, 0.05f);
    // The kerb covers z 2 to 4, so beyond 2.5 the walker is standing on top of it.
    EXPECT_GT(low->transform()->position().z, 2.5f);
    EXPECT_NEAR(high->transform()->position().y, 0.0f, 0.05f);
    // The ledge's face is at z = 2, which stops the centre at 1.6.
    EXPECT_LT(high->transform()->position().z, 2.0f - 0.4f + 0.01f);
}

TEST(CharacterController, WaterDoesNotBlockButWallsOnOtherLayersDo) {
    testsupport::EngineHarness h;
    Ground();
    Box("WaterSurface", {0, 0.5f, 3}, {10, 1, 2}, LayerMask::kWater);
    Box("UnitWall", {20, 1, 3}, {10, 2, 2}, LayerMask::kUnit);
    auto* wader = Walker({0, 0, 0});
    auto* blocked = Walker({20, 0, 0});
    // The move ends in the middle of the water box, and the full 3 m must be covered without a
    // side contact.
    EXPECT_EQ(wader->Move({0, 0, 3}) & kCollidedSides, 0u);
    EXPECT_NEAR(wader->transform()->position().z, 3.0f, 1e-3f);
    // The wall is on the walker's own layer, which must not exempt it from blocking.
    EXPECT_TRUE(blocked->Move({0, 0, 3}) & kCollidedSides);
    EXPECT_LT(blocked->transform()->position().z, 2.0f);
}

TEST(CharacterController, SwitchedOffItDoesNotMoveAndIsNotHit) {
    testsupport::EngineHarness h;
    Ground();
    auto* cc = Walker({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 10.0f));
    // The controller counts as a collider itself, so a ray can report it.
    EXPECT_EQ(hit.collider, cc);

    cc->SetEnabled(false);
    // Out of the world entirely: nothing of it is kept up to date per frame.
    EXPECT_EQ(PhysicsWorld::Get()->colliderCount(), 1u);  // the ground
    EXPECT_EQ(cc->Move({1, 0, 0}), kCollidedNone);
    EXPECT_FALSE(cc->SimpleMove({1, 0, 0}));
    EXPECT_EQ(cc->transform()->position(), glm::vec3(0, 0, 5));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10.0f));

    // Code places it freely while it is off (a warp); on again, it walks from there.
    cc->transform()->SetPosition({10, 0, 0});
    cc->SetEnabled(true);
    // The move has to start from the new place. Had the controller kept its old position, it would
    // end near (1, 0, 5).
    cc->Move({1, 0, 0});
    EXPECT_NEAR(cc->transform()->position().x, 11.0f, 1e-3f);
}

// A box tilted about x so that its top rises towards +z by `degrees`;
// returns the height of the top surface at z.
struct Ramp {
    glm::vec3 center;
    float degrees;
    // Half of the 0.5 thickness that MakeRamp gives its box; the two must change together.
    float halfThickness = 0.25f;
    float HeightAt(float z) const {
        float t = glm::radians(degrees);
        // Measured straight up, the half thickness grows by 1/cos. For 20 degrees and a centre at
        // y = 0, z = 5 the top is 0.25 / 0.94 = 0.27 high at z = 5, and with a slope of 0.36 per
        // metre it is 0.63 high at z = 6.
        return center.y + halfThickness / std::cos(t) + std::tan(t) * (z - center.z);
    }
};

Ramp MakeRamp(glm::vec3 center, float degrees) {
    auto* box = Box("Ramp", center, {4, 0.5f, 10});
    // Positive pitch turns forward downwards, so the angle is negated to lift the +z end.
    box->transform()->SetEulerAngles({-degrees, 0, 0});
    box->SetStatic(true);
    return {center, degrees};
}

TEST(CharacterController, ClimbsWalkableRampsAndNotSteepOnes) {
    testsupport::EngineHarness h;
    Ground();
    // The low end is sunk in the ground. The top surface comes out at about z = 4.3 for this ramp
    // and z = 4.7 for the steep one, so both walkers cover level ground first.
    Ramp gentle = MakeRamp({0, 0, 5}, 20);
    MakeRamp({20, 0, 5}, 60);
    auto* up = Walker({0, 0, 0});
    auto* stopped = Walker({20, 0, 0});
    up->gameObject()->AddComponent<Drive>()->speed = {0, 0, 3};
    stopped->gameObject()->AddComponent<Drive>()->speed = {0, 0, 3};
    h.Step(120);
    glm::vec3 p = up->transform()->position();
    EXPECT_GT(p.z, 5.0f);
    EXPECT_NEAR(p.y, gentle.HeightAt(p.z), 0.1f);
    EXPECT_TRUE(up->isGrounded());
    glm::vec3 q = stopped->transform()->position();
    // Two seconds at 3 m/s would reach z = 6 on open ground, so staying below 5 means that the
    // slope stopped it.
    EXPECT_LT(q.z, 5.0f);
    EXPECT_LT(q.y, 0.4f);  // no higher than a step
}

TEST(CharacterController, StopsUnderACeilingAndFallsOffALedge) {
    testsupport::EngineHarness h;
    Ground();
    Box("Ceiling", {0, 2.8f, 0}, {4, 1, 4});    // underside at 2.3
    Box("Platform", {20, 0.5f, 0}, {4, 1, 4});  // top at 1, edge at x = 22
    auto* jumper = Walker({0, 0, 0});
    uint32_t flags = jumper->Move({0, 1, 0});
    EXPECT_TRUE(flags & kCollidedAbove);
    // The capsule is 1.8 high and the ceiling hangs at 2.3, so only 0.5 of the requested 1.0 is
    // left.
    EXPECT_NEAR(jumper->transform()->position().y, 0.5f, 0.05f);

    auto* walker = Walker({21, 1, 0});
    auto* drive = walker->gameObject()->AddComponent<Drive>();
    h.Step();
    EXPECT_TRUE(walker->isGrounded());
    drive->speed = {3, 0, 0};
    bool fell = false;
    for (int i = 0; i < 90; ++i) {
        h.Step();
        // The walker is grounded again by the end, so the time in the air has to be caught while
        // the loop runs.
        fell = fell || !walker->isGrounded();
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_NEAR(walker->transform()->position().y, 0.0f, 0.05f);
    // The edge at 22 plus the radius of 0.4: the capsule is wholly clear of the platform.
    EXPECT_GT(walker->transform()->position().x, 22.4f);
    EXPECT_NEAR(walker->velocity().x, 3.0f, 0.05f);
}

TEST(CharacterController, OtherCharactersAndRoundShapesBlockButOwnChildrenDoNot) {
    testsupport::EngineHarness h;
    Ground();
    auto* a = Walker({0, 0, 0});
    auto* b = Walker({3, 0, 0});
    a->gameObject()->AddComponent<Drive>()->speed = {3, 0, 0};
    b->gameObject()->AddComponent<Drive>()->speed = {-3, 0, 0};
    physicstest::Sphere("Boulder", {10, 0.5f, 3}, 1.0f);
    auto* roller = Walker({10, 0, 0});
    roller->gameObject()->AddComponent<Drive>()->speed = {0, 0, 3};

    auto* carrier = Walker({20, 0, 0});
    auto* hitbox = GameObject::Create("Hitbox", carrier->transform());
    hitbox->AddComponent<BoxCollider>()->SetSize({2, 2, 2});  // wraps the capsule
    hitbox->transform()->SetLocalPosition({0, 1, 0});

    h.Step(60);
    float gap = b->transform()->position().x - a->transform()->position().x;
    // Two capsules of radius 0.4 touch at a gap of 0.8. Walking towards each other from 3 m apart,
    // they must neither overlap nor stop early.
    EXPECT_GE(gap, 0.8f - 0.01f);
    EXPECT_LT(gap, 0.9f);
    EXPECT_TRUE(a->collisionFlags() & kCollidedSides);
    glm::vec3 r = roller->transform()->position();
    // The boulder's centre height of 0.5 lies within the capsule's straight part, from 0.4 to 1.4,
    // so they touch at a level distance of 1.0 + 0.4 = 1.4.
    EXPECT_LE(glm::length(glm::vec2(r.x - 10, r.z - 3)), 1.4f + 0.05f);  // never inside
    EXPECT_GE(glm::length(glm::vec2(r.x - 10, r.z - 3)), 1.4f - 0.02f);

    // The hitbox already overlaps the capsule. If a child's collider counted as an obstacle, the
    // carrier could not cover the full metre.
    EXPECT_EQ(carrier->Move({1, 0, 0}) & kCollidedSides, 0u);
    EXPECT_NEAR(carrier->transform()->position().x, 21.0f, 1e-3f);
}

TEST(CharacterController, PushedOutWhenPlacedInsideAWall) {
    testsupport::EngineHarness h;
    Ground();
    Box("Wall", {0, 1.5f, 0.5f}, {10, 3, 1});  // covers z 0..1
    auto* cc = Walker({0, 0, -0.2f});          // capsule reaches z 0.2
    // Even a move of zero has to resolve the overlap. The wall's face is at z = 0, so the centre
    // must go back to about -0.4.
    cc->Move({0, 0, 0});
    EXPECT_LE(cc->transform()->position().z, -0.39f);
}

}  // namespace
