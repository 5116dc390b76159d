#pragma once
// A whole game client for tests: its own engine over the shipped data, its
// own save folder, the game loaded as the program loads it, its managers
// started in the start-up order with a new profile (as on a first run), and
// NetworkManager ready to link to a relay, through an in-process relay
// network when one is given. Several clients live side by side in one
// process; everything a client does runs inside its engine's scope.
//
//   testsupport::GameClient a(options, &network);
//   a.Do([] { NetworkManager::Connect(false); });
//   a.StepUntil([] { return NetworkManager::IsConnected(); });

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/services/service_endpoints.h"
#include "tests/support/engine_harness.h"

namespace relay {
class InProcessNetwork;
}

namespace testsupport {

struct GameClientOptions {
    uint64_t seed = 12345;
    double step = 1.0 / 60.0;
    // Written into the new profile; empty keeps the profile's default.
    std::string nickname;
    // Runs in the client's scope once its engine exists, before the game
    // loads: a windowed test opens its window here, as the program does.
    std::function<void()> onEngineStarted = {};
    // With a relay network: the monotonic milliseconds this client's relay
    // link keeps time by (heartbeats, silence limits, server time). Unset:
    // the client's own frame clock, frames stepped x step, never the wall
    // clock.
    std::function<uint64_t()> relayClock = {};
};

class GameClient {
public:
    // Aborts the test when the shipped data does not load.
    GameClient(GameClientOptions options, relay::InProcessNetwork* network = nullptr,
               services::ServiceEndpoints endpoints = {});
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    engine::Engine& engine() { return harness_.engine(); }
    engine::ManualWallClock& wallClock() { return harness_.wallClock(); }
    const std::filesystem::path& saveDir() const { return harness_.saveDir(); }

    // Runs f inside this client's scope and gives back what f returns.
    template <typename F>
    decltype(auto) Do(F&& f) {
        engine::EngineScope scope(engine());
        return std::forward<F>(f)();
    }

    void Step(int frames = 1);
    // Frames until cond (run inside this client's scope) holds after one;
    // false when maxFrames ran out.
    bool StepUntil(const std::function<bool()>& cond, int maxFrames = 600);

private:
    EngineHarness harness_;
};

}  // namespace testsupport
