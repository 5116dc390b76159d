#pragma once
// A MatchRig of whole game clients playing the two-team mode with the fake
// characters: each client has its roster and templates, and the play
// scene's per-frame room clock and two-team timeline (MatchDriver), which
// runs once the test enables it.

#include <array>
#include <cstddef>
#include <utility>

#include "match/network_manager.h"
#include "match/play_manager.h"
#include "tests/match/fake_characters.h"
#include "tests/match/relay_match.h"
#include "tests/support/match_rig.h"

namespace matchtest {

template <size_t N>
class ClientWorld {
public:
    explicit ClientWorld(testsupport::MatchRigOptions options) : rig(WithClients(options)) {
        for (size_t i = 0; i < N; ++i) {
            rig[i].Do([&] {
                PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
                chars[i].Install();
                chars[i].lastBotId = &lastBotId;
                chars[i].roster.createTeamBot = [this, i] {
                    ++botsMade[i];
                    chars[i].CreateBot();
                };
                rig[i].engine().AddHook(engine::FramePhase::Physics,
                                        [d = &drivers[i]] { d->Frame(); });
            });
        }
    }

    // The client joins the way the lobby does (a random join, else a new
    // room) and resumes the queue the way the match scene does.
    void Join(size_t i) {
        rig[i].Do([&] {
            NetworkManager::JoinRoom(0, 0, [this, i](bool ok, int) {
                joined[i] = ok;
                if (ok) NetworkManager::SetMessageQueueRunning(true);
            });
        });
    }
    template <typename F>
    auto In(size_t i, F&& f) {
        return rig[i].Do(std::forward<F>(f));
    }
    size_t Bots(size_t i) {
        return In(i, [&] { return chars[i].roster.GetAICount(); });
    }
    size_t Players(size_t i) {
        return In(i, [&] { return chars[i].roster.Live(chars[i].roster.players).size(); });
    }
    void EnableTimeline() {
        for (auto& d : drivers) d.enabled = true;
    }

    testsupport::MatchRig rig;
    std::array<FakeCharacters, N> chars;
    std::array<MatchDriver, N> drivers;
    std::array<bool, N> joined{};
    std::array<int, N> botsMade{};
    int lastBotId = 0;

private:
    static testsupport::MatchRigOptions WithClients(testsupport::MatchRigOptions o) {
        o.clients = N;
        return o;
    }
};

}  // namespace matchtest
