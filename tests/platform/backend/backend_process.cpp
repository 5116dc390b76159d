/*
 * Runs the real backend program as a child process for tests. The constructor forks, sends the
 * child's output to a pipe and its errors to a temporary file, and normally waits for the ready
 * line to learn the port. Signals and exit codes go through SignalAndWait and Wait, which reap the
 * child once and then forget its pid. The destructor kills a child that is still running and
 * removes the file.
 */
#include "tests/platform/backend/backend_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace backendtest {

std::string BackendBinary() {
    return ASHFALLOW_BACKEND_BINARY;
}

BackendProcess::BackendProcess(const std::vector<std::string>& args, bool waitReady) {
    // The process id separates test programs running side by side, the counter separates instances
    // within one.
    static int serial = 0;
    stderr_path_ = (std::filesystem::temp_directory_path() /
                    ("ashfallow-backend-stderr-" + std::to_string(::getpid()) + "-" +
                     std::to_string(++serial)))
                       .string();
    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of the new program. The copy that dup2
    // makes for standard output does not carry the flag and stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    std::string binary = BackendBinary();
    std::vector<char*> argv;
    argv.push_back(binary.data());
    // execv wants writable pointers, so the arguments are copied; the copies must live until the
    // child has called it.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        // If the file cannot be opened, the child keeps the inherited error stream.
        int err = ::open(stderr_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its write end, so read reports end of file when the child exits.
    stdout_fd_ = out[0];
    if (!waitReady) return;

    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The line may arrive in pieces. The time left is worked out anew on each pass, so all the
    // waiting together is limited to ten seconds.
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{stdout_fd_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            throw std::runtime_error("the backend did not get ready");
        char buf[256];
        ssize_t n = ::read(stdout_fd_, buf, sizeof buf);
        if (n <= 0) throw std::runtime_error("the backend ended before it was ready: " + Stderr());
        line.append(buf, static_cast<size_t>(n));
    }
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) != 0) throw std::runtime_error("unexpected ready line: " + line);
    // Takes the digits after the last colon: "listening on host:8080" gives 8080, and stoi stops
    // at the line break.
    port_ = std::stoi(line.substr(line.rfind(':') + 1));
}

BackendProcess::~BackendProcess() {
    if (pid_ > 0) SignalAndWait(SIGKILL);
    if (stdout_fd_ >= 0) ::close(stdout_fd_);
    std::error_code ec;
    // The error_code form does not throw when the file is missing, which matters in a destructor.
    std::filesystem::remove(stderr_path_, ec);
}

int BackendProcess::SignalAndWait(int signal) {
    // After Wait the pid is -1, and kill with -1 would signal every process the user may reach.
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    return Wait();
}

// Blocks until the child ends. An exit code is returned as it is, and a signal as 128 plus its
// number, so SIGKILL (9) gives 137.
int BackendProcess::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // A reaped pid may be reused by the system, so it is dropped and later calls return -1.
    pid_ = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

std::string BackendProcess::Stderr() const {
    // Reads the file afresh on each call, so it also works while the child is still writing.
    std::ifstream in(stderr_path_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace backendtest
