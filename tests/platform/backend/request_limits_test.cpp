// Requests past the transport's limits, sent as no HTTP library would:
// bodies over the limit in every framing, floods of header, verbs nobody
// serves, and several requests in one write.

#include "platform/backend/error_codes.h"
#include "platform/backend/http_transport.h"
#include "tests/platform/backend/raw_http.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

#include <functional>

namespace backendtest {
namespace {

using namespace std::chrono_literals;
namespace code = backend::code;

// Builds requests byte by byte, sends them through RawConnection and checks the status, the error
// code and often whether the connection closes afterwards. Chunked and RecordWrite produce the
// framing for the body tests, and FloodUntilAnswered keeps sending until the server has had
// enough. Ordinary requests through TestServer::Call set up players and confirm afterwards that
// the server still serves and that refused writes stored nothing.
std::string Chunked(const std::string& body, size_t piece) {
    std::string out;
    char size[32];
    // `piece` must be above zero, or the loop would not advance. The last part may be shorter:
    // "hello" in pieces of 4 becomes a chunk of 4 bytes and one of 1.
    for (size_t at = 0; at < body.size(); at += piece) {
        std::string part = body.substr(at, piece);
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        out += size + part + "\r\n";
    }
    // The zero-sized chunk ends the body; an empty body consists of it alone.
    return out + "0\r\n\r\n";
}

// Returns the header with its closing blank line, and the caller appends the body. `framing` must
// end in its own line break, or that blank line would be missing.
std::string RecordWrite(const std::string& token, const std::string& framing) {
    return "POST /v1/record HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token + "\r\n" +
           framing + "\r\n";
}

TEST(BodyLimits, ChunkedAndUnsizedBodiesOverTheLimitAre413AndChangeNothing) {
    TestServer server([](backend::ServerSettings& s) { s.max_body_bytes = 64 * 1024; });
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    auto record = [](size_t bytes) {
        return json{{"data", {{"save", std::string(bytes, 'x')}}}}.dump();
    };
    // `endsStream` marks the framing whose body has no stated length. Only the end of the stream
    // finishes such a body, so the client has to shut down its sending side.
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> frame;  // body -> bytes after the header
        const char* framing;
        bool endsStream;
    } cases[] = {
        {"chunked", [](const std::string& b) { return Chunked(b, 4096); },
         "Transfer-Encoding: chunked\r\n", false},
        {"one big chunk", [](const std::string& b) { return Chunked(b, b.size()); },
         "Transfer-Encoding: chunked\r\n", false},
        {"no length", [](const std::string& b) { return b; }, "Connection: close\r\n", true},
    };
    const std::string before = server.Snapshot();
    for (const Case& c : cases) {
        RawConnection conn(server.port());
        // The result of Send is ignored because the server may refuse and close before it has
        // taken all the bytes. What counts is the answer.
        conn.Send(RecordWrite(token, c.framing) + c.frame(record(100 * 1024)));
        if (c.endsStream) conn.FinishSending();
        auto answer = conn.ReadAnswer();
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, 413) << c.name;
        EXPECT_EQ(json::parse(answer->body)["code"], code::kBodyTooLarge) << c.name;
        // The connection cannot be reused: unread rest of the body would be taken for the next
        // request.
        EXPECT_TRUE(conn.ClosedWithin(2s)) << c.name;
    }
    EXPECT_EQ(server.Snapshot(), before);

    // Under the limit the same framings are served.
    for (const Case& c : cases) {
        RawConnection conn(server.port());
        conn.Send(RecordWrite(token, c.framing) + c.frame(record(10 * 1024)));
        if (c.endsStream) conn.FinishSending();
        auto answer = conn.ReadAnswer();
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, 200) << c.name << " " << answer->body;
    }
    // Reads the value back in full, since a 200 alone would not show that the chunk framing was
    // removed.
    EXPECT_EQ(server.Call("GET", "/v1/record", "", token).body["data"]["save"].get<std::string>(),
              std::string(10 * 1024, 'x'));
}

