/*
 * Starts the embedded services in a temporary directory, connects a relay client with empty
 * credentials and checks that it ends up disconnected.
 */
#include "app/game/embedded_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/log.h"
#include "platform/relay/client.h"
#include "platform/relay/enet_client_transport.h"
#include "tests/support/temp_dir.h"

namespace {

// The game meets its own relay only with a backend ticket: a connection
// without one is refused, not let in as a guest.
TEST(EmbeddedServices, TheEmbeddedRelayRefusesGuests) {
    engine::Log::SetDebugEnabled(false);
    testsupport::TempDir dir;
    std::string error;
    auto services = app::EmbeddedServices::Start(std::nullopt, std::nullopt, dir.path(),
                                                 /*fastFrames=*/false, &error);
    ASSERT_TRUE(services) << error;
    ASSERT_TRUE(services->endpoints().relay);
    relay::ClientSettings settings;
    settings.peerTimeoutMs = 3000;
    std::unique_ptr<relay::Client> guest = relay::MakeEnetClient(settings);
    const relay::Endpoint& at = *services->endpoints().relay;
    // A true result only means that the attempt has begun; the refusal shows later in State().
    ASSERT_TRUE(guest->Connect(at.host, at.port, "", ""));
    // A deadline of five seconds, so a client stuck in Connecting fails the check below instead of
    // hanging the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (guest->State() == relay::ClientState::Connecting &&
           std::chrono::steady_clock::now() < until) {
        // The client handles its traffic here, so without this call the state would not move on.
        guest->Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(guest->State(), relay::ClientState::Disconnected);
    // The guest goes before the relay it was connected to, and the log settings are restored last.
    guest.reset();
    services.reset();
    engine::Log::Reset();
}

}  // namespace
