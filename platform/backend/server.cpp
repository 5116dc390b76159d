#include "platform/backend/server.h"

#include "platform/backend/backend_service.h"
#include "platform/backend/database.h"
#include "platform/backend/error_codes.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace backend {
namespace {

const char kJson[] = "application/json; charset=utf-8";

std::string Dump(const nlohmann::json& body) {
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Errors the HTTP library answers by itself (oversized or malformed requests)
// get the same JSON shape as the API's own.
int CodeForStatus(int status) {
    switch (status) {
        case 404:
            return code::kNotFound;
        case 405:
            return code::kMethodNotAllowed;
        case 413:
            return code::kBodyTooLarge;
        case 429:
            return code::kTooManyRequests;
        default:
            return status >= 500 ? code::kInternal : code::kInvalidRequest;
    }
}

std::string TextForStatus(int status) {
    switch (status) {
        case 404:
            return "no such route";
        case 413:
            return "the body is too large";
        default:
            return status >= 500 ? "internal error" : "bad request";
    }
}

// The HTTP library listens with a backlog of 5: a burst of new connections
// overflows it and the dropped ones wait a full second for the SYN retry.
class HttpListener : public httplib::Server {
public:
    void RaiseBacklog() {
        socket_t sock = svr_sock_;
        if (sock != INVALID_SOCKET) ::listen(sock, SOMAXCONN);
    }
};

}  // namespace

struct Server::Impl {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<RandomSource> random;
    Database db;
    BackendService service;
    HttpListener http;
    std::thread listener;
    std::atomic<bool> listening_ended{false};
    int port = 0;

    explicit Impl(ServerOptions& o)
        : clock(o.clock ? o.clock : std::make_shared<SystemClock>()),
          random(o.random ? o.random : std::make_shared<SystemRandom>()),
          db(o.db_path, o.settings.durability),
          service(db, o.settings, *clock, *random) {
        size_t threads = o.settings.worker_threads;
        http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        http.set_payload_max_length(o.settings.max_body_bytes);
        http.set_keep_alive_max_count(1000);
        http.set_keep_alive_timeout(2);
        http.set_read_timeout(5);
        http.set_write_timeout(5);
        http.set_tcp_nodelay(true);

        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            ApiRequest request;
            request.method = req.method;
            // The raw target: the router decodes segment by segment.
            request.path = req.target.substr(0, req.target.find('?'));
            for (auto& [k, v] : req.params) request.query.try_emplace(k, v);
            request.authorization = req.get_header_value("Authorization");
            request.body = req.body;
            request.remote_address = req.remote_addr;
            ApiResponse response = service.Handle(request);
            res.status = response.status;
            for (auto& [k, v] : response.headers) res.set_header(k, v);
            res.set_content(Dump(response.body), kJson);
        };
        http.Get(".*", handle);
        http.Post(".*", handle);
        http.Put(".*", handle);
        http.Patch(".*", handle);
        http.Delete(".*", handle);
        http.Options(".*", handle);
        http.set_error_handler(httplib::Server::HandlerWithResponse(
            [](const httplib::Request&, httplib::Response& res) {
                if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
                nlohmann::json body{{"code", CodeForStatus(res.status)},
                                    {"error", TextForStatus(res.status)}};
                res.set_content(Dump(body), kJson);
                return httplib::Server::HandlerResponse::Handled;
            }));
        http.set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
                res.status = 500;
                nlohmann::json body{{"code", code::kInternal}, {"error", "internal error"}};
                res.set_content(Dump(body), kJson);
            });
    }
};

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(options)) {}

Server::~Server() {
    Stop();
}

int Server::Start(const std::string& host, int port) {
    if (impl_->listener.joinable()) throw std::logic_error("the server is already running");
    bool bound = port == 0 ? (impl_->port = impl_->http.bind_to_any_port(host)) > 0
                           : impl_->http.bind_to_port(host, port);
    if (!bound) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    if (port != 0) impl_->port = port;
    impl_->http.RaiseBacklog();
    impl_->listening_ended = false;
    impl_->listener = std::thread([this] {
        impl_->http.listen_after_bind();
        impl_->listening_ended = true;
    });
    // stop() only works once the loop runs; wait for it so Stop() never races.
    while (!impl_->http.is_running() && !impl_->listening_ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return impl_->port;
}

void Server::Stop() {
    if (!impl_ || !impl_->listener.joinable()) return;
    impl_->http.stop();
    impl_->listener.join();
}

int Server::port() const {
    return impl_->port;
}

}  // namespace backend
