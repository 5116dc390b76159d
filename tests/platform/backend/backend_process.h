#pragma once
// Runs the real `ashfallow-backend` program as a child process and reads its
// ready line.

#include <sys/types.h>

#include <string>
#include <vector>

namespace backendtest {

class BackendProcess {
public:
    // Starts the program with `args`; waits (up to 10 s) for "listening on
    // HOST:PORT" when `waitReady`.
    explicit BackendProcess(const std::vector<std::string>& args, bool waitReady = true);
    ~BackendProcess();  // SIGKILLs a child still running

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // Sends `signal` and waits; returns the exit status, or 128 + signal
    // when it died of one.
    int SignalAndWait(int signal);
    // Waits for the program to end by itself.
    int Wait();
    // Everything the program wrote to stderr (after it ended).
    std::string Stderr() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int stdout_fd_ = -1;
    std::string stderr_path_;
};

std::string BackendBinary();

}  // namespace backendtest