// Sends `head`, then `piece` again and again, up to `total` bytes, until the
// server answers. Returns the answer and how much was sent.
std::pair<std::optional<RawAnswer>, size_t> FloodUntilAnswered(int port, const std::string& head,
                                                               const std::string& piece,
                                                               size_t total) {
    // Before each piece the loop looks, without waiting, whether an answer has arrived. It also
    // stops at `total` or when Send fails, which the send timeout guarantees for a server that
    // stops reading. `sent` counts whole pieces accepted by the socket, so it can exceed what the
    // server has read.
    RawConnection conn(port);
    conn.Send(head);
    size_t sent = head.size();
    while (sent < total && !conn.Readable(0ms) && conn.Send(piece)) sent += piece.size();
    // Read even after a failed Send, because the answer may have arrived before the connection
    // broke.
    return {conn.ReadAnswer(), sent};
}

TEST(BodyLimits, MemoryStaysBoundedUnderAHugeBodyOrHeader) {
    TestServer server;  // the default body limit, 1 MiB
    // 400 MiB is 419430400 bytes, the figure declared in the first row's Content-Length; the two
    // must stay equal.
    constexpr size_t kFlood = 400u << 20;
    const std::string mib(1 << 20, 'x');
    // Chunk sizes are hexadecimal: 100000 is 1048576, the size of `mib`.
    std::string chunk = "100000\r\n" + mib + "\r\n";
    // Made of whole 71-byte lines, so repeating the block still gives well-formed fields and it is
    // their total size that gets refused.
    std::string headerLines;
    while (headerLines.size() < (1 << 20))
        headerLines += "X-Flood: " + std::string(60, 'a') + "\r\n";
    struct Case {
        const char* name;
        std::string head;
        // A reference, so that rows share the megabyte buffers instead of copying them. The
        // buffers must outlive the table.
        const std::string& piece;
        int status;
    } cases[] = {
        {"declared length",
         "POST /v1/login/custom HTTP/1.1\r\nHost: x\r\nContent-Length: 419430400\r\n\r\n", mib,
         413},
        {"chunked",
         "POST /v1/login/custom HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", chunk,
         413},
        {"no length", "POST /v1/login/custom HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", mib,
         413},
        // With keep-alive the body is empty and what follows is taken as the
        // next request's header, which is too large.
        {"no length, keep-alive", "POST /v1/login/custom HTTP/1.1\r\nHost: x\r\n\r\n", mib, 400},
        {"header flood", "GET /v1/time HTTP/1.1\r\nHost: x\r\n", headerLines, 431},
    };
    // Measured after the buffers are built, so they do not count towards the growth allowed below.
    const size_t baseline = ResidentBytes();
    for (const Case& c : cases) {
        auto [answer, sent] = FloodUntilAnswered(server.port(), c.head, c.piece, kFlood);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, c.status) << c.name;
        // Refused on the way, long before the end.
        EXPECT_LT(sent, kFlood / 4) << c.name;
        // 48 MiB leaves room for socket and allocator overhead, yet a server that kept the flood
        // would pass it after about an eighth of the 400 MiB.
        EXPECT_LT(ResidentBytes(), baseline + (48u << 20)) << c.name;
    }
    EXPECT_EQ(server.Call("GET", "/v1/time").status, 200);
}

TEST(HeaderLimits, HeadersOverTheSizeOrFieldCountAre431) {
    TestServer server;
    // Numbered names keep the fields distinct, so none can be merged with another before they are
    // counted.
    auto fields = [](size_t n, size_t valueBytes) {
        std::string out;
        for (size_t i = 0; i < n; ++i)
            out += "X-F" + std::to_string(i) + ": " + std::string(valueBytes, 'v') + "\r\n";
        return out;
    };
    const size_t kBytes = backend::HttpLimits::kMaxHeaderBytes;
    const size_t kFields = backend::HttpLimits::kMaxHeaderFields;
    // These requests carry no Host line, because it would count as a field and push the first row
    // over the limit. In the last two rows the value or the target alone fills the whole size
    // limit, so the text around it takes the request past it.
    struct Case {
        const char* name;
        std::string request;
        int status;
    } cases[] = {
        {"fields at the limit", "GET /v1/time HTTP/1.1\r\n" + fields(kFields, 8) + "\r\n", 200},
        {"one field too many", "GET /v1/time HTTP/1.1\r\n" + fields(kFields + 1, 8) + "\r\n", 431},
        {"one huge field",
         "GET /v1/time HTTP/1.1\r\nX-Big: " + std::string(kBytes, 'v') + "\r\n\r\n", 431},
        {"huge target", "GET /v1/time?" + std::string(kBytes, 'q') + " HTTP/1.1\r\n\r\n", 431},
    };
    for (const Case& c : cases) {
        RawConnection conn(server.port());
        conn.Send(c.request);
        auto answer = conn.ReadAnswer();
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, c.status) << c.name;
        if (c.status != 200) {
            EXPECT_EQ(json::parse(answer->body)["code"], code::kInvalidRequest) << c.name;
        }
    }
}

