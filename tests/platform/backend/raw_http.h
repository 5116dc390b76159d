#pragma once
// A plain TCP client for what a well-behaved HTTP library never sends: slow
// and partial requests, pipelined requests, odd verbs, endless bodies and
// headers. It can connect from any loopback address, so one test can play
// several client addresses.

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace backendtest {

struct RawAnswer {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class RawConnection {
public:
    // Connects to 127.0.0.1:`port` from `source`, another address of the
    // loopback range (127.0.0.2 is a second client address). A
    // `receive_buffer` in bytes (0: the system's) makes a small window, so
    // that the server cannot hand over a large answer in one go.
    explicit RawConnection(int port, const char* source = "127.0.0.1", int receive_buffer = 0);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False once the server has gone (reset, closed).
    bool Send(std::string_view bytes);
    // Ends the sending side: the server sees the end of the stream.
    void FinishSending();
    // Whether something (an answer, or the end) arrives within `wait`.
    bool Readable(std::chrono::milliseconds wait);
    // The next answer; nullopt when the connection ends or `wait` passes
    // first. `head`: the answer to a HEAD request, which has no body.
    std::optional<RawAnswer> ReadAnswer(std::chrono::milliseconds wait = std::chrono::seconds(5),
                                        bool head = false);
    // True when the server closes the connection within `wait` without
    // sending anything more.
    bool ClosedWithin(std::chrono::milliseconds wait);

private:
    // Reads what is there into pending_; false at the end or on an error.
    bool Fill(std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    bool ended_ = false;
    std::string pending_;
};

// The resident memory of this process, from /proc.
size_t ResidentBytes();

}  // namespace backendtest
