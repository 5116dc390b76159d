// The game's real match drawn in a window (run on a virtual display by
// ctest): one client in "PlayScene" on the field map, started by a click on
// the start prompt's OK, shows the ground, its own player at the centre and
// the pad's shot button at its place; a key held through the window moves
// the player, and the view slides with him.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "combat/player.h"
#include "hud/pad_ui.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/render/window/game_window.h"
#include "platform/ui/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/render/match_view.h"
#include "tests/platform/render/pixel_check.h"
#include "tests/platform/render/scripted_device.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::RenderKind;
using engine::render::DeviceEvent;
using engine::render::DeviceKey;
using engine::render::PixelImage;
using rendertest::Kind;
using rendertest::Nearest;
using rendertest::PixelAt;

bool IsStatic(const PixelImage& img, int x, int y) {
    return Nearest<bool>(PixelAt(img, x, y),
                         {{true, Kind(RenderKind::Static)}, {false, Kind(RenderKind::Ground)}});
}

// How far (in pixels, along x) the picture in a band of rows slid from one
// frame to the next: the shift that best lines up the map's buildings.
int Slide(const PixelImage& a, const PixelImage& b, int yFrom, int yTo) {
    int best = 0, bestMismatch = 1 << 30;
    for (int dx = -250; dx <= 250; ++dx) {
        int mismatch = 0;
        for (int y = yFrom; y < yTo; y += 4)
            for (int x = 260; x < a.width - 260; x += 3)
                mismatch += IsStatic(a, x, y) != IsStatic(b, x + dx, y);
        if (mismatch < bestMismatch) bestMismatch = mismatch, best = dx;
    }
    return best;
}

class MatchWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display: ctest runs this on a virtual one";
        std::string error;
        auto real = engine::render::LoadDeviceModule(&error);
        ASSERT_TRUE(real) << error;
        auto scripted = std::make_unique<rendertest::ScriptedDevice>(std::move(real));
        device = scripted.get();
        engine::render::GameWindowOptions options;
        options.window.vsync = false;
        options.frameCap = 0;
        options.sound = false;
        options.keepFrames = true;
        view = std::make_unique<rendertest::MatchView>(std::move(scripted), options);
        ASSERT_TRUE(view->window()) << view->windowError();
    }

    // A left click at a screen point (pixels from the bottom-left): down on
    // one frame, up on the next.
    void Click(glm::vec2 at) {
        for (bool down : {true, false}) {
            DeviceEvent e;
            e.type = DeviceEvent::Type::MouseButton;
            e.button = 0;
            e.down = down;
            e.x = at.x;
            e.y = 640.0f - at.y;
            device->Push(e);
            view->Step();
        }
    }
    void Key(DeviceKey k, bool down) {
        DeviceEvent e;
        e.type = DeviceEvent::Type::Key;
        e.key = k;
        e.down = down;
        device->Push(e);
    }
    const PixelImage& Frame() { return view->window()->lastFrame(); }

    rendertest::ScriptedDevice* device = nullptr;
    std::unique_ptr<rendertest::MatchView> view;
};

