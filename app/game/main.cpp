// ashfallow: the game. It boots the engine, loads the first scene, runs the
// requested frames (in a window when there is a display or one is asked
// for, else headless) and prints a one-line summary.

#include <csignal>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "app/game/autoplay.h"
#include "app/game/embedded_services.h"
#include "app/game/frame_pacer.h"
#include "app/game/game_options.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/window/device.h"
#include "platform/render/window/game_window.h"
#include "platform/services/service_endpoints.h"
#include "scenes/game_start.h"
#include "scenes/scenes.h"

#ifndef ASHFALLOW_DEFAULT_DATA_DIR
#define ASHFALLOW_DEFAULT_DATA_DIR "data"
#endif
#ifndef ASHFALLOW_APP_VERSION
#define ASHFALLOW_APP_VERSION "0.0.0"
#endif

namespace {

constexpr int64_t kDefaultFrames = 180;

int Run(const app::GameOptions& opt) {
    // The window's libraries are opened only for a windowed run.
    bool windowed = app::WantsWindow(opt, app::DisplayPresent());
    const bool windowAsked = opt.window || opt.screenshot;
    std::unique_ptr<engine::render::Device> device;
    if (windowed) {
        std::string why;
        device = engine::render::LoadDeviceModule(&why);
        if (!device) {
            if (windowAsked) {
                fmt::print(stderr, "ashfallow: cannot play in a window: {}\n", why);
                return 1;
            }
            fmt::print(stderr, "ashfallow: no window ({}); running headless\n", why);
            windowed = false;
        }
    }

    engine::EngineConfig config;
    // Headless: a fixed step, as fast as the CPU allows, unless paced; a
    // window: the real clock.
    config.fixedStep = windowed || opt.paced ? 0.0 : 1.0 / 60.0;
    config.seed = opt.seed ? *opt.seed : std::random_device{}();
    config.dataDir = opt.dataDir ? *opt.dataDir : std::filesystem::path(ASHFALLOW_DEFAULT_DATA_DIR);
    config.device.language =
        opt.lang ? engine::ParseLanguage(*opt.lang) : engine::LanguageFromEnvironment();
    config.device.appVersion = ASHFALLOW_APP_VERSION;
    config.device.dataFolder =
        engine::DefaultDataFolder(opt.saveDir.value_or(std::filesystem::path()));

    std::error_code ec;
    std::filesystem::create_directories(config.device.dataFolder, ec);
    if (ec) {
        fmt::print(stderr, "ashfallow: cannot create the save folder {}: {}\n",
                   config.device.dataFolder.string(), ec.message());
        return 1;
    }
    // Writes cut off by a crash or power loss leave their temporary files.
    engine::files::RemoveLeftoverTemporaries(config.device.dataFolder);
    if (!std::filesystem::is_directory(config.dataDir)) {
        fmt::print(stderr, "ashfallow: data folder {} not found\n", config.dataDir.string());
        return 1;
    }

    std::string serviceError;
    auto services = app::EmbeddedServices::Start(opt.relay, opt.backend, config.device.dataFolder,
                                                 config.fixedStep > 0.0, &serviceError);
    if (!services) {
        fmt::print(stderr, "ashfallow: {}\n", serviceError);
        return 1;
    }
    const services::ServiceEndpoints& ep = services->endpoints();

    engine::Engine eng(config);
    // Before anything uses the interface (see GameWindow).
    std::unique_ptr<engine::render::GameWindow> window;
    if (windowed) {
        engine::render::GameWindowOptions windowOptions;
        windowOptions.keepFrames = opt.screenshot.has_value();
        std::string why;
        window = engine::render::GameWindow::Open(std::move(device), windowOptions, &why);
        if (!window) {
            if (windowAsked) {
                fmt::print(stderr, "ashfallow: cannot open a window: {}\n", why);
                return 1;
            }
            fmt::print(stderr, "ashfallow: no window ({}); running headless\n", why);
            windowed = false;
        }
    }
    services::ServiceEndpoints::Set(ep);
    std::string dataError;
    if (!LoadGame(&dataError)) {
        fmt::print(stderr, "ashfallow: the game data did not load: {}\n", dataError);
        return 1;
    }
    RegisterScenes();
    engine::SceneManager::LoadScene(kFirstScene);
    app::Autoplay autoplay(config.seed);
    if (opt.autoplay) autoplay.Install();
    // A window paces itself.
    app::FramePacer pacer;
    if (opt.paced && !windowed) pacer.Install();

    // A window plays until it is closed, unless a frame count or a
    // screenshot ends the run.
    // So does an autoplay, which ends the run itself.
    int64_t limit = opt.frames.value_or((windowed && !opt.screenshot) || opt.autoplay
                                            ? std::numeric_limits<int64_t>::max()
                                            : kDefaultFrames);
    int64_t frames = eng.Run(limit);
    if (opt.screenshot) {
        std::string why;
        if (!window->SaveLastFrame(*opt.screenshot, &why)) {
            fmt::print(stderr, "ashfallow: the screenshot was not written: {}\n", why);
            return 1;
        }
        fmt::print("ashfallow: screenshot written to {}\n", opt.screenshot->string());
    }
    const engine::Scene* scene = eng.world().activeScene();
    fmt::print(
        "ashfallow: {} frames, {:.2f} s game time, scene {}, {} objects, seed {}, language {}, "
        "relay {}{}, backend {}{}, {}\n",
        frames, engine::Time::timeAsDouble(), scene ? scene->name() : "none",
        eng.world().objectCount(), config.seed, engine::LanguageName(config.device.language),
        ep.relay ? ep.relay->ToString() : "none", ep.relayEmbedded ? " (embedded)" : "",
        ep.backendUrl, ep.backendEmbedded ? " (embedded)" : "", windowed ? "windowed" : "headless");
    if (!opt.autoplay) return 0;
    if (autoplay.finished()) {
        autoplay.PrintSummary();
        return 0;
    }
    if (autoplay.failed()) return 1;
    // Cut short by --frames, or the game quit by itself.
    fmt::print("autoplay: stopped at {}\n", autoplay.stageName());
    return opt.frames ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A backend connection closed under a write must fail that request, not
    // end the game.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParsedOptions parsed = app::ParseGameOptions(args);
    switch (parsed.outcome) {
        case app::ParsedOptions::Outcome::Help:
            std::fputs(app::GameUsage().c_str(), stdout);
            return 0;
        case app::ParsedOptions::Outcome::Error:
            fmt::print(stderr, "ashfallow: {}\n{}", parsed.error, app::GameUsage());
            return 2;
        case app::ParsedOptions::Outcome::Run:
            break;
    }
    try {
        return Run(parsed.options);
    } catch (const std::exception& e) {
        fmt::print(stderr, "ashfallow: {}\n", e.what());
        return 1;
    }
}
