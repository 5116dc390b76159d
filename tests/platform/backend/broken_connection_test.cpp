// Peers that reset the connection mid-exchange. The embedded server shares
// the game's process, so a reset must never take the process down, and the
// client must report it as no answer.

#include "platform/backend/client.h"
#include "platform/backend/error_codes.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace backendtest {
namespace {

int ConnectLoopback(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Closing with a zero linger time resets the connection instead of ending it.
void Reset(int fd) {
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}

TEST(BrokenConnections, TheServerSurvivesClientsThatResetBeforeTheAnswer) {
    TestServer server;
    const int port = std::stoi(server.url().substr(server.url().rfind(':') + 1));
    const std::string request = "GET /v1/news?max=100 HTTP/1.1\r\nHost: x\r\n\r\n";
    for (int i = 0; i < 200; ++i) {
        int fd = ConnectLoopback(port);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        Reset(fd);
    }
    EXPECT_EQ(server.Call("GET", "/v1/time").status, 200);
}

TEST(BrokenConnections, TheClientReportsAResetAsNoAnswer) {
    // A listener that takes each connection and resets it at once.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), len), 0);
    ASSERT_EQ(::listen(listener, 16), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::thread resetter([listener] {
        for (int i = 0; i < 3; ++i) {
            int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) return;
            Reset(fd);
        }
    });

    engine::MainThreadQueue queue;
    {
        backend::Client client(
            {"http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)), kTitle, 2000}, queue);
        // A large body is still being written when the reset comes.
        std::optional<backend::RecordResult> result;
        client.WriteRecord({{"save", std::string(4 << 20, 'x')}}, std::nullopt,
                           [&](const backend::RecordResult& r) { result = r; });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!result && std::chrono::steady_clock::now() < deadline) {
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->status.ok());
        EXPECT_EQ(result->status.code, backend::code::kTransportFailure);
    }
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
    resetter.join();
}

}  // namespace
}  // namespace backendtest
