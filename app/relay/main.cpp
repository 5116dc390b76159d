// ashfallow-relay: the match relay server.

#include "app/relay/relay_options.h"
#include "platform/core/log.h"
#include "platform/relay/enet_server.h"
#include "platform/relay/server_settings.h"

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

std::atomic<bool> g_stop{false};
// A handler may interrupt any instruction; an atomic that used a lock could deadlock against the
// thread it interrupted.
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void OnStopSignal(int) {
    g_stop.store(true);
}

void InstallStopHandlers() {
    // The empty braces also zero sa_flags. Without SA_RESTART, a blocking system call can return
    // early on a signal, which gives the serving loop a chance to see the flag.
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    relayapp::ParseResult parsed = relayapp::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "ashfallow-relay: %s\n%s", parsed.error.c_str(), relayapp::Usage());
        // Exit code 2 marks a bad command line, settings file or key variable; 1 marks a missing
        // key or an address that could not be bound.
        return 2;
    }
    const relayapp::Options& opt = *parsed.options;
    if (opt.help) {
        std::fputs(relayapp::Usage(), stdout);
        return 0;
    }

    relay::ServerConfig config;
    // A served relay admits only players with a backend ticket unless its
    // settings say otherwise.
    config.allowGuests = false;
    bool haveKey = false;
    if (opt.settingsFile) {
        relay::SettingsOutcome s = relay::ApplySettingsFile(*opt.settingsFile, config);
        if (!s.ok) {
            std::fprintf(stderr, "ashfallow-relay: %s\n", s.error.c_str());
            return 2;
        }
        haveKey = s.keyFound;
    }
    // Runs after the settings file and on the same config, so a key from either source is enough.
    relay::SettingsOutcome env = relay::ApplyKeyFromEnvironment(config);
    if (!env.ok) {
        std::fprintf(stderr, "ashfallow-relay: %s\n", env.error.c_str());
        return 2;
    }
    haveKey = haveKey || env.keyFound;
    if (!haveKey) {
        // A built-in or made-up key would let anyone who knows it mint tickets,
        // or let no backend's tickets in; refuse instead.
        std::fprintf(
            stderr,
            "ashfallow-relay: no ticket key: set \"relay_ticket_key\" in the settings file "
            "or %s\n",
            relay::kTicketKeyEnv);
        return 1;
    }

    std::string error;
    auto server = relay::EnetServer::Bind(opt.listen, config, &error);
    if (!server) {
        std::fprintf(stderr, "ashfallow-relay: %s\n", error.c_str());
        return 1;
    }
    // Installed before the line below is printed, so a script that waits for that line can send
    // SIGTERM and reach the handler.
    InstallStopHandlers();
    // Prints the server's own endpoint, since with port 0 the requested one doesn't tell the real
    // port.
    std::printf("listening on %s\n", server->endpoint().ToString().c_str());
    // Output to a pipe is buffered, and the line would otherwise sit there while the server runs.
    std::fflush(stdout);
    server->Run(g_stop);
    engine::Log::Debug("relay: stopped");
    return 0;
}
