/*
 * Starts an embedded backend on a temporary database and puts a loopback HTTP proxy in front of
 * it. Each request that reaches the proxy is counted under "METHOD /path", then either answered
 * from the fault table or sent on to the server, whose status and body are copied back. The
 * counts, faults and one-shot hooks are shared between the test's thread and the proxy's threads,
 * so one mutex guards all three maps.
 */
#include "tests/support/test_backend.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

#include "online/leaderboard_names.h"
#include "platform/backend/clock.h"
#include "platform/backend/embedded_server.h"
#include "platform/backend/news_publisher.h"
#include "platform/backend/server_settings.h"

namespace testsupport {

namespace {

ticket::Key FixedKey() {
    ticket::Key k;
    k.fill(0x5a);
    return k;
}

}  // namespace

TestBackend::TestBackend(std::optional<ticket::Key> key)
    : dbPath_(dir_.path() / "backend.sqlite"), key_(key.value_or(FixedKey())) {
    backend::ServerSettings settings;
    settings.relay_ticket_key = key_;
    settings.password_hash = backend::PasswordHashCost::Minimum();
    settings.rate_per_address = {0, 0};
    settings.rate_per_token = {0, 0};
    settings.durability = backend::Durability::Normal;
    settings.worker_threads = 4;
    settings.leaderboards = GameLeaderboards();
    server_ = std::make_unique<backend::EmbeddedServer>(dbPath_, settings);

    proxy_ = std::make_unique<httplib::Server>();
    const int serverPort = server_->port();
    auto forward = [this, serverPort](const httplib::Request& req, httplib::Response& res) {
        const std::string route = req.method + " " + req.path;
        std::function<void()> before;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++seen_[route];
            auto it = faults_.find(route);
            // A positive count is used up by each refusal and a negative one never changes: with
            // times = 2 the count goes 2, 1, 0 and the third request is forwarded. A refused
            // request returns before the hook lookup, so a waiting hook stays for the next one let
            // through.
            if (it != faults_.end() && it->second.times != 0) {
                if (it->second.times > 0) --it->second.times;
                res.status = it->second.status;
                res.set_content(R"({"code": 1016, "error": "refused by the test"})",
                                "application/json");
                return;
            }
            if (auto hook = before_.find(route); hook != before_.end()) {
                // Taken out of the map under the lock, so of two simultaneous requests only one
                // can run it.
                before = std::move(hook->second);
                before_.erase(hook);
            }
        }
        // Runs with the mutex released, because the hook may itself call Fail or Seen, which lock
        // it again.
        if (before) before();
        httplib::Client upstream("127.0.0.1", serverPort);
        httplib::Headers headers;
        for (const auto& [name, value] : req.headers)
            if (name == "Authorization" || name == "Content-Type") headers.emplace(name, value);
        // The target still has the query string, which the route key leaves out.
        const std::string& target = req.target.empty() ? req.path : req.target;
        const std::string type = req.get_header_value("Content-Type");
        auto send = [&]() -> httplib::Result {
            if (req.method == "POST")
                return upstream.Post(target, headers, req.body,
                                     type.empty() ? "application/json" : type);
            if (req.method == "DELETE") return upstream.Delete(target, headers);
            return upstream.Get(target, headers);
        };
        httplib::Result r = send();
        // No response at all from the server becomes a 502.
        if (!r) {
            res.status = 502;
            return;
        }
        res.status = r->status;
        res.set_content(r->body, r->get_header_value("Content-Type"));
    };
    proxy_->Get(".*", forward);
    proxy_->Post(".*", forward);
    proxy_->Delete(".*", forward);
    // Binding before the thread starts makes the port known here, and the wait below lets a test
    // connect as soon as the constructor returns.
    proxyPort_ = proxy_->bind_to_any_port("127.0.0.1");
    if (proxyPort_ <= 0) throw std::runtime_error("the test backend's proxy found no port");
    proxyThread_ = std::thread([this] { proxy_->listen_after_bind(); });
    while (!proxy_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestBackend::~TestBackend() {
    // Stopping ends the listen call so the join can finish; the handler uses the maps and mutex,
    // which must outlive that thread.
    proxy_->stop();
    if (proxyThread_.joinable()) proxyThread_.join();
}

std::string TestBackend::url() const {
    return "http://127.0.0.1:" + std::to_string(proxyPort_);
}

std::string TestBackend::serverUrl() const {
    return server_->url();
}

void TestBackend::Fail(const std::string& route, int status, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces any earlier fault of the route, along with what was left of its count.
    faults_[route] = {status, times};
}

void TestBackend::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
}

void TestBackend::BeforeForwarding(const std::string& route, std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    before_[route] = std::move(fn);
}

int TestBackend::Seen(const std::string& route) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = seen_.find(route);
    return it == seen_.end() ? 0 : it->second;
}

void TestBackend::PublishNews(const std::string& title, const std::string& body) {
    backend::SystemClock clock;
    backend::PublishNews(dbPath_, title, body, clock);
}

}  // namespace testsupport
