#pragma once
// The backend server: the database, the API and its HTTP listener, in one
// object. Start() binds and serves on background threads; Stop() (or the
// destructor) finishes the requests under way and closes the listener.

#include "platform/backend/clock.h"
#include "platform/backend/random_source.h"
#include "platform/backend/server_settings.h"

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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
