#include "platform/backend/http_transport.h"

#include "platform/backend/log_text.h"
#include "platform/core/log.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace backend {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Parser = http::request_parser<http::string_body>;

// The connection buffer holds one header plus what follows it in the same
// reads (the start of a body, pipelined requests).
constexpr size_t kBufferBytes = HttpLimits::kMaxHeaderBytes + 16 * 1024;
constexpr size_t kReadChunk = 16 * 1024;
// After refusing a request the server stops sending and reads, for a short
// while, what the client is still sending, so that closing does not reset the
// connection before the client has read the refusal.
constexpr std::chrono::milliseconds kDrainTime{1000};
constexpr size_t kDrainBytes = 16 * 1024 * 1024;
// Waits after a failed accept (out of descriptors) before trying again.
constexpr std::chrono::milliseconds kAcceptRetry{50};

std::string Text(beast::string_view s) {
    return std::string(s.data(), s.size());
}

// Methods whose body, without a length, may run to the end of the stream.
bool TakesBody(http::verb method) {
    return method == http::verb::post || method == http::verb::put || method == http::verb::patch;
}

class Connection;

}  // namespace

// What connections share with the transport. Connections keep it alive; the
// I/O context is the transport's own, so that destroying it also destroys
// the connections still waiting in it.
struct HttpTransport::State {
    HttpLimits limits;
    Handler handler;
    Refusal refusal;

    mutable std::mutex mutex;
    std::condition_variable all_closed;
    std::unordered_map<std::string, size_t> per_address;
    std::unordered_map<Connection*, std::weak_ptr<Connection>> live;
    uint64_t refused = 0;
    bool stopping = false;
    bool stopped = false;
    // Set once the I/O threads end: answers from then on are dropped.
    std::atomic<bool> io_ended{false};

    bool Stopping() const {
        std::lock_guard lock(mutex);
        return stopping;
    }
};

// One context per I/O thread, each run by that thread alone: a connection
// lives on one of them, so its handlers never run at once and need no strand,
// and a thread never wakes another to run what it posted itself. The accept
// loop runs on the first context and hands connections out in turn.
struct HttpTransport::Io {
    // The contexts come first: the acceptor and its timer are made on them.
    explicit Io(int count) : contexts(MakeContexts(count)) {}
    static std::vector<std::unique_ptr<asio::io_context>> MakeContexts(int count) {
        std::vector<std::unique_ptr<asio::io_context>> made;
        for (int i = 0; i < count; ++i) made.push_back(std::make_unique<asio::io_context>(1));
        return made;
    }
    asio::io_context& Next() { return *contexts[next++ % contexts.size()]; }

    std::vector<std::unique_ptr<asio::io_context>> contexts;
    size_t next = 0;  // touched by the accept loop only
    tcp::acceptor acceptor{*contexts.front()};
    asio::steady_timer accept_retry{*contexts.front()};
    std::vector<std::thread> threads;
};

namespace {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(std::shared_ptr<HttpTransport::State> state, tcp::socket socket, std::string address)
        : state_(std::move(state)),
          stream_(std::move(socket)),
          buffer_(kBufferBytes),
          address_(std::move(address)) {}

    ~Connection() {
        std::lock_guard lock(state_->mutex);
        state_->live.erase(this);
        auto it = state_->per_address.find(address_);
        if (it != state_->per_address.end() && --it->second == 0) state_->per_address.erase(it);
        if (state_->live.empty()) state_->all_closed.notify_all();
    }

    void Start() {
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->Next(); });
    }

    // Called by Stop(): a connection that is not handling a request closes
    // now; one that is finishes its answer and then closes.
    void CloseUnlessBusy() {
        asio::post(stream_.get_executor(), [self = shared_from_this()] {
            if (!self->busy_) self->Close();
        });
    }

    void ForceClose() {
        asio::post(stream_.get_executor(), [self = shared_from_this()] { self->Close(); });
    }

