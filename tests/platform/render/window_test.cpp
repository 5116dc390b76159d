// Drawing on a real window (run on a virtual display by ctest): the
// interface's tint, fill, mask, group alpha, canvas order, sprites and text,
// and the program's screenshot flag. The real match is in
// match_window_test.cpp.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/render/window/game_window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/platform/render/pixel_check.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::GameObject;
using engine::render::PixelImage;
using rendertest::Near;
using rendertest::PixelAt;

// Opens a real window for each test and keeps its frames so that pixels can be read back. The
// window is closed in TearDown, while the harness it runs with is still alive. A skip or failed
// assertion in SetUp keeps the test body from running, so tests may use window without checking
// it.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Either variable is enough: the first names an X11 display, the second a Wayland one.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display: ctest runs this on a virtual one";
        std::string error;
        auto real = engine::render::LoadDeviceModule(&error);
        ASSERT_TRUE(real) << error;
        engine::render::GameWindowOptions options;
        // Nothing here depends on real time or sound, so the window runs without waiting for the
        // display and without audio.
        options.window.vsync = false;
        options.frameCap = 0;
        options.sound = false;
        // Needed for lastFrame(), from which the test takes its pixels.
        options.keepFrames = true;
        window = engine::render::GameWindow::Open(std::move(real), options, &error);
        ASSERT_TRUE(window) << error;
    }
    // Also runs after a skipped SetUp, when window is still null; reset does nothing then.
    void TearDown() override { window.reset(); }

    // The options have to be complete before the harness is constructed, so a lambda fills them
    // and is called on the spot.
    testsupport::EngineHarness harness{[] {
        testsupport::HarnessOptions o;
        o.dataDir = ASHFALLOW_SHIPPED_DATA_DIR;
        return o;
    }()};
    std::unique_ptr<engine::render::GameWindow> window;
};

