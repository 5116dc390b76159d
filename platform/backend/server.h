#pragma once
// The backend server: the database, the API and its HTTP listener, in one
// object. Start() binds and serves on background threads; Stop() (or the
// destructor) finishes the requests under way and closes the listener.
//
// Connections are served by the event-driven transport (http_transport.h).
// Each request runs where its route says (router.h's Lane): on the I/O
// threads, on `worker_threads` database workers, or on
// `password_hash_threads` hashing workers whose queue is bounded (a full
// queue answers 429 with Retry-After).

#include "platform/backend/clock.h"
#include "platform/backend/random_source.h"
#include "platform/backend/server_settings.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace backend {

struct ServerOptions {
    std::filesystem::path db_path;
    ServerSettings settings;  // must carry a relay ticket key
    // Injected for tests; the system clock and secure randomness when null.
    std::shared_ptr<Clock> clock;
    std::shared_ptr<RandomSource> random;
};

class Server {
public:
    // Opens the database. Throws DatabaseError or std::invalid_argument.
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds `host:port` (port 0: any free port) and starts serving. Returns the
    // bound port. Throws std::runtime_error when the address cannot be bound.
    int Start(const std::string& host, int port);
    void Stop();

    int port() const;

    struct Counters {
        size_t open_connections = 0;
        uint64_t refused_connections = 0;  // over a connection cap
        uint64_t password_checks = 0;      // passwords verified against a hash
    };
    Counters counters() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