private:
    // Waits for the next request. Idle time counts against the keep-alive
    // limit; from the first byte of a request on, the request limit applies.
    void Next() {
        if (closed_) return;
        if (state_->Stopping()) return Close();
        if (buffer_.size() > 0) return ReadHeader();
        stream_.expires_after(state_->limits.keep_alive_timeout);
        stream_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = shared_from_this()](beast::error_code ec, size_t n) {
                                    self->buffer_.commit(n);
                                    if (ec) return self->Close();
                                    self->ReadHeader();
                                });
    }

    void ReadHeader() {
        stream_.expires_after(state_->limits.request_timeout);
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(HttpLimits::kMaxHeaderBytes));
        parser_->body_limit(static_cast<std::uint64_t>(state_->limits.max_body_bytes));
        http::async_read_header(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
            return Refuse(431);
        if (ec == http::error::body_limit) return Refuse(413);
        if (ec) return ReadFailed(ec);
        auto& req = parser_->get();
        size_t fields = 0;
        for (auto it = req.begin(); it != req.end(); ++it) ++fields;
        if (fields > HttpLimits::kMaxHeaderFields) return Refuse(431);
        if (!parser_->chunked() && !parser_->content_length() && TakesBody(req.method()) &&
            !req.keep_alive()) {
            // No length from a client that closes after this request: the
            // body is whatever comes until it stops sending. (With keep-alive
            // a request without a length has an empty body.)
            unsized_ = true;
            return ReadToEnd();
        }
        if (!parser_->is_done() && beast::iequals(req[http::field::expect], "100-continue")) {
            auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                           req.version());
            return http::async_write(
                stream_, *cont, [self = shared_from_this(), cont](beast::error_code e, size_t) {
                    if (e) return self->Close();
                    self->ReadBody();
                });
        }
        ReadBody();
    }

    void ReadBody() {
        if (parser_->is_done()) return Dispatch();
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) {
                             if (ec == http::error::body_limit) return self->Refuse(413);
                             if (ec) return self->ReadFailed(ec);
                             self->Dispatch();
                         });
    }

    void ReadToEnd() {
        if (!TakeBuffered()) return Refuse(413);
        stream_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = shared_from_this()](beast::error_code ec, size_t n) {
                                    self->buffer_.commit(n);
                                    if (ec == asio::error::eof) {
                                        if (!self->TakeBuffered()) return self->Refuse(413);
                                        return self->Dispatch();
                                    }
                                    if (ec) return self->Close();
                                    self->ReadToEnd();
                                });
    }

    // Moves what the buffer holds into the body; false past the limit.
    bool TakeBuffered() {
        std::string& body = parser_->get().body();
        auto pending = buffer_.data();
        if (body.size() + pending.size() > state_->limits.max_body_bytes) return false;
        body.append(static_cast<const char*>(pending.data()), pending.size());
        buffer_.consume(pending.size());
        return true;
    }

    // A peer that went away or timed out gets no answer; anything else it
    // sent that cannot be parsed is a bad request.
    void ReadFailed(beast::error_code ec) {
        if (ec == beast::error::timeout || ec == http::error::end_of_stream ||
            ec == asio::error::eof || ec == asio::error::connection_reset ||
            ec == asio::error::operation_aborted || ec == http::error::partial_message)
            return Close();
        Refuse(400);
    }

    void Dispatch() {
        auto& req = parser_->get();
        busy_ = true;
        stream_.expires_never();
        keep_alive_ = req.keep_alive() && !unsized_;
        head_ = req.method() == http::verb::head;
        version_ = req.version();
        HttpRequest request;
        request.method = Text(req.method_string());
        request.target = Text(req.target());
        request.authorization = Text(req[http::field::authorization]);
        request.body = std::move(req.body());
        request.remote_address = address_;
        // The answer is sent by the thread that has it, most often a worker,
        // without waiting for this connection's I/O thread: see Send().
        auto respond = [self = shared_from_this()](HttpAnswer answer) {
            self->Write(std::move(answer));
        };
        try {
            state_->handler(std::move(request), std::move(respond));
        } catch (const std::exception& e) {
            engine::Log::Errorf("backend: request handler failed: {}", ForLog(e.what()));
            Write(state_->refusal(500));
        }
    }

    void Refuse(int status) {
        busy_ = true;
        keep_alive_ = false;
        head_ = false;
        if (parser_ && parser_->is_header_done()) version_ = parser_->get().version();
        Write(state_->refusal(status));
    }

    // Any thread. The fields it reads were set before the request was handed
    // out and stay put until its answer is written.
    void Write(HttpAnswer answer) {
        bool keep = keep_alive_ && !state_->Stopping();
        http::response<http::string_body> res{static_cast<http::status>(answer.status), version_};
        res.set(http::field::content_type, "application/json; charset=utf-8");
        for (auto& [name, value] : answer.headers) res.set(name, value);
        res.keep_alive(keep);
        res.content_length(answer.body.size());
        // HEAD gets the length of the answer GET would have had, and no body.
        if (!head_) res.body() = std::move(answer.body);
        Send(Serialize(res), keep);
    }

    static std::string Serialize(http::response<http::string_body>& res) {
        std::string wire;
        http::response_serializer<http::string_body> sr{res};
        beast::error_code ec;
        do {
            sr.next(ec, [&](beast::error_code&, const auto& buffers) {
                for (auto b : beast::buffers_range_ref(buffers))
                    wire.append(static_cast<const char*>(b.data()), b.size());
                sr.consume(beast::buffer_bytes(buffers));
            });
        } while (!ec && !sr.is_done());
        return wire;
    }

    // Any thread. While a request is handled nothing else uses the socket, so
    // the thread with the answer writes what the socket takes at once, and the
    // client has it without waiting for the I/O thread to wake. The I/O thread
    // writes the rest, if any, and goes on with the connection. The lock keeps
    // Close() from closing the socket in the middle of that write.
    void Send(std::string wire, bool keep) {
        size_t sent = 0;
        beast::error_code error;
        {
            std::lock_guard lock(socket_mutex_);
            if (closed_ || state_->io_ended) return;
            int fd = stream_.socket().native_handle();
            while (sent < wire.size()) {
                ssize_t n =
                    ::send(fd, wire.data() + sent, wire.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0) {
                    sent += static_cast<size_t>(n);
                } else if (n < 0 && errno == EINTR) {
                    continue;
                } else {
                    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                        error = beast::error_code(errno, beast::system_category());
                    break;
                }
            }
        }
        asio::post(stream_.get_executor(), [self = shared_from_this(), wire = std::move(wire), sent,
                                            keep, error]() mutable {
            if (error || sent == wire.size()) return self->Written(error, keep);
            auto rest = std::make_shared<std::string>(wire.substr(sent));
            self->stream_.expires_after(self->state_->limits.request_timeout);
            asio::async_write(
                self->stream_, asio::buffer(*rest),
                [self, rest, keep](beast::error_code ec, size_t) { self->Written(ec, keep); });
        });
    }

    void Written(beast::error_code ec, bool keep) {
        busy_ = false;
        if (closed_) return;
        if (ec) return Close();
        if (!keep) return Drain();
        parser_.reset();
        unsized_ = false;
        Next();
    }

    void Drain() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        buffer_.clear();
        stream_.expires_after(kDrainTime);
        DrainSome();
    }

    void DrainSome() {
        stream_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = shared_from_this()](beast::error_code ec, size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ >= kDrainBytes) return self->Close();
                                    self->DrainSome();
                                });
    }

    void Close() {
        std::lock_guard lock(socket_mutex_);
        if (closed_) return;
        closed_ = true;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    std::shared_ptr<HttpTransport::State> state_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::string address_;
    std::optional<Parser> parser_;
    size_t drained_ = 0;
    unsigned version_ = 11;
    bool unsized_ = false;
    bool keep_alive_ = false;
    bool head_ = false;
    bool busy_ = false;        // handling a request or writing its answer
    std::mutex socket_mutex_;  // see Send()
    bool closed_ = false;      // set under socket_mutex_ by the I/O thread
};

