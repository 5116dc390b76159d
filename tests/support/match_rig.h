#pragma once
// Several whole game clients in one match world: an in-process relay
// server, the backend embedded on loopback, and N GameClients stepped
// round-robin, each inside its own scope. With sign-in (the default) every
// client logs into the backend with its new profile's login id and meets
// the relay with the ticket the backend gave it, so its relay user id is
// its backend account, as in the game.
//
//   testsupport::MatchRig rig({.clients = 3});
//   rig[0].Do([] { NetworkManager::JoinRoom(0, 0, ...); });
//   rig.StepUntil([&] { return rig.InEach([] { return NetworkManager::InRoom(); }); });

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/relay/server_config.h"
#include "tests/support/game_client.h"
#include "tests/support/temp_dir.h"

namespace backend {
class Client;
class EmbeddedServer;
}  // namespace backend
namespace relay {
class InProcessNetwork;
}

namespace testsupport {

struct MatchRigOptions {
    size_t clients = 3;
    // Client i's engine is seeded with seed + i; the relay names rooms and
    // guests from it too.
    uint64_t seed = 1;
    double step = 1.0 / 60.0;
    bool signIn = true;
    // Where the relay's 32-bit millisecond clock starts.
    uint32_t serverTimeStartMs = 0;
    relay::ServerLimits limits = DefaultLimits();
    // Given to client i as its GameClientOptions::onEngineStarted; runs only
    // while the rig is being made.
    std::function<void(size_t)> onEngineStarted = {};

    // Room lists pushed at once; a silence limit well past any script's
    // pauses.
    static relay::ServerLimits DefaultLimits();
};

class MatchRig {
public:
    explicit MatchRig(MatchRigOptions options = {});
    ~MatchRig();
    MatchRig(const MatchRig&) = delete;
    MatchRig& operator=(const MatchRig&) = delete;

    size_t size() const { return clients_.size(); }
    GameClient& operator[](size_t i) { return *clients_.at(i); }
    relay::InProcessNetwork& relay() { return *network_; }
    const std::string& backendUrl() const;
    // Client i's relay user id from its sign-in; empty without one.
    const std::string& UserIdOf(size_t i) const { return userIds_.at(i); }

    // One frame of every client, in order. Each round moves the rig's clock
    // on by one step; the relay server and every client's relay link keep
    // time by it (the wall clock plays no part).
    void Step(int rounds = 1);
    // Rounds until cond holds after one; false when maxRounds ran out.
    bool StepUntil(const std::function<bool()>& cond, int maxRounds = 600);
    // Whether pred holds inside every client's scope.
    bool InEach(const std::function<bool()>& pred);
    // The rig's clock: milliseconds of the rounds stepped so far.
    uint64_t NowMs() const;

private:
    void SignIn();
    void StepClients();

    MatchRigOptions options_;
    uint64_t rounds_ = 0;
    TempDir temp_;
    std::unique_ptr<backend::EmbeddedServer> backend_;
    std::unique_ptr<relay::InProcessNetwork> network_;
    std::vector<std::unique_ptr<GameClient>> clients_;
    std::vector<std::unique_ptr<backend::Client>> backendClients_;
    std::vector<std::string> userIds_;
};

}  // namespace testsupport
