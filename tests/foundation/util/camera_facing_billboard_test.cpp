/*
 * Checks that a billboard takes over the main camera's orientation, not a direction towards its
 * position. Each test places a label, adds the component and steps a frame, after which the
 * rotation is compared with the camera's or with its old value.
 */
#include "foundation/util/camera_facing_billboard.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/camera.h"
#include "tests/support/engine_harness.h"

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(CameraFacingBillboard, FacesTheWayTheMainCameraFacesEveryFrame) {
    testsupport::EngineHarness h;
    auto* camera = engine::GameObject::Create("Main Camera");
    // The billboard finds its camera by this tag.
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform()->SetEulerAngles({45.0f, 90.0f, 0.0f});

    auto* label = engine::GameObject::Create("Label");
    label->transform()->SetPosition({3, 1, -2});
    label->AddComponent<CameraFacingBillboard>();
    h.Step();
    ExpectNear(label->transform()->forward(), camera->transform()->forward());
    // Forward alone would miss a roll about the view axis, so up is compared too.
    ExpectNear(label->transform()->up(), camera->transform()->up());

    camera->transform()->SetEulerAngles({10.0f, 200.0f, 0.0f});
    h.Step();
    ExpectNear(label->transform()->forward(), camera->transform()->forward());
}

TEST(CameraFacingBillboard, WithoutCameraLeavesTheObject) {
    testsupport::EngineHarness h;
    auto* label = engine::GameObject::Create("Label");
    label->transform()->SetEulerAngles({0.0f, 30.0f, 0.0f});
    glm::quat before = label->transform()->rotation();
    label->AddComponent<CameraFacingBillboard>();
    h.Step();
    // Exact equality is right here, because without a camera the rotation must not be written at
    // all.
    EXPECT_EQ(label->transform()->rotation(), before);
}

}  // namespace
