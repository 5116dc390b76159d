/*
 * Turns an engine harness into a running game client over the shipped data. The constructor does
 * its work inside the engine's scope and in a fixed order: the caller's hook, the game data, the
 * service endpoints, the managers, the profile, then the network manager. Given a relay network,
 * it also replaces the transport and the clock of the relay link. Afterwards stepping is passed
 * straight to the harness.
 */
#include "tests/support/game_client.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "match/network_manager.h"
#include "platform/relay/in_process_network.h"
#include "profile/user_manager.h"
#include "scenes/game_start.h"

#ifndef ASHFALLOW_SHIPPED_DATA_DIR
#error "the game client reads the shipped data"
#endif

namespace testsupport {
namespace {

HarnessOptions HarnessFor(const GameClientOptions& options) {
    HarnessOptions h;
    h.seed = options.seed;
    h.step = options.step;
    h.dataDir = ASHFALLOW_SHIPPED_DATA_DIR;
    return h;
}

// Milliseconds of frame time: frames stepped x step.
std::function<uint64_t()> FrameClockMs(engine::Engine& e, double step) {
    // Worked out from the whole frame count, so rounding does not build up: at 1/60 s, frame 1
    // gives 17 ms and frame 3 gives 50. It holds the engine by reference and must not be called
    // after the engine is gone.
    return [&e, step] {
        return static_cast<uint64_t>(
            std::llround(static_cast<double>(e.timeState().frameCount) * step * 1000.0));
    };
}

}  // namespace

GameClient::GameClient(GameClientOptions options, relay::InProcessNetwork* network,
                       services::ServiceEndpoints endpoints)
    : harness_(HarnessFor(options)) {
    Do([&] {
        if (options.onEngineStarted) options.onEngineStarted();
        std::string error;
        if (!LoadGame(&error)) {
            ADD_FAILURE() << "the shipped data did not load: " << error;
            std::abort();
        }
        services::ServiceEndpoints::Set(std::move(endpoints));
        StartManagers();
        // A first run: no profile file yet, so a new player.
        if (!UserManager::Load()) UserManager::Clear();
        // Set after Load or Clear, so the name lands on the profile that was settled on.
        if (!options.nickname.empty()) UserManager::SetNickname(options.nickname);
        NetworkManager::Initialize();
        if (network) {
            // The factory keeps the bare pointer and ignores the settings passed to it, so the
            // network must outlive the client's use of it.
            NetworkManager::SetTransportFactory(
                [network](const relay::ClientSettings&) { return network->NewTransport(); });
            NetworkManager::SetClock(options.relayClock ? options.relayClock
                                                        : FrameClockMs(engine(), options.step));
        }
    });
}

GameClient::~GameClient() = default;

void GameClient::Step(int frames) {
    harness_.Step(frames);
}

bool GameClient::StepUntil(const std::function<bool()>& cond, int maxFrames) {
    return harness_.StepUntil(cond, maxFrames);
}

}  // namespace testsupport
