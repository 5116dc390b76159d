/*
 * Checks that a camera's conversions between world and screen undo each other, in perspective and
 * then in orthographic mode, and which camera counts as the main one. Cameras are built as
 * components on new objects inside a harness that each test gets afresh. The expected numbers rest
 * on a 1136 x 640 screen with its centre at (568, 320) and y growing upwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/camera.h"
#include "tests/support/engine_harness.h"
#include "tests/support/vector_expect.h"

namespace {

using engine::Camera;
using engine::GameObject;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    testsupport::ExpectNear(a, b, eps);
}

class CameraTest : public ::testing::Test {
protected:
    testsupport::EngineHarness h;
};

TEST_F(CameraTest, WorldPointsLandOnTheScreenWithTheirDepth) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    // Half the view's height at depth 10 is 10 x tan 30 = 5.77, which must land on the top edge;
    // the aspect ratio widens it to 10.25 for the left edge.
    const float halfH = 10 * std::tan(glm::radians(30.0f));  // 60 degrees, 10 m ahead
    const float halfW = halfH * 1136.0f / 640.0f;
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {568, 320, 10});
    ExpectNear(cam->WorldToScreenPoint({0, halfH, 10}), {568, 640, 10});
    ExpectNear(cam->WorldToScreenPoint({-halfW, 0, 10}), {0, 320, 10});
    EXPECT_LT(cam->WorldToScreenPoint({1, 1, -5}).z, 0.0f);            // behind
    EXPECT_TRUE(std::isfinite(cam->WorldToScreenPoint({1, 1, 0}).x));  // on the camera's plane

    // Looking straight down from 20 m over (3, 0, 4): the screen centre's
    // ray meets the ground right below, and any screen point's ray passes
    // through the world point it came from.
    cam->transform()->SetPosition({3, 20, 4});
    cam->transform()->SetEulerAngles({90, 0, 0});
    auto ray = cam->ScreenPointToRay({568, 320});
    // The ray starts on the near plane, so the height left to fall is 20 minus that distance.
    ExpectNear(ray.GetPoint((20 - cam->nearClipPlane()) / -ray.direction.y), {3, 0, 4});
    glm::vec3 p(7, 0, -2);
    glm::vec3 s = cam->WorldToScreenPoint(p);
    auto r = cam->ScreenPointToRay(glm::vec2(s));
    float t = (r.origin.y - 0) / -r.direction.y;
    ExpectNear(r.GetPoint(t), p);
    // The projected point's z is its depth; without it the pixel would stand for a whole ray of
    // points.
    ExpectNear(cam->ScreenToWorldPoint(s), p);

    cam->SetOrthographic(true);
    cam->SetOrthographicSize(10);
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    auto* go = GameObject::Create("Main");
    go->SetTag("MainCamera");
    auto* main = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    // The other camera is still enabled but has no tag, so it does not step in.
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

}  // namespace
