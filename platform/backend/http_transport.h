#pragma once
// HTTP/1.1 over TCP for the backend server, event-driven: a few I/O threads
// serve every connection, so a client that is slow or idle costs a socket and
// a buffer, never a thread. The transport knows nothing of the API: it hands
// each whole request to the handler and writes the answer that comes back.
//
// Each connection reads one request at a time; pipelined requests wait in the
// connection's buffer and get their answers one by one, in order. Limits:
//   - the header (request line and fields): at most kMaxHeaderBytes and
//     kMaxHeaderFields, else 431;
//   - the body: at most `max_body_bytes`, whether it has a Content-Length, is
//     chunked, or runs to the end of the client's stream; else 413, sent as
//     soon as the limit is passed, before the rest is read. A POST, PUT or
//     PATCH without a length or chunks has a body to the end of the stream
//     when the client closes after it (HTTP/1.0, "Connection: close"), else
//     an empty one;
//   - a request must arrive whole within `request_timeout` of its first
//     byte, and its answer must be taken within as long; a connection without
//     a request under way closes after `keep_alive_timeout`;
//   - at most `max_connections` at once and `max_connections_per_address`
//     from one address; further connections are closed as they arrive.
// A request the transport cannot parse is answered 400. After a 400, 413 or
// 431 the connection closes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace backend {

struct HttpLimits {
    static constexpr size_t kMaxHeaderBytes = 16 * 1024;
    static constexpr size_t kMaxHeaderFields = 64;

    size_t max_body_bytes = 1024 * 1024;
    std::chrono::milliseconds request_timeout{30000};
    std::chrono::milliseconds keep_alive_timeout{5000};
    size_t max_connections = 1024;
    size_t max_connections_per_address = 256;
    int io_threads = 2;
};

struct HttpRequest {
    std::string method;  // as sent: "GET", "POST", "TRACE", "BREW", ...
    std::string target;  // as sent: path and query, still percent-encoded
    std::string authorization;
    std::string body;
    std::string remote_address;
};

struct HttpAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // JSON text
};

class HttpTransport {
public:
    using Respond = std::function<void(HttpAnswer)>;
    // Called on an I/O thread, so it must not block: slow work moves to
    // another thread, which calls `respond` exactly once when done. It may do
    // so until the transport is destroyed (after Stop() the answer is
    // dropped), never later.
    using Handler = std::function<void(HttpRequest, Respond respond)>;
    // The answer to a request the transport refuses by itself (400, 413, 431).
    using Refusal = std::function<HttpAnswer(int status)>;

    HttpTransport(HttpLimits limits, Handler handler, Refusal refusal);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Binds `host:port` (port 0: any free port), starts the I/O threads and
    // returns the bound port. Throws std::runtime_error when it cannot bind.
    int Listen(const std::string& host, int port);
    // Stops accepting, closes connections that wait for or are reading a
    // request, lets the answers under way be written (for up to kStopGrace),
    // then closes the rest and joins the I/O threads. Idempotent.
    void Stop();

    static constexpr std::chrono::milliseconds kStopGrace{15000};

    struct Counters {
        size_t open_connections = 0;
        uint64_t refused_connections = 0;  // over a connection cap
    };
    Counters counters() const;

    // The inside, shared with the connections (defined in the .cpp).
    struct State;
    struct Io;

private:
    static void Accept(Io* io, const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    std::unique_ptr<Io> io_;
};

}  // namespace backend
