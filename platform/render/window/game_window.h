#pragma once
// A windowed run: the window, the frame drawn on the engine's render phase,
// input from the window's events on the input phase, and sound through the
// device's mixer.
//
// Each frame: the world through the main camera (the sky alone without
// one), the world-space canvases, then the overlay canvases; then the frame
// is shown. Without vsync the frame waits so it comes at most at the frame
// cap. The screen the interface lays out on follows the window's drawable
// size, so resizing rescales the canvases from the 1136 x 640 reference.
//
// Open it right after the engine starts, before anything uses the
// interface: its input hook must run before the interface reads the input,
// and its drawing after the interface's late layout. Closing the window, or
// a quit from the desktop, asks the engine to stop after the frame.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/window/device.h"
#include "platform/render/window/font_book.h"
#include "platform/render/window/gl_api.h"
#include "platform/render/window/ui_renderer.h"
#include "platform/render/window/window_input.h"
#include "platform/render/window/world_draw_list.h"
#include "platform/render/window/world_renderer.h"

namespace engine::render {

struct GameWindowOptions {
    WindowSettings window;
    // Frames per second at most when the swap does not wait for the
    // display; 0 for no cap (tests and benchmarks).
    int frameCap = 60;
    bool sound = true;
    // Keeps a copy of every frame drawn, for a screenshot at the end.
    bool keepFrames = false;
};

class GameWindow {
public:
    // Needs the engine of the run to be current. Null with a reason when the
    // window or its OpenGL context cannot be made.
    static std::unique_ptr<GameWindow> Open(std::unique_ptr<Device> device,
                                            const GameWindowOptions& options, std::string* error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Draws the current state and shows it, as the render phase does.
    void DrawFrame();
    // The last frame drawn (with keepFrames), rows from the top.
    const PixelImage& lastFrame() const { return lastFrame_; }
    // As a PNG; the file is replaced whole or not at all.
    bool SaveLastFrame(const std::filesystem::path& file, std::string* error);
    // The frame on the screen now, read back (rows from the top).
    PixelImage ReadFrame();

    Device& device() { return *device_; }
    int64_t framesDrawn() const { return framesDrawn_; }

private:
    GameWindow(std::unique_ptr<Device> device, const GameWindowOptions& options);
    bool Init(std::string* error);
    void PollInput();
    void UpdateScreenSize();

    std::unique_ptr<Device> device_;
    GameWindowOptions options_;
    GlApi gl_;
    FontBook fonts_;
    WorldRenderer world_;
    UiRenderer ui_;
    WorldDrawList list_;
    WindowInput input_;
    ScreenMapping screen_;
    PixelImage lastFrame_;
    int inputHook_ = 0;
    int renderHook_ = 0;
    bool soundOpen_ = false;
    int64_t framesDrawn_ = 0;
    std::chrono::steady_clock::time_point lastShown_{};
};

}  // namespace engine::render
