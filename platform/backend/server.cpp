/*
 * Joins the HTTP transport, the API service and two worker pools into one running server. The
 * transport hands each request to Impl::OnRequest, which converts it with ToApi, asks the service
 * for its lane and runs it at once or posts it to a pool. The service's response goes back as an
 * HttpAnswer through the respond callback; when a pool takes no more jobs, Busy supplies the
 * answer instead. Start opens the listener, and the destructor calls Stop before the members are
 * torn down.
 */
#include "platform/backend/server.h"

#include "platform/backend/backend_service.h"
#include "platform/backend/database.h"
#include "platform/backend/error_codes.h"
#include "platform/backend/http_transport.h"
#include "platform/backend/url_text.h"
#include "platform/backend/work_pool.h"

#include <stdexcept>

namespace backend {
namespace {

// Password jobs that may wait per hashing thread; more are refused with 429.
constexpr size_t kHashQueuePerThread = 16;

// Compact output. Text with invalid UTF-8 gets replacement characters; the default handler would
// throw while the answer is being built.
std::string Dump(const nlohmann::json& body) {
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

HttpAnswer ToAnswer(ApiResponse response) {
    return HttpAnswer{response.status, std::move(response.headers), Dump(response.body)};
}

// Requests the transport refuses by itself get the API's JSON error shape.
HttpAnswer Refusal(int status) {
    switch (status) {
        case 413:
            return ToAnswer(ErrorResponse(413, code::kBodyTooLarge, "the body is too large"));
        case 431:
            return ToAnswer(ErrorResponse(431, code::kInvalidRequest, "the header is too large"));
        case 400:
            return ToAnswer(ErrorResponse(400, code::kInvalidRequest, "bad request"));
        default:
            return ToAnswer(ErrorResponse(500, code::kInternal, "internal error"));
    }
}

HttpAnswer Busy() {
    ApiResponse r = ErrorResponse(429, code::kTooManyRequests, "the server is busy; try again");
    r.headers.emplace_back("Retry-After", "1");
    return ToAnswer(std::move(r));
}

// Splits the target at the first '?': "/v1/news?limit=5" gives the path "/v1/news" and the query
// text "limit=5". Without one, q is npos and substr returns the whole target.
ApiRequest ToApi(HttpRequest http) {
    ApiRequest request;
    request.method = std::move(http.method);
    size_t q = http.target.find('?');
    // The raw path: the router decodes segment by segment.
    request.path = http.target.substr(0, q);
    if (q != std::string::npos)
        request.query = ParseQuery(std::string_view(http.target).substr(q + 1));
    request.authorization = std::move(http.authorization);
    request.body = std::move(http.body);
    request.remote_address = std::move(http.remote_address);
    return request;
}

HttpLimits LimitsOf(const ServerSettings& s) {
    HttpLimits limits;
    limits.max_body_bytes = s.max_body_bytes;
    limits.request_timeout = std::chrono::milliseconds(s.request_timeout_ms);
    limits.keep_alive_timeout = std::chrono::milliseconds(s.keep_alive_timeout_ms);
    limits.max_connections = s.max_connections;
    limits.max_connections_per_address = s.max_connections_per_address;
    return limits;
}

}  // namespace

// Member order matters for shutdown: the pools are destroyed first and finish
// their jobs, whose answers go to the transport, which is still there; the
// service and the database outlive both.
struct Server::Impl {
    // Declared before service, which is built from *clock and *random, and so destroyed after it.
    std::shared_ptr<Clock> clock;
    std::shared_ptr<RandomSource> random;
    Database db;
    BackendService service;
    HttpTransport transport;
    WorkPool database_pool;
    WorkPool hash_pool;
    bool started = false;
    int port = 0;

    // Members are built in declaration order, so the transport exists before the pools its
    // callback posts to; it starts listening in Start, by when both pools are ready. With 2
    // hashing threads, 32 password jobs may wait.
    explicit Impl(ServerOptions& o)
        : clock(o.clock ? o.clock : std::make_shared<SystemClock>()),
          random(o.random ? o.random : std::make_shared<SystemRandom>()),
          db(o.db_path, o.settings.durability),
          service(db, o.settings, *clock, *random),
          transport(
              LimitsOf(o.settings),
              [this](HttpRequest request, HttpTransport::Respond respond) {
                  OnRequest(std::move(request), std::move(respond));
              },
              Refusal),
          // Each connection has at most one request under way, so the
          // connection cap bounds this queue already.
          database_pool(o.settings.worker_threads, o.settings.max_connections),
          hash_pool(o.settings.password_hash_threads,
                    o.settings.password_hash_threads * kHashQueuePerThread) {
        // One read connection for each thread of the two pools.
        db.OpenReaders(o.settings.worker_threads + o.settings.password_hash_threads);
    }

    void OnRequest(HttpRequest http, HttpTransport::Respond respond) {
        struct Job {
            ApiRequest request;
            HttpTransport::Respond respond;
        };
        // Shared between run and this function: when TryPost refuses run, respond is still at hand
        // to send Busy.
        auto job = std::make_shared<Job>(Job{ToApi(std::move(http)), std::move(respond)});
        auto run = [this, job] { job->respond(ToAnswer(service.Handle(job->request))); };
        switch (service.LaneFor(job->request.method, job->request.path)) {
            case Lane::Inline:
                return run();
            case Lane::Database:
                if (!database_pool.TryPost(run)) job->respond(Busy());
                return;
            case Lane::PasswordHash:
                if (!hash_pool.TryPost(run)) job->respond(Busy());
                return;
        }
    }
};

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(options)) {}

// Stops the transport while both pools still exist, since its callback posts to them.
Server::~Server() {
    Stop();
}

int Server::Start(const std::string& host, int port) {
    // started is set after Listen returns, so a bind that throws leaves Start callable again. Stop
    // doesn't clear it, so one object serves at most once.
    if (impl_->started) throw std::logic_error("the server is already running");
    impl_->port = impl_->transport.Listen(host, port);
    impl_->started = true;
    return impl_->port;
}

void Server::Stop() {
    if (impl_) impl_->transport.Stop();
}

// 0 until Start succeeds, then the port Listen returned, which is how a caller that asked for port
// 0 learns the real one.
int Server::port() const {
    return impl_->port;
}

Server::Counters Server::counters() const {
    HttpTransport::Counters http = impl_->transport.counters();
    return {http.open_connections, http.refused_connections,
            impl_->service.hasher().verifications()};
}

}  // namespace backend
