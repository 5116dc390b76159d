/*
 * Checks the palette, bodies, lines, trails and particle systems through their own state, without
 * looking at pixels. The palette test calls plain functions and needs no engine; the others create
 * objects in the engine their fixture's harness runs, set a component up, step frames and read it
 * back. Durations are set in seconds but passed in whole frames, 60 to the second, so a changed
 * time needs its step count changed with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/physics/layers.h"
#include "platform/render/body.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_palette.h"
#include "platform/render/trail_renderer.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::GameObject;
using engine::RenderKind;

class RenderComponentsTest : public ::testing::Test {
protected:
    testsupport::EngineHarness harness;
};

TEST(RenderPaletteTest, EveryKindHasItsOwnColour) {
    // Two kinds that look alike would make a team-mate pass for an enemy.
    for (int a = 0; a < engine::kRenderKindCount; ++a)
        for (int b = a + 1; b < engine::kRenderKindCount; ++b) {
            // Only red, green and blue are compared: narrowing to vec3 drops the alpha, so two
            // kinds that differ in opacity alone count as alike.
            glm::vec3 ca(engine::KindColor(static_cast<RenderKind>(a)));
            glm::vec3 cb(engine::KindColor(static_cast<RenderKind>(b)));
            // The bound is a straight distance in colour space: a difference of 0.1 in three
            // channels gives 0.173 and passes, while 0.1 in two channels gives 0.141 and fails.
            EXPECT_GT(glm::distance(ca, cb), 0.15f)
                << engine::KindName(static_cast<RenderKind>(a)) << " and "
                << engine::KindName(static_cast<RenderKind>(b));
        }
    EXPECT_EQ(engine::KindOfLayer(engine::LayerMask::kGround), RenderKind::Ground);
    EXPECT_EQ(engine::KindOfLayer(engine::LayerMask::kWater), RenderKind::Water);
    EXPECT_EQ(engine::KindOfLayer(engine::LayerMask::kDefault), RenderKind::Static);
}

TEST_F(RenderComponentsTest, BodyTakesItsKindsColourAndIsDrawnOnlyWhenShown) {
    auto* go = GameObject::Create("Player");
    auto* body = go->AddComponent<engine::Body>();
    body->SetKind(RenderKind::Enemy);
    EXPECT_EQ(body->color(), engine::KindColor(RenderKind::Enemy));
    body->SetKind(RenderKind::OwnPlayer);  // a kind change recolours
    EXPECT_EQ(body->color(), engine::KindColor(RenderKind::OwnPlayer));
    body->SetColor({1, 0, 1, 1});  // an override keeps the kind
    EXPECT_EQ(body->kind(), RenderKind::OwnPlayer);
    EXPECT_EQ(body->color(), glm::vec4(1, 0, 1, 1));

    // Three switches decide drawing: the body's visibility, its object's active state and the
    // component's enabled state. The earlier switch is put back before the next goes off, so a
    // failure points at one of them.
    EXPECT_TRUE(body->isDrawn());
    body->SetVisible(false);
    EXPECT_FALSE(body->isDrawn());
    body->SetVisible(true);
    go->SetActive(false);
    EXPECT_FALSE(body->isDrawn());
    go->SetActive(true);
    body->SetEnabled(false);
    EXPECT_FALSE(body->isDrawn());
}

TEST_F(RenderComponentsTest, LinePointsGrowShrinkAndIgnoreIndicesOutside) {
    auto* line = GameObject::Create("Aim")->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 2, 3});
    line->SetPosition(1, {4, 5, 6});
    // With two points, index 2 is just past the end and -1 just before the start. Both writes must
    // be dropped and must not grow the list.
    line->SetPosition(2, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line->positions(), (std::vector<glm::vec3>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(line->GetPosition(5), glm::vec3(0.0f));
    // Growing keeps the points already set and fills the new slot with zeros; the rejected write
    // of 9, 9, 9 to index 2 must not turn up there.
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), glm::vec3(0.0f));
    EXPECT_EQ(line->GetPosition(1), glm::vec3(4, 5, 6));
    // Negative counts and widths are clamped to zero, so -4 leaves an empty line.
    line->SetPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);
    line->SetWidth(-1.0f);
    EXPECT_EQ(line->width(), 0.0f);
}

TEST_F(RenderComponentsTest, TrailLaysPointsAsItMovesFadesThemAndClears) {
    auto* go = GameObject::Create("Bullet");
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->SetTime(0.1f);  // six frames
    trail->SetMinVertexDistance(0.5f);
    // The first step lays a point even though the object has not moved yet.
    harness.Step();
    ASSERT_EQ(trail->points().size(), 1u);

    go->transform()->SetPosition({0.2f, 0, 0});  // closer than the minimum: no point
    harness.Step();
    EXPECT_EQ(trail->points().size(), 1u);
    // One unit from the point at the origin, past the 0.5 minimum, so a second point is laid where
    // the object now stands.
    go->transform()->SetPosition({1, 0, 0});
    harness.Step();
    ASSERT_EQ(trail->points().size(), 2u);
    EXPECT_EQ(trail->points().back().position, glm::vec3(1, 0, 0));

    harness.Step(6);  // the object rests: old points age out, the last one stays fresh
    ASSERT_EQ(trail->points().size(), 1u);

    trail->Clear();
    EXPECT_TRUE(trail->points().empty());
    // Emission goes off before the move of four units. Otherwise the next step would lay a point,
    // as the very first step did.
    trail->SetEmitting(false);
    go->transform()->SetPosition({5, 0, 0});
    harness.Step();
    EXPECT_TRUE(trail->points().empty());
}

TEST_F(RenderComponentsTest, ParticlesBurstOnEnableStopAfterTheirDurationAndDieOut) {
    auto* go = GameObject::Create("FX_Hit");
    // The object sleeps while its effect is set up, so the burst on waking uses these numbers and
    // not the defaults.
    go->SetActive(false);
    auto* fx = go->AddComponent<engine::ParticleSystem>();
    fx->SetBurstCount(5);
    fx->SetDuration(0.05f);
    fx->SetLifetime(0.2f);
    EXPECT_FALSE(fx->isPlaying());

    go->SetActive(true);  // a pooled effect switched on plays
    EXPECT_TRUE(fx->isPlaying());
    // The burst comes out inside SetActive itself, before a frame is stepped.
    EXPECT_EQ(fx->particles().size(), 5u);
    // Three frames make 0.05 s, which ends the emission but is far short of the 0.2 s lifetime.
    harness.Step(3);  // past its duration
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->particles().size(), 5u) << "particles outlive the emission";
    // This makes 23 frames in all, about 0.38 s, against a longest lifetime of 0.25 s.
    harness.Step(20);  // past the longest lifetime (1.25 x 0.2 s)
    EXPECT_TRUE(fx->particles().empty());
}

TEST_F(RenderComponentsTest, LoopingParticlesEmitAtTheirRateUntilStopped) {
    auto* go = GameObject::Create("Trail");
    go->SetActive(false);  // configured before it wakes, as a template would be
    auto* fx = go->AddComponent<engine::ParticleSystem>();
    // With this off, waking the object must not start the effect, so the step after SetActive
    // still finds no particles.
    fx->SetPlayOnAwake(false);
    fx->SetLoop(true);
    fx->SetBurstCount(0);
    fx->SetEmissionRate(30.0f);
    // Ten seconds is longer than the 1.5 s stepped below, so none die and the particle count
    // equals the number emitted.
    fx->SetLifetime(10.0f);
    fx->SetSpreadAngle(0.0f);
    // The speed must not be zero, because the direction check below normalises the velocity.
    fx->SetSpeed(3.0f);
    go->SetActive(true);
    harness.Step();
    EXPECT_TRUE(fx->particles().empty());

    // Seeds the shared generator, notes its first value and seeds it again. If the effect drew
    // even one number from it while playing, the value read afterwards would no longer match.
    engine::Random::InitState(12345);
    float again = engine::Random::value();
    engine::Random::InitState(12345);

    fx->Play();
    harness.Step(60);  // one second at 30 per second
    EXPECT_NEAR(static_cast<double>(fx->particles().size()), 30.0, 1.0);
    EXPECT_TRUE(fx->isPlaying());
    for (const auto& p : fx->particles())
        EXPECT_NEAR(glm::distance(glm::normalize(p.velocity), glm::vec3(0, 1, 0)), 0.0f, 1e-4f)
            << "no spread flies straight up";
    EXPECT_EQ(engine::Random::value(), again) << "effects draw from their own generator";

    // Stop ends emission but leaves the living particles alone. Had it gone on, the next 30 frames
    // would have added about 15.
    fx->Stop();
    size_t out = fx->particles().size();
    harness.Step(30);
    EXPECT_EQ(fx->particles().size(), out);

    fx->SetMaxParticles(4);
    // Clearing first means the count below comes from the new burst alone: ten are asked for and
    // the cap lets out four.
    fx->Clear();
    fx->SetBurstCount(10);
    fx->Play();
    EXPECT_EQ(fx->particles().size(), 4u);
}

}  // namespace
