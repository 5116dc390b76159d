// ashfallow-backend: the game backend server, and the operator's news tool.
// Exit status: 0 done, 1 failure while running, 2 bad command line or settings.

#include "online/leaderboard_names.h"
#include "platform/backend/news_publisher.h"
#include "platform/backend/server.h"
#include "platform/backend/server_command_line.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include <pthread.h>

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

int Serve(backend::ServeCommand& cmd) {
    // Block the stop signals before any thread starts, so every thread
    // inherits the mask and only sigwait() below sees them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    // A client that goes away mid-answer must not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    // The game's boards, unless the settings name others.
    if (cmd.settings.leaderboards.empty()) cmd.settings.leaderboards = GameLeaderboards();
    try {
        backend::Server server(backend::ServerOptions{cmd.db, cmd.settings, {}, {}});
        int port = server.Start(cmd.host, cmd.port);
        std::printf("listening on %s:%d\n", cmd.host.c_str(), port);
        std::fflush(stdout);
        int received = 0;
        sigwait(&stop, &received);
        server.Stop();
    } catch (const std::exception& e) {
        std::cerr << "ashfallow-backend: " << e.what() << "\n";
        return kFailure;
    }
    return 0;
}

int NewsAdd(const backend::NewsAddCommand& cmd) {
    std::ifstream in(cmd.body_file, std::ios::binary);
    std::ostringstream body;
    if (in) body << in.rdbuf();
    if (!in || in.bad()) {
        std::cerr << "ashfallow-backend: cannot read body file '" << cmd.body_file.string()
                  << "'\n";
        return kUsage;
    }
    try {
        backend::SystemClock clock;
        int64_t id = backend::PublishNews(cmd.db, cmd.title, body.str(), clock);
        std::printf("added news %lld\n", static_cast<long long>(id));
    } catch (const backend::NewsError& e) {
        std::cerr << "ashfallow-backend: " << e.what() << "\n";
        return kUsage;
    } catch (const std::exception& e) {
        std::cerr << "ashfallow-backend: " << e.what() << "\n";
        return kFailure;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    backend::Command command;
    try {
        command = backend::ParseCommandLine(args, Env);
    } catch (const backend::UsageError& e) {
        std::cerr << "ashfallow-backend: " << e.what() << "\n(see ashfallow-backend --help)\n";
        return kUsage;
    }
    if (std::holds_alternative<backend::HelpCommand>(command)) {
        std::cout << backend::UsageText();
        return 0;
    }
    if (auto* news = std::get_if<backend::NewsAddCommand>(&command)) return NewsAdd(*news);
    return Serve(std::get<backend::ServeCommand>(command));
}