void Admit(const std::shared_ptr<HttpTransport::State>& state, tcp::socket socket) {
    beast::error_code ec;
    auto remote = socket.remote_endpoint(ec);
    if (ec) return;  // already gone
    std::string address = remote.address().to_string();
    socket.set_option(tcp::no_delay(true), ec);
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard lock(state->mutex);
        size_t& fromAddress = state->per_address[address];
        if (state->stopping || state->live.size() >= state->limits.max_connections ||
            fromAddress >= state->limits.max_connections_per_address) {
            if (fromAddress == 0) state->per_address.erase(address);
            ++state->refused;
            socket.close(ec);
            return;
        }
        ++fromAddress;
        connection = std::make_shared<Connection>(state, std::move(socket), address);
        state->live.emplace(connection.get(), connection);
    }
    connection->Start();
}

}  // namespace

// The accept loop runs on the first I/O context, which only the transport's
// Stop() and destructor end, so the raw `io` stays valid in its handlers.
void HttpTransport::Accept(Io* io, const std::shared_ptr<State>& state) {
    io->acceptor.async_accept(io->Next(), [io, state](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !io->acceptor.is_open()) return;
        if (ec) {
            // Usually out of file descriptors: wait for some to close.
            io->accept_retry.expires_after(kAcceptRetry);
            io->accept_retry.async_wait([io, state](beast::error_code e) {
                if (!e) Accept(io, state);
            });
            return;
        }
        Admit(state, std::move(socket));
        Accept(io, state);
    });
}

