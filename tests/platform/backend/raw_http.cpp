/*
 * Speaks HTTP over one blocking socket and gathers the received bytes in pending_, from which
 * answers are cut off at the front. Fill is the one place that receives; ReadAnswer and
 * ClosedWithin loop over it with a deadline fixed at their start, so many small reads cannot
 * stretch the wait. Bytes past one answer stay in pending_ for the next call, which is how
 * pipelined answers are told apart.
 */
#include "tests/platform/backend/raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

namespace backendtest {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Clamped at zero because poll takes a negative timeout as "wait forever". Past the deadline the
// poll becomes a plain check.
int MillisLeft(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<int64_t>(0, left.count()));
}

}  // namespace

RawConnection::RawConnection(int port, const char* source, int receive_buffer) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Set before connect, because the window is negotiated during the handshake.
    if (receive_buffer > 0)
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    // A send into a server that stopped reading gives up instead of hanging.
    timeval sendLimit{2, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    // The port in `from` is 0, so the system picks a free one and only the source address is
    // fixed. On failure fd_ goes back to -1, which connected() reports.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void RawConnection::FinishSending() {
    ::shutdown(fd_, SHUT_WR);
}

bool RawConnection::Readable(std::chrono::milliseconds wait) {
    if (!pending_.empty() || ended_) return true;
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(wait.count())) > 0;
}

// A timeout returns false with ended_ unset, while an end or a receive error sets it for good.
// ClosedWithin relies on that difference.
bool RawConnection::Fill(std::chrono::steady_clock::time_point deadline) {
    if (ended_) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, MillisLeft(deadline)) <= 0) return false;
    char chunk[16384];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    pending_.append(chunk, static_cast<size_t>(n));
    return true;
}

std::optional<RawAnswer> RawConnection::ReadAnswer(std::chrono::milliseconds wait, bool head) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    size_t end;
    while ((end = pending_.find("\r\n\r\n")) == std::string::npos)
        if (!Fill(deadline)) return std::nullopt;
    RawAnswer answer;
    std::string header = pending_.substr(0, end);
    pending_.erase(0, end + 4);
    if (std::sscanf(header.c_str(), "HTTP/1.%*d %d", &answer.status) != 1) return std::nullopt;
    size_t line = header.find("\r\n");
    while (line != std::string::npos) {
        size_t next = header.find("\r\n", line + 2);
        // For the last field `next` is npos, which substr takes as "up to the end".
        std::string field =
            header.substr(line + 2, next == std::string::npos ? next : next - line - 2);
        size_t colon = field.find(':');
        if (colon != std::string::npos) {
            size_t v = field.find_first_not_of(' ', colon + 1);
            answer.headers[Lower(field.substr(0, colon))] =
                v == std::string::npos ? "" : field.substr(v);
        }
        line = next;
    }
    // Without a Content-Length the body is left empty and any bytes that follow stay in pending_.
    size_t length = 0;
    if (auto it = answer.headers.find("content-length"); it != answer.headers.end() && !head)
        length = std::stoul(it->second);
    while (pending_.size() < length)
        if (!Fill(deadline)) return std::nullopt;
    answer.body = pending_.substr(0, length);
    pending_.erase(0, length);
    return answer;
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (!ended_) {
        size_t before = pending_.size();
        // Still open when the time ran out.
        if (!Fill(deadline) && !ended_) return false;
        if (pending_.size() != before) return false;
    }
    return pending_.empty();
}

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    // The second number in statm is the resident size in pages.
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace backendtest
