#pragma once
// A real game backend for tests of the game's online code: the embedded
// server on a temporary database (cheap password hashes, no rate limits),
// reached through a loopback proxy that can refuse chosen requests, so a
// test can make a login, a record read or a write fail while everything
// else is served for real.

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/ticket/relay_ticket.h"
#include "tests/support/temp_dir.h"

namespace backend {
class EmbeddedServer;
}
namespace httplib {
class Server;
}

namespace testsupport {

class TestBackend {
public:
    // `key` signs relay tickets; a fixed one by default.
    explicit TestBackend(std::optional<ticket::Key> key = std::nullopt);
    ~TestBackend();
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    // The address the game uses (the proxy's).
    std::string url() const;
    // The server's own address, past the proxy.
    std::string serverUrl() const;
    const ticket::Key& key() const { return key_; }
    const std::filesystem::path& dbPath() const { return dbPath_; }

    // Requests "METHOD /path" (the path without its query) equal to `route`
    // are answered with `status` and a backend error body without reaching
    // the server, `times` times (-1: until cleared).
    void Fail(const std::string& route, int status = 500, int times = -1);
    void ClearFaults();
    // Runs fn once, on the proxy's thread, before the next request of the
    // route is forwarded (another device's write landing just then, say).
    void BeforeForwarding(const std::string& route, std::function<void()> fn);
    // How many requests of the route reached the proxy (failed ones too).
    int Seen(const std::string& route) const;

    // Publishes a news item straight into the database.
    void PublishNews(const std::string& title, const std::string& body);

private:
    TempDir dir_;
    std::filesystem::path dbPath_;
    ticket::Key key_;
    std::unique_ptr<backend::EmbeddedServer> server_;
    std::unique_ptr<httplib::Server> proxy_;
    std::thread proxyThread_;
    int proxyPort_ = 0;

    struct Fault {
        int status;
        int times;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, int> seen_;
    std::map<std::string, std::function<void()>> before_;
};

}  // namespace testsupport
