// ashfallow: the game. Headless in this build: it boots the engine, loads the
// first scene, runs the requested frames and prints a one-line summary.

#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "app/game/boot_scene.h"
#include "app/game/embedded_services.h"
#include "app/game/game_options.h"
#include "foundation/data/load_game_data.h"
#include "foundation/popups/popup_templates.h"
#include "lobby/lobby_interface.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/service_endpoints.h"
#include "profile/profile_templates.h"

#ifndef ASHFALLOW_DEFAULT_DATA_DIR
#define ASHFALLOW_DEFAULT_DATA_DIR "data"
#endif
#ifndef ASHFALLOW_APP_VERSION
#define ASHFALLOW_APP_VERSION "0.0.0"
#endif

namespace {

constexpr int64_t kDefaultFrames = 180;

int Run(const app::GameOptions& opt) {
    engine::EngineConfig config;
    config.fixedStep = 1.0 / 60.0;  // headless: fixed step, as fast as the CPU allows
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
                                                 &serviceError);
    if (!services) {
        fmt::print(stderr, "ashfallow: {}\n", serviceError);
        return 1;
    }
    const app::ServiceEndpoints& ep = services->endpoints();

    engine::Engine eng(config);
    {
        services::ServiceEndpoints endpoints;
        size_t colon = ep.relay.rfind(':');
        endpoints.relayHost = ep.relay.substr(0, colon);
        endpoints.relayPort = static_cast<uint16_t>(std::stoi(ep.relay.substr(colon + 1)));
        endpoints.backendUrl = ep.backend;
        endpoints.relayEmbedded = ep.relayEmbedded;
        endpoints.backendEmbedded = ep.backendEmbedded;
        services::ServiceEndpoints::Set(endpoints);
    }
    std::string dataError;
    if (!LoadGameData(&dataError)) {
        fmt::print(stderr, "ashfallow: the game data did not load: {}\n", dataError);
        return 1;
    }
    RegisterPopupTemplates();
    RegisterLobbyInterface();
    RegisterProfileTemplates();
    app::RegisterBootScene();
    engine::SceneManager::LoadScene(app::kFirstScene);

    int64_t frames = eng.Run(opt.frames.value_or(kDefaultFrames));
    const engine::Scene* scene = eng.world().activeScene();
    fmt::print(
        "ashfallow: {} frames, {:.2f} s game time, scene {}, {} objects, seed {}, language {}, "
        "relay {}{}, backend {}{}, headless\n",
        frames, engine::Time::timeAsDouble(), scene ? scene->name() : "none",
        eng.world().objectCount(), config.seed, engine::LanguageName(config.device.language),
        ep.relay, ep.relayEmbedded ? " (embedded)" : "", ep.backend,
        ep.backendEmbedded ? " (embedded)" : "");
    return 0;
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