// An element on a canvas, placed by its bottom-left corner in screen pixels.
engine::RectTransform* Element(GameObject* parent, const char* name, glm::vec2 at, glm::vec2 size) {
    auto* rt = engine::RectTransform::Of(*GameObject::Create(name, parent->transform()));
    // With anchors and pivot all at zero, the position is the offset from the parent's bottom-left
    // corner to the element's own. Nested elements add up: a child at (50, 0) in a parent at (20,
    // 200) starts at (70, 200).
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

// Returns the image rather than the object, so that callers can go on to set its fill or sprite.
engine::Image* Box(GameObject* parent, const char* name, glm::vec2 at, glm::vec2 size,
                   glm::vec4 color) {
    auto* img = Element(parent, name, at, size)->gameObject()->AddComponent<engine::Image>();
    img->SetColor(color);
    return img;
}

GameObject* MakeCanvas(const char* name, int order) {
    auto* go = GameObject::Create(name);
    engine::RectTransform::Of(*go);
    go->AddComponent<engine::Canvas>()->SetSortingOrder(order);
    return go;
}

TEST_F(WindowTest, InterfaceDrawsTintFillMaskAlphaOrderSpritesAndText) {
    testsupport::TempDir dir;
    PixelImage blue{2, 2, {}};
    // Four pixels of four bytes each fill the 2 by 2 image, all the same opaque blue, so it does
    // not matter which texel a sample hits.
    for (int i = 0; i < 4; ++i) blue.rgba.insert(blue.rgba.end(), {20, 40, 230, 255});
    std::string error;
    ASSERT_TRUE(window->device().SavePng((dir.path() / "blue.png").string(), blue, &error));
    // The image below is given a pointer to this local, so it has to outlive the frames that draw
    // it.
    engine::Sprite sprite("Icon/blue", dir.path() / "blue.png", 2, 2);

    // The popup canvas comes first in the hierarchy but sorts higher.
    GameObject* popup = MakeCanvas("Popup", 10);
    GameObject* hud = MakeCanvas("HUD", 0);
    Box(hud, "Under", {700, 400}, {100, 100}, {0, 1, 0, 1});
    Box(popup, "Over", {750, 400}, {100, 100}, {1, 0, 0, 1});

    Box(hud, "Tint", {20, 20}, {80, 80}, {1, 1, 0, 1});
    auto* fill = Box(hud, "Bar", {120, 20}, {200, 40}, {0, 0, 1, 1});
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    // A quarter of 200 is 50, so the blue runs from x = 120 to 170. The samples at 140 and 200 lie
    // on either side of that edge.
    fill->SetFillAmount(0.25f);
    auto* cool = Box(hud, "Cooldown", {340, 20}, {100, 100}, {0, 1, 1, 1});
    cool->SetType(engine::Image::Type::Filled);
    cool->SetFillMethod(engine::Image::FillMethod::Radial360);
    cool->SetFillAmount(0.5f);  // from the bottom, clockwise: the left half

    // The view covers x from 20 to 120. The cell inside it starts at 20 + 50 = 70 and would reach
    // 220, so only 70 to 120 may show: the sample at 100 is inside, the one at 150 is cut off.
    auto* view = Element(hud, "View", {20, 200}, {100, 100});
    view->gameObject()->AddComponent<engine::Mask>();
    Box(view->gameObject(), "Cell", {50, 0}, {150, 50}, {1, 0, 1, 1});

    auto* faded = Element(hud, "Faded", {500, 20}, {80, 80});
    // The alpha is set on the parent only; the white box below is opaque itself and has to take
    // the fade from its group.
    faded->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    Box(faded->gameObject(), "White", {0, 0}, {80, 80}, {1, 1, 1, 1});

    // A white tint leaves the sprite's own colours unchanged, so the test can expect the exact
    // blue written to the file.
    Box(hud, "Icon", {620, 20}, {60, 60}, {1, 1, 1, 1})->SetSprite(&sprite);

    auto text = [&](const char* name, glm::vec2 at, const char* s) {
        auto* t = Element(hud, name, at, {300, 60})->gameObject()->AddComponent<engine::Text>();
        t->SetText(s);
        t->SetFontSize(40);
        t->SetColor({0, 0, 0, 1});
        return t;
    };
    text("Latin", {20, 540}, "Hello");
    // Needs a font with glyphs beyond Latin; the ink count below is what shows that they were
    // drawn.
    text("Japanese", {400, 540}, "日本語の文字");

    harness.Step(2);
    const PixelImage& f = window->lastFrame();
    glm::vec3 sky(engine::render::kSkyColor);
    auto at = [&](int x, int y) { return PixelAt(f, x, y); };

    EXPECT_TRUE(Near(at(720, 450), {0, 1, 0}));
    EXPECT_TRUE(Near(at(800, 450), {1, 0, 0})) << "the higher canvas draws over";
    EXPECT_TRUE(Near(at(60, 60), {1, 1, 0}));
    EXPECT_TRUE(Near(at(140, 40), {0, 0, 1}));
    EXPECT_TRUE(Near(at(200, 40), sky)) << "beyond a quarter fill";
    // The box spans x from 340 to 440 with its centre at 390, so 360 is in the filled half and 420
    // in the empty one.
    EXPECT_TRUE(Near(at(360, 70), {0, 1, 1}));
    EXPECT_TRUE(Near(at(420, 70), sky)) << "the right half is not filled yet";
    EXPECT_TRUE(Near(at(100, 225), {1, 0, 1}));
    EXPECT_TRUE(Near(at(150, 225), sky)) << "clipped by the mask";
    // White at half alpha gives the average of white and sky. The tolerance is one step of 255
    // wider than the default.
    EXPECT_TRUE(Near(at(540, 60), (sky + glm::vec3(1.0f)) * 0.5f, 4.0f / 255.0f));
    EXPECT_TRUE(Near(at(650, 50), glm::vec3(20, 40, 230) / 255.0f));

    // Counts the pixels that are nearly black. For a grey the limit of 0.3 on the vector length
    // means about 0.17 a channel, so pale, smoothed glyph edges are not counted.
    auto darkIn = [&](int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (glm::length(at(x, y)) < 0.3f) ++n;
        return n;
    };
    // The 300 by 60 area holds 18000 pixels, so 150 is a low bar that asks for visible ink and not
    // for exact glyph shapes.
    EXPECT_GT(darkIn(20, 540, 300, 60), 150) << "latin text drawn";
    EXPECT_GT(darkIn(400, 540, 300, 60), 150) << "Japanese text drawn";
    // This strip ends at y = 530, below the labels that start at 540. A count of zero also shows
    // that the sky itself does not pass for dark.
    EXPECT_EQ(darkIn(20, 480, 300, 50), 0) << "nothing drawn below the labels";
}

// The program itself: a window is asked for, a few frames run, the last
// one lands in the file. The start-up scene shows its logo and menu over
// the sky; its corners are sky.
TEST(GameProgramWindowTest, ScreenshotFlagWritesTheLastFrame) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "no display: ctest runs this on a virtual one";
    testsupport::TempDir dir;
    std::filesystem::path shot = dir.path() / "shot.png";
    // The quotes keep paths with spaces in one piece for the shell. Saves and output go to the
    // temporary directory, so a run leaves nothing elsewhere, and the fixed seed keeps runs alike.
    std::string command = std::string(ASHFALLOW_GAME_PROGRAM) + " --screenshot '" + shot.string() +
                          "' --frames 5 --seed 1 --save-dir '" + (dir.path() / "save").string() +
                          "' > '" + (dir.path() / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string error;
    // The picture is read back through a second device, on which no window is opened.
    auto device = engine::render::LoadDeviceModule(&error);
    ASSERT_TRUE(device) << error;
    PixelImage img;
    ASSERT_TRUE(device->LoadImage(shot.string(), img, &error)) << error;
    EXPECT_EQ(img.width, 1136);
    EXPECT_EQ(img.height, 640);
    EXPECT_TRUE(Near(PixelAt(img, 20, 20), glm::vec3(engine::render::kSkyColor)));
    // A finished screenshot must not leave a .part file beside it.
    EXPECT_FALSE(std::filesystem::exists(shot.string() + ".part"));
}

}  // namespace
