/*
 * Ties a device window to the engine's frame: an input hook feeds window events to the input
 * state, and a render hook draws the world and the interface and swaps. Open builds the object and
 * Init brings up the window, the GL functions, the renderers, sound and the hooks, each step
 * relying on those before it. screen_ is the shared state: resizing writes it, while input
 * mapping, drawing and reading back use it. The destructor undoes the hooks and the audio backend
 * before the device goes away.
 */
#include "platform/render/window/game_window.h"

#include <thread>

#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/window/mixer_audio_backend.h"
#include "platform/ui/camera.h"
#include "platform/ui/ui_system.h"

namespace engine::render {

// Members are built in the order the class declares them, so device_ must stay ahead of fonts_,
// and fonts_ ahead of ui_, which is given references to both. The language is read once here, so
// the fallback fonts stay fixed for the life of the window.
GameWindow::GameWindow(std::unique_ptr<Device> device, const GameWindowOptions& options)
    : device_(std::move(device)),
      options_(options),
      fonts_(*device_, SystemFallbackFonts(Engine::Current().device().language)),
      ui_(*device_, fonts_) {}

std::unique_ptr<GameWindow> GameWindow::Open(std::unique_ptr<Device> device,
                                             const GameWindowOptions& options, std::string* error) {
    if (!device) {
        if (error) *error = "no window device";
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. The hooks capture this pointer, so
    // the object lives on the heap and does not move.
    std::unique_ptr<GameWindow> w(new GameWindow(std::move(device), options));
    // On failure the half-built window is destroyed here, so the destructor has to cope with
    // whichever steps were done.
    if (!w->Init(error)) return nullptr;
    return w;
}

bool GameWindow::Init(std::string* error) {
    if (!device_->OpenWindow(options_.window, error)) return false;
    // The functions are looked up after the window is open, and both renderers need them for their
    // own setup.
    if (!gl_.Load(*device_, error)) return false;
    if (!world_.Init(gl_, error) || !ui_.Init(gl_, error)) return false;
    // Fills in the screen size before the first frame, without waiting for a resize event.
    UpdateScreenSize();
    if (options_.sound) {
        std::string why;
        // A missing sound device is logged and the window still opens. soundOpen_ then stays
        // false, so the destructor leaves the audio backend alone.
        if (device_->OpenAudio(&why)) {
            Audio::SetBackend(std::make_unique<MixerAudioBackend>(*device_));
            soundOpen_ = true;
        } else {
            Log::Errorf("no sound: {}", why);
        }
    }
    // Input first, ahead of the interface's own input pass; drawing after
    // the interface's late layout.
    Engine& engine = Engine::Current();
    inputHook_ = engine.AddHook(FramePhase::Input, [this] { PollInput(); });
    // Called between the two AddHook calls so that the interface's hooks fall between this
    // window's input and render hooks.
    ui_detail::EnsureFrameHooks();
    renderHook_ = engine.AddHook(FramePhase::Render, [this] { DrawFrame(); });
    return true;
}

GameWindow::~GameWindow() {
    // The engine may already be gone, in which case there is nothing to unhook. An id of 0 means
    // Init never got as far as adding that hook.
    if (Engine* e = Engine::CurrentOrNull()) {
        if (inputHook_) e->RemoveHook(inputHook_);
        if (renderHook_) e->RemoveHook(renderHook_);
    }
    // Sounds still stopping go nowhere once the mixer is gone.
    if (soundOpen_) Audio::SetBackend(nullptr);
    // GL objects are released while device_, and the context with it, still exists; the members
    // are destroyed only after this body.
    ui_.Release();
    world_.Release();
}

// The window size and the drawable size are kept apart because they can differ on a high-density
// display. The engine is told at least 1 x 1, while screen_ keeps the raw values, so its users
// clamp for themselves.
void GameWindow::UpdateScreenSize() {
    device_->WindowSize(&screen_.windowWidth, &screen_.windowHeight);
    device_->DrawableSize(&screen_.drawableWidth, &screen_.drawableHeight);
    DeviceFacts& facts = Engine::Current().mutableDevice();
    facts.screenWidth = std::max(screen_.drawableWidth, 1);
    facts.screenHeight = std::max(screen_.drawableHeight, 1);
}

// Empties the whole event queue each frame. Quit and resize are dealt with here and the rest goes
// to input_. A resize updates screen_ at once, so later events in the same queue are mapped with
// the new size.
void GameWindow::PollInput() {
    DeviceEvent e;
    while (device_->PollEvent(e)) {
        if (e.type == DeviceEvent::Type::Quit) {
            engine::Device::Quit();
            continue;
        }
        if (e.type == DeviceEvent::Type::Resized) {
            UpdateScreenSize();
            continue;
        }
        input_.Handle(e, screen_);
    }
    // Runs once per frame, even when no event came.
    input_.FinishFrame();
}

void GameWindow::DrawFrame() {
    int w = std::max(screen_.drawableWidth, 1), h = std::max(screen_.drawableHeight, 1);
    gl_.Viewport(0, 0, w, h);
    // A clear obeys the scissor box and the depth mask, so state left over from the previous
    // frame's drawing would otherwise leave part of the picture or the depth buffer uncleared.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.ClearColor(kSkyColor.x, kSkyColor.y, kSkyColor.z, 1.0f);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (Camera* camera = Camera::main()) {
        glm::mat4 vp = ViewProjection(*camera);
        CollectWorld(*camera, list_);
        world_.Draw(list_, vp);
        ui_.DrawWorldCanvases(vp);
    }
    ui_.DrawOverlay(w, h);
    ui_.EndFrame();
    // Read before the swap, since the back buffer's contents are undefined afterwards.
    if (options_.keepFrames) lastFrame_ = ReadFrame();
    device_->SwapWindow();
    ++framesDrawn_;

    // At a cap of 60 the period is about 16.7 ms: a frame finished 10 ms after the last one sleeps
    // about 6.7 ms.
    if (!device_->vsync() && options_.frameCap > 0) {
        auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / options_.frameCap));
        auto next = lastShown_ + period;
        auto now = std::chrono::steady_clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        // A late frame restarts the schedule from now, so a long stall is not followed by a burst
        // of uncapped frames catching up. A frame on time advances by exactly one period, so small
        // oversleeps do not add up.
        lastShown_ = std::max(next, now);
    }
}