TEST_F(MatchWindow, FieldShowsGroundOwnPlayerAndShotButtonAndTheViewFollowsTheKeys) {
    ASSERT_TRUE(view->Enter());
    view->Step();
    Click(view->PromptOkButton());
    view->Step();
    EXPECT_FALSE(view->PromptOpen()) << "the click on OK answered the prompt";
    ASSERT_TRUE(view->UntilPlaying());
    view->Step(2);
    const PixelImage first = Frame();
    ASSERT_EQ(first.width, 1136);
    ASSERT_EQ(first.height, 640);
    // docs/screenshot-field.png is this frame (README.md says how to take it).
    if (const char* keep = std::getenv("ASHFALLOW_MATCH_SCREENSHOT")) {
        std::string error;
        EXPECT_TRUE(view->window()->SaveLastFrame(keep, &error)) << error;
    }

    // The ground just below the player (the camera looks down on him from
    // behind).
    int ground = 0;
    for (int y = 180; y < 200; y += 2)
        for (int x = 558; x < 578; x += 2)
            ground += Nearest<bool>(PixelAt(first, x, y), {{true, Kind(RenderKind::Ground)},
                                                           {false, Kind(RenderKind::Static)},
                                                           {false, Kind(RenderKind::Water)},
                                                           {false, Kind(RenderKind::OwnPlayer)}});
    EXPECT_GT(ground, 90) << "of 100 points below the player";

    // The own player in his colour at the centre of the screen.
    auto [centre, count] = rendertest::Blob(first, Kind(RenderKind::OwnPlayer));
    EXPECT_GT(count, 200);
    EXPECT_LT(glm::distance(centre, glm::vec2(568, 320)), 60.0f)
        << "player at " << centre.x << "," << centre.y;

    // The pad's shot button: its colour at its centre and inside its lower
    // corners (an item button of the interface covers its upper right).
    struct Button {
        glm::vec2 min, max;
        glm::vec3 color;
        bool shown;
    };
    const Button shot = view->Do([&] {
        engine::GameObject* go = PadUI::GetShotUI();
        Button b{};
        if (!go) return b;
        auto corners = engine::RectTransform::Of(*go)->GetWorldCorners();
        b.min = glm::vec2(corners[0]);
        b.max = glm::vec2(corners[2]);
        engine::Image* image = go->GetComponent<engine::Image>();
        b.color = glm::vec3(image->color());
        b.shown = go->activeInHierarchy() && image->color().w == 1.0f;
        if (const engine::Sprite* sprite = image->sprite()) {
            // A sprite tints by its own texel under the centre.
            PixelImage texels;
            std::string error;
            if (!view->window()->device().LoadImage(sprite->file().string(), texels, &error))
                return Button{};
            b.color *= PixelAt(texels, texels.width / 2, texels.height / 2);
        }
        return b;
    });
    ASSERT_TRUE(shot.shown) << "the shot button is shown, opaque";
    const glm::vec2 mid = (shot.min + shot.max) * 0.5f;
    for (glm::vec2 at :
         {mid, shot.min + 8.0f, glm::vec2(shot.max.x, shot.min.y) + glm::vec2(-8, 8)})
        EXPECT_TRUE(rendertest::Near(PixelAt(first, static_cast<int>(at.x), static_cast<int>(at.y)),
                                     shot.color))
            << "shot button at " << at.x << "," << at.y;

    // The screenshot file holds the same frame.
    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(view->window()->SaveLastFrame(dir.path() / "shot.png", &error)) << error;
    PixelImage saved;
    ASSERT_TRUE(
        view->window()->device().LoadImage((dir.path() / "shot.png").string(), saved, &error));
    EXPECT_EQ(saved.rgba, first.rgba);

    // Half a second of D through the window: the player steps to his right,
    // the camera with him, so he stays at the centre and the map slides left
    // by as much as the camera says a ground point there moved.
    Player* me = view->player();
    auto camera = [] { return engine::Camera::main(); };
    const glm::vec3 from = view->Do([&] { return me->transform()->position(); });
    const glm::vec3 right = view->Do([&] { return me->transform()->right(); });
    const glm::vec2 band(568.0f, 560.0f);
    const glm::vec3 seen = view->Do([&] {
        engine::CameraRay ray = camera()->ScreenPointToRay(band);
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    });
    Key(DeviceKey::D, true);
    view->Step(30);
    Key(DeviceKey::D, false);
    view->Step(2);
    const PixelImage& second = Frame();
    EXPECT_GT(glm::dot(view->Do([&] { return me->transform()->position(); }) - from, right), 2.0f);
    auto [moved, movedCount] = rendertest::Blob(second, Kind(RenderKind::OwnPlayer));
    EXPECT_GT(movedCount, 200);
    EXPECT_LT(glm::distance(moved, centre), 20.0f);
    const float expected = view->Do([&] { return camera()->WorldToScreenPoint(seen).x; }) - band.x;
    ASSERT_LT(expected, -40.0f) << "the camera moved right";
    // Roofs are nearer the camera than the ground, so they slide a little more.
    EXPECT_NEAR(static_cast<float>(Slide(first, second, 520, 600)), expected,
                0.25f * std::abs(expected));
}

}  // namespace
