// The ashfallow-relay program as an operator runs it.

#include "platform/relay/client.h"
#include "platform/relay/endpoint.h"
#include "platform/relay/enet_client_transport.h"
#include "platform/ticket/relay_ticket.h"

#include "platform/core/log.h"
#include "tests/platform/relay/event_log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <thread>

namespace {

// Valid key text, since 'e' is a hex digit and there are 64 of them. The refusal test also
// searches stderr for this string, to check that error messages never print the key.
const std::string kKeyHex(64, 'e');

// A child process with its stdout and stderr on pipes.
class Program {
public:
    // Both pipes must exist before the fork so that parent and child share them. The child then
    // becomes the relay program, and the parent keeps the two read ends.
    Program(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            dup2(err[1], 2);
            // After dup2 the child needs just descriptors 1 and 2. Closing the originals means the
            // pipes reach end of file when the child exits.
            close(out[0]), close(out[1]), close(err[0]), close(err[1]);
            std::vector<char*> argv{const_cast<char*>(ASHFALLOW_RELAY_PROGRAM)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            // The child sees these variables and nothing from the test's own environment, so a
            // ticket key set in the developer's shell cannot change a result.
            std::vector<char*> envp;
            for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
            envp.push_back(nullptr);
            execve(argv[0], argv.data(), envp.data());
            // Reached only if execve fails. _exit skips the exit handlers and stdio buffers copied
            // from the test process, and 127 differs from the exit codes the tests expect.
            _exit(127);
        }
        // The parent must drop its write ends, or reads on these pipes would never see end of
        // file, even after the child has gone.
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~Program() {
        // Once waitpid has collected the child, its pid may be given to another process, so no
        // signal may be sent after that. SIGKILL cannot be caught, so the blocking wait does end.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
        close(err_);
    }

    // The first stdout line, or "" after the timeout.
    std::string ReadLine(int timeoutMs = 3000) {
        std::string line;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{out_, POLLIN, 0};
            // Waits in slices of 50 ms so that the deadline is checked again even when the child
            // prints nothing.
            if (poll(&p, 1, 50) <= 0) continue;
            char c;
            // Reading one byte at a time leaves whatever follows the newline in the pipe. End of
            // file before a newline gives "", even if part of a line had arrived.
            if (read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return "";
    }
    // Reads to end of file, so it blocks for as long as the child holds stderr open. The refusal
    // test therefore calls Wait first.
    std::string Stderr() {
        std::string s;
        char buf[512];
        ssize_t n;
        while ((n = read(err_, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
        return s;
    }
    void Signal(int sig) { kill(pid_, sig); }
    // Exit code, or -1 on a timeout or a death by signal.
    int Wait(int timeoutMs = 3000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            // WNOHANG makes this a poll, which lets a hung child end in a timeout instead of
            // hanging the test. After a timeout exited_ stays false and the destructor kills the
            // child.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    bool exited_ = false;
};

TEST(RelayProgram, RefusesBadArgumentsAndMissingKey) {
    testsupport::TempDir dir;
    // The file holds a valid key next to a misspelled setting, so the complaint must name the
    // setting without showing the key. The stream is a temporary and closes at the end of the
    // statement, before any program reads the file.
    std::ofstream(dir / "typo.json")
        << R"({"relay_ticket_key": ")" << kKeyHex << R"(", "max_clinets": 5})";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        int code;
        const char* says;
    };
    // Bad arguments, files or key text exit with 2. The last case has valid arguments but no key
    // from any source, and exits with 1.
    std::vector<Case> cases = {
        {{"--bogus"}, {}, 2, "unknown argument"},
        {{"--listen"}, {}, 2, "--listen"},
        {{"--listen", "localhost"}, {}, 2, "HOST:PORT"},
        {{"--listen=127.0.0.1:70000"}, {}, 2, "HOST:PORT"},
        {{"--settings", (dir / "missing.json").string()}, {}, 2, "cannot read"},
        {{"--settings", (dir / "typo.json").string()}, {}, 2, "unknown setting \"max_clinets\""},
        {{}, {"ASHFALLOW_RELAY_TICKET_KEY=xyz"}, 2, "64 hex digits"},
        {{"--listen", "127.0.0.1:0"}, {}, 1, "no ticket key"},
    };
    for (const Case& c : cases) {
        Program p(c.args, c.env);
        EXPECT_EQ(p.Wait(), c.code) << c.says;
        std::string err = p.Stderr();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(err.find(kKeyHex), std::string::npos) << "the key leaked into: " << err;
    }
    Program help({"--help"}, {});
    // rfind with position 0 can match only at the start, so a result of 0 means the line begins
    // with this text.
    EXPECT_EQ(help.ReadLine().rfind("usage: ashfallow-relay", 0), 0u);
    EXPECT_EQ(help.Wait(), 0);
}

TEST(RelayProgram, ServesUntilSignalledThenExitsCleanly) {
    engine::Log::SetDebugEnabled(false);
    testsupport::TempDir dir;
    std::ofstream(dir / "relay.json")
        << R"({"relay_ticket_key": ")" << kKeyHex << R"(", "peer_timeout_ms": 2000})";
    for (int sig : {SIGTERM, SIGINT}) {
        // Port 0 lets the system pick a free port, so runs do not collide. The ready line reports
        // the real port, which is parsed below for the client.
        Program p({"--listen", "127.0.0.1:0", "--settings", (dir / "relay.json").string()}, {});
        std::string ready = p.ReadLine();
        ASSERT_EQ(ready.rfind("listening on 127.0.0.1:", 0), 0u) << ready << p.Stderr();
        auto ep = relay::ParseEndpoint(ready.substr(std::strlen("listening on ")));
        ASSERT_TRUE(ep);
        ASSERT_NE(ep->port, 0);

        relay::ClientSettings s;
        s.gameVersion = "20";
        auto client = relay::MakeEnetClient(s);
        relaytest::EventLog log;
        client->AddListener(&log);
        // The ticket is issued with the relay's own key and for the same user id that Connect
        // sends. It stays valid for 60 seconds, well beyond the waits in this test.
        auto key = *ticket::ParseKey(kKeyHex);
        ASSERT_TRUE(client->Connect(
            ep->host, ep->port, "op",
            ticket::Issue(key, "op", static_cast<int64_t>(std::time(nullptr)) + 60)));
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (client->State() != relay::ClientState::Connected &&
               std::chrono::steady_clock::now() < until) {
            client->Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(client->State(), relay::ClientState::Connected);

        p.Signal(sig);
        // Keep servicing so the server's goodbye is acknowledged.
        until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (client->State() != relay::ClientState::Disconnected &&
               std::chrono::steady_clock::now() < until) {
            client->Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(p.Wait(), 0) << "signal " << sig;
        EXPECT_TRUE(log.Has("lost: server shutdown")) << "signal " << sig;
    }
    engine::Log::Reset();
}

// A guest (no user id) gets in only where the settings allow guests.
TEST(RelayProgram, RefusesGuestsUnlessTheSettingsAllowThem) {
    engine::Log::SetDebugEnabled(false);
    testsupport::TempDir dir;
    struct Case {
        const char* extra;
        const char* outcome;
    };
    // The extra text is spliced in after the key. The first case adds nothing, which shows that
    // guests are refused by default.
    for (Case c : {Case{"", "connect failed: guests not allowed"},
                   Case{R"(, "allow_guests": false)", "connect failed: guests not allowed"},
                   Case{R"(, "allow_guests": true)", "connected"}}) {
        std::ofstream(dir / "relay.json", std::ios::trunc)
            << R"({"relay_ticket_key": ")" << kKeyHex << '"' << c.extra << "}";
        Program p({"--listen", "127.0.0.1:0", "--settings", (dir / "relay.json").string()}, {});
        std::string ready = p.ReadLine();
        auto ep = relay::ParseEndpoint(ready.substr(std::strlen("listening on ")));
        ASSERT_TRUE(ep) << ready << p.Stderr();
        relay::ClientSettings s;
        s.gameVersion = "20";
        auto guest = relay::MakeEnetClient(s);
        relaytest::EventLog log;
        guest->AddListener(&log);
        ASSERT_TRUE(guest->Connect(ep->host, ep->port));
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // Waits for the first logged event instead of a client state, because refusal and success
        // both produce one.
        while (log.lines.empty() && std::chrono::steady_clock::now() < until) {
            guest->Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(log.lines.empty()) << c.extra;
        EXPECT_EQ(log.lines[0], c.outcome) << c.extra;
        // The client holds a pointer to log, which is declared later and would be destroyed first,
        // so the client is ended here.
        guest.reset();
        p.Signal(SIGTERM);
        EXPECT_EQ(p.Wait(), 0);
    }
    engine::Log::Reset();
}

}  // namespace
