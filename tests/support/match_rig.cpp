/*
 * Runs several game clients against one relay and one backend, all in this process. The
 * constructor starts the backend, then the relay sharing its ticket key, then the clients, and
 * signs them in if asked. Step counts a round and gives each client a frame; NowMs turns that
 * count into the time used by the relay and the clients' links. Backend answers come in real time,
 * so SignIn steps the clients without counting rounds.
 */
#include "tests/support/match_rig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "match/network_manager.h"
#include "online/backend_manager.h"
#include "online/leaderboard_names.h"
#include "platform/backend/client.h"
#include "platform/backend/embedded_server.h"
#include "platform/relay/in_process_network.h"
#include "platform/ticket/relay_ticket.h"

namespace testsupport {

relay::ServerLimits MatchRigOptions::DefaultLimits() {
    relay::ServerLimits limits;
    limits.lobbyUpdateIntervalMs = 0;
    // Silence is measured on the rig's clock, so at the default step this limit is 3600 rounds,
    // however long they really take.
    limits.peerTimeoutMs = 60000;
    return limits;
}

MatchRig::MatchRig(MatchRigOptions options) : options_(std::move(options)) {
    // One key for the run: the backend signs the relay's tickets.
    const ticket::Key key = ticket::RandomKey();
    backend::ServerSettings settings;
    settings.relay_ticket_key = key;
    settings.worker_threads = 4;
    settings.leaderboards = GameLeaderboards();
    // The database lies in the rig's own temporary folder, so no accounts carry over from another
    // rig.
    backend_ = std::make_unique<backend::EmbeddedServer>(temp_ / "backend.sqlite", settings);
    relay::ServerConfig config;
    config.ticketKey = key;
    config.limits = options_.limits;
    config.seed = options_.seed;
    config.serverTimeStartMs = options_.serverTimeStartMs;
    // Ticket expiry stays on the system's date: the backend signs with it.
    relay::ServerClock clock{[this] { return NowMs(); }, relay::ServerClock::System().unixSeconds};
    network_ = std::make_unique<relay::InProcessNetwork>(config, std::move(clock));
    services::ServiceEndpoints endpoints;
    // GameClient's transport factory ignores its settings and asks the in-process network for a
    // transport, so this address does not choose the connection.
    endpoints.relay = relay::Endpoint{"in-process", 1};
    endpoints.backendUrl = backend_->url();
    endpoints.relayEmbedded = endpoints.backendEmbedded = true;
    for (size_t i = 0; i < options_.clients; ++i) {
        GameClientOptions c;
        // Neighbouring seeds give each client its own random sequence: with seed 1, three clients
        // get 1, 2 and 3.
        c.seed = options_.seed + i;
        c.step = options_.step;
        c.nickname = "player" + std::to_string(i + 1);
        c.relayClock = [this] { return NowMs(); };
        if (options_.onEngineStarted)
            c.onEngineStarted = [this, i] { options_.onEngineStarted(i); };
        clients_.push_back(std::make_unique<GameClient>(c, network_.get(), endpoints));
    }
    // Sized even without sign-in, so UserIdOf gives an empty string for a valid index instead of
    // throwing.
    userIds_.resize(clients_.size());
    if (options_.signIn) SignIn();
}

MatchRig::~MatchRig() {
    // The backend clients' answers go to their engines' queues: they go first;
    // the clients leave the relay before the relay goes.
    backendClients_.clear();
    clients_.clear();
    network_.reset();
    backend_.reset();
}

const std::string& MatchRig::backendUrl() const {
    return backend_->url();
}

// Logs each client in with its own profile's id, asks for a relay ticket once the login succeeds,
// and waits for all the answers before handing the credentials to each client's NetworkManager.
void MatchRig::SignIn() {
    // One empty slot per client, sized up front because the callbacks hold pointers to the slots.
    std::vector<std::optional<RelayCredentials>> credentials(clients_.size());
    for (size_t i = 0; i < clients_.size(); ++i) {
        GameClient& client = *clients_[i];
        backend::Client::Options o;
        o.base_url = backend_->url();
        o.title_id = "ashfallow";
        backendClients_.push_back(
            std::make_unique<backend::Client>(o, client.engine().mainThreadQueue()));
        backend::Client* b = backendClients_.back().get();
        std::optional<RelayCredentials>* slot = &credentials[i];
        client.Do([&] {
            b->LoginWithCustomId(
                BackendManager::GetUniqueID(), true, [b, slot](const backend::LoginResult& r) {
                    // A failed login or ticket request leaves the slot empty, so the wait below
                    // runs to its deadline and the client is then reported.
                    if (!r.status.ok()) return;
                    b->RequestRelayTicket([slot](const backend::RelayTicketResult& t) {
                        if (t.status.ok()) *slot = RelayCredentials{t.user_id, t.ticket};
                    });
                });
        });
    }
    // The backend answers on its own threads: give it real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto all = [&] {
        for (auto& c : credentials)
            if (!c) return false;
        return true;
    };
    // Frames run meanwhile but the rig's clock stays put, so how long the
    // backend takes leaves no trace in the match.
    while (!all() && std::chrono::steady_clock::now() < deadline) {
        StepClients();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (size_t i = 0; i < clients_.size(); ++i) {
        if (!credentials[i]) {
            // Marks the test as failed but goes on, so the other clients still get their
            // credentials.
            ADD_FAILURE() << "client " << i << " got no relay ticket from the backend";
            continue;
        }
        userIds_[i] = credentials[i]->userId;
        // The provider outlives this function, so it carries its own copy of the credentials.
        clients_[i]->Do([who = *credentials[i]] {
            NetworkManager::SetCredentialsProvider([who] { return who; });
        });
    }
}

void MatchRig::Step(int rounds) {
    for (int r = 0; r < rounds; ++r) {
        // Counted before the frames run, so all clients in a round see the same, already advanced
        // time.
        ++rounds_;
        StepClients();
    }
}

void MatchRig::StepClients() {
    for (auto& c : clients_) c->Step();
}

uint64_t MatchRig::NowMs() const {
    // Rounded from the total, not added up per round: three rounds at 1/60 s give 50 ms, not 3 x
    // 17 = 51.
    return static_cast<uint64_t>(
        std::llround(static_cast<double>(rounds_) * options_.step * 1000.0));
}

bool MatchRig::StepUntil(const std::function<bool()>& cond, int maxRounds) {
    for (int r = 0; r < maxRounds; ++r) {
        Step();
        // cond runs outside any client's scope, unlike in GameClient::StepUntil, so it must enter
        // one through Do or InEach to read a client's state. It is not tested before the first
        // round.
        if (cond()) return true;
    }
    return false;
}

bool MatchRig::InEach(const std::function<bool()>& pred) {
    // Stops at the first client that fails, so pred may not run in the later ones; with no clients
    // the result is true.
    for (auto& c : clients_)
        if (!c->Do(pred)) return false;
    return true;
}

}  // namespace testsupport