namespace {

void RunIo(asio::io_context& io) {
    for (;;) {
        try {
            io.run();
            return;
        } catch (const std::exception& e) {
            engine::Log::Errorf("backend: I/O thread: {}", ForLog(e.what()));
        }
    }
}

}  // namespace

HttpTransport::HttpTransport(HttpLimits limits, Handler handler, Refusal refusal)
    : state_(std::make_shared<State>()), io_(std::make_unique<Io>(std::max(1, limits.io_threads))) {
    state_->limits = limits;
    state_->handler = std::move(handler);
    state_->refusal = std::move(refusal);
}

HttpTransport::~HttpTransport() {
    Stop();
    // Destroys what still waits in the context, and the connections it holds.
    io_.reset();
}

int HttpTransport::Listen(const std::string& host, int port) {
    if (!io_->threads.empty() || state_->stopped)
        throw std::logic_error("the transport listens only once");
    beast::error_code ec;
    tcp::resolver resolver(*io_->contexts.front());
    auto endpoints = resolver.resolve(host, std::to_string(port),
                                      tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    auto& acceptor = io_->acceptor;
    bool bound = false;
    if (!ec) {
        for (const auto& entry : endpoints) {
            acceptor.open(entry.endpoint().protocol(), ec);
            if (ec) continue;
            acceptor.set_option(asio::socket_base::reuse_address(true), ec);
            acceptor.bind(entry.endpoint(), ec);
            if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
            if (!ec) {
                bound = true;
                break;
            }
            beast::error_code ignored;
            acceptor.close(ignored);
        }
    }
    if (!bound) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    int boundPort = acceptor.local_endpoint().port();
    Accept(io_.get(), state_);
    for (auto& context : io_->contexts)
        io_->threads.emplace_back([&io = *context] {
            // Runs until Stop(), also when it has nothing to do for a while.
            auto work = asio::make_work_guard(io);
            RunIo(io);
        });
    return boundPort;
}

void HttpTransport::Stop() {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopped) return;
        state_->stopped = true;
        state_->stopping = true;
    }
    if (io_->threads.empty()) return;
    asio::post(io_->acceptor.get_executor(), [io = io_.get()] {
        beast::error_code ignored;
        io->acceptor.close(ignored);
        io->accept_retry.cancel();
    });
    auto each = [this](auto&& action) {
        std::vector<std::shared_ptr<Connection>> connections;
        {
            std::lock_guard lock(state_->mutex);
            for (auto& [raw, weak] : state_->live)
                if (auto c = weak.lock()) connections.push_back(std::move(c));
        }
        for (auto& c : connections) action(*c);
    };
    each([](Connection& c) { c.CloseUnlessBusy(); });
    {
        std::unique_lock lock(state_->mutex);
        state_->all_closed.wait_for(lock, kStopGrace, [this] { return state_->live.empty(); });
    }
    each([](Connection& c) { c.ForceClose(); });
    {
        // Closing cancels every operation; give their handlers a moment to run.
        std::unique_lock lock(state_->mutex);
        state_->all_closed.wait_for(lock, std::chrono::seconds(1),
                                    [this] { return state_->live.empty(); });
    }
    state_->io_ended = true;
    for (auto& context : io_->contexts) context->stop();
    for (auto& t : io_->threads) t.join();
}

HttpTransport::Counters HttpTransport::counters() const {
    std::lock_guard lock(state_->mutex);
    return {state_->live.size(), state_->refused};
}

}  // namespace backend