// A verb that no route serves gets 405 even on an unknown path such as /nowhere, and also with
// targets that are not paths, like "*" or a host and port.
TEST(Methods, VerbsNoRouteServesAre405WithAllow) {
    TestServer server;
    struct Case {
        const char* request_line;
        const char* allow;  // nullptr: any non-empty list
    } cases[] = {
        {"TRACE /v1/time HTTP/1.1", "GET"}, {"CONNECT example.com:443 HTTP/1.1", nullptr},
        {"BREW /v1/news HTTP/1.1", "GET"},  {"PROPFIND / HTTP/1.1", nullptr},
        {"PUT /nowhere HTTP/1.1", nullptr}, {"OPTIONS * HTTP/1.1", nullptr},
    };
    for (const Case& c : cases) {
        RawConnection conn(server.port());
        conn.Send(std::string(c.request_line) + "\r\nHost: x\r\n\r\n");
        auto answer = conn.ReadAnswer();
        ASSERT_TRUE(answer) << c.request_line;
        EXPECT_EQ(answer->status, 405) << c.request_line;
        EXPECT_EQ(json::parse(answer->body)["code"], code::kMethodNotAllowed) << c.request_line;
        // A missing header reads as empty text here, so either check fails cleanly when Allow is
        // absent.
        if (c.allow)
            EXPECT_EQ(answer->headers["allow"], c.allow) << c.request_line;
        else
            EXPECT_FALSE(answer->headers["allow"].empty()) << c.request_line;
    }
    // A served verb on an unknown path is still 404.
    EXPECT_EQ(server.Call("DELETE", "/nowhere").status, 404);
}

TEST(Pipelining, RequestsInOneWriteGetOneAnswerEachInOrder) {
    TestServer server;
    // Built first, because its length has to go into the Content-Length header.
    const std::string login = json{
        {"title_id", kTitle},
        {"custom_id", "device-0123456789abcdef"},
        {"create", true}}.dump();
    RawConnection conn(server.port());
    conn.Send(
        "GET /v1/time HTTP/1.1\r\nHost: x\r\n\r\n"
        "GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n"
        "POST /v1/login/custom HTTP/1.1\r\nHost: x\r\nContent-Length: " +
        std::to_string(login.size()) + "\r\n\r\n" + login +
        "HEAD /v1/news HTTP/1.1\r\nHost: x\r\n\r\n"
        "GET /v1/news?max=1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // In the order of the requests above, since the answers carry nothing else to match them by.
    // The 404 in second place also shows that an error does not end the connection.
    struct Expect {
        int status;
        const char* key;  // a key of the body
        bool head;
    } expected[] = {{200, "unix_ms", false},
                    {404, "code", false},
                    {200, "session_token", false},
                    {200, nullptr, true},
                    {200, "news", false}};
    for (const Expect& e : expected) {
        // ReadAnswer must know about HEAD: otherwise it would wait for the announced 11 bytes and
        // take them from the start of the next answer.
        auto answer = conn.ReadAnswer(5s, e.head);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, e.status);
        if (e.key) {
            EXPECT_TRUE(json::parse(answer->body).contains(e.key)) << answer->body;
        }
        // HEAD carries the length GET would have, and no body.
        if (e.head) {
            // The length of {"news":[]}, as this server has no news.
            EXPECT_EQ(answer->headers["content-length"], "11");
        }
    }
    // The last request asked for the close. This also proves that no stray bytes or extra answer
    // follow the fifth.
    EXPECT_TRUE(conn.ClosedWithin(2s));
}

}  // namespace
}  // namespace backendtest