PixelImage GameWindow::ReadFrame() {
    PixelImage img;
    img.width = std::max(screen_.drawableWidth, 1);
    img.height = std::max(screen_.drawableHeight, 1);
    std::vector<uint8_t> up(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    // Rows are packed without padding, as the row size computed below expects.
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    img.rgba.resize(up.size());
    size_t row = static_cast<size_t>(img.width) * 4;
    // With a height of 3, output row 0 comes from row 2 of the buffer and row 2 from row 0.
    for (int y = 0; y < img.height; ++y)  // OpenGL's rows go up from the bottom
        std::copy_n(up.data() + static_cast<size_t>(img.height - 1 - y) * row, row,
                    img.rgba.data() + static_cast<size_t>(y) * row);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the screen is opaque
    return img;
}

bool GameWindow::SaveLastFrame(const std::filesystem::path& file, std::string* error) {
    // Also the case when keepFrames is off, since lastFrame_ is then never filled.
    if (lastFrame_.rgba.empty()) {
        if (error) *error = "no frame was drawn";
        return false;
    }
    // Written beside the target and renamed over it, so a reader never
    // sees half a picture.
    std::filesystem::path part = file;
    // The same folder keeps both names on one file system, which a rename needs. For shot.png the
    // temporary file is shot.png.part.
    part += ".part";
    if (!device_->SavePng(part.string(), lastFrame_, error)) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (ec) {
        if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
        // The message has been built by now, so ec can be reused; a failure to remove the leftover
        // is ignored.
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace engine::render
