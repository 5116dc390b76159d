// The match frame: seven whole clients in one room on the field map (the
// local player and six other players' copies on each), the master's first
// wave of 40 zombies and 3 bots with their agents, every client's interface
// and the effects of their shots. Each client is played by the autoplay
// pilot (moving, turning, shooting, using items) between its frames; the
// pilots shoot only at one another and leave the zombies and bots be, so
// the wave stays (the bots still hunt zombies, and the master sends more),
// and the time-limit mode brings killed players back.
// Reported: the CPU time of one client's own frame, on the master (arg 1)
// and on a client that is not the master (arg 0); the pilot's work and the
// other clients' frames are not counted.
//
// Templates the game does not register yet (zombies, bots, field objects
// still to come) get stand-ins, so the registry holds the full count; once
// the game registers them, their real kinds are measured instead.

#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game/autoplay_pilot.h"
#include "combat/combat_templates.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/records/item_data.h"
#include "foundation/data/records/zombie_data.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/relay/in_process_network.h"
#include "scenes/play_scene.h"
#include "scenes/play_scene_builder.h"
#include "tests/support/match_rig.h"
#include "world/ai_player.h"
#include "world/drop_box.h"
#include "world/item_box.h"
#include "world/zombie.h"

namespace {

constexpr size_t kClients = 7;
constexpr size_t kMaster = 0;
constexpr size_t kOther = 1;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void StandInWhereMissing(const std::string& path, engine::TemplateBuilder builder) {
    if (!engine::Resources::Load<engine::Template>(path))
        engine::Resources::RegisterTemplate(path, std::move(builder));
}

void RegisterStandIns() {
    auto zombie = [](engine::GameObject& r) {
        r.AddComponent<NetworkView>();
        r.AddComponent<Zombie>();
    };
    StandInWhereMissing("Prefab/Zombie", zombie);
    StandInWhereMissing("Prefab/Zombie_Treasure", zombie);
    for (int id = 1; id <= 1000; ++id)
        if (const ZombieData* z = DataManager::GetZombieData(id))
            StandInWhereMissing("Prefab/Zombie_Special_" + std::to_string(z->_id), zombie);
    StandInWhereMissing("Prefab/AIPlayer", [](engine::GameObject& r) {
        BuildCharacter(r, [](engine::GameObject& o) { return o.AddComponent<AIPlayer>(); });
    });
    for (int id = 1; id <= DataManager::GetItemCount(); ++id)
        if (const ItemData* item = DataManager::GetItemData(id))
            StandInWhereMissing("Prefab/Items/" + item->_name, [](engine::GameObject& r) {
                r.AddComponent<NetworkView>();
                r.AddComponent<ItemBox>();
            });
    for (auto [path, type] : {std::pair{"Prefab/Items/DropBox", DROPBOX_TYPE::NONE},
                              std::pair{"Prefab/Items/ChickenBox", DROPBOX_TYPE::CHICKEN}}) {
        const DROPBOX_TYPE kind = type;
        StandInWhereMissing(
            path, [kind](engine::GameObject& r) { r.AddComponent<DropBox>()->_type = kind; });
    }
}

testsupport::MatchRigOptions RigOptions() {
    testsupport::MatchRigOptions o;
    o.clients = kClients;
    // Frames run ahead of the real clock here.
    o.limits.maxMessagesPerSecond = 1000000;
    return o;
}

struct Match {
    testsupport::MatchRig rig{RigOptions()};
    std::vector<std::unique_ptr<app::MatchPilot>> pilots;

    bool Playing(size_t i) {
        return rig[i].Do([] {
            Player* me = ObjectManager::GetPlayer();
            return PlayScene::Current() && me && me->IsContol();
        });
    }
    // One frame of every client, each followed by its pilot's turn; returns
    // the CPU seconds of client `timed`'s own frame.
    double Round(size_t timed) {
        double spent = 0.0;
        for (size_t i = 0; i < rig.size(); ++i) {
            const double start = ThreadCpuSeconds();
            rig[i].Step();
            if (i == timed) spent = ThreadCpuSeconds() - start;
            rig[i].Do([&] { pilots[i]->Frame(); });
        }
        return spent;
    }

    // Everyone in the room, past the start prompt and the countdown.
    bool Start() {
        for (size_t i = 0; i < rig.size(); ++i) {
            pilots.push_back(std::make_unique<app::MatchPilot>(100 + i));
            pilots.back()->SetPlayersOnly(true);
            relay::InProcessNetwork* net = &rig.relay();
            rig[i].Do([net] {
                PlayManager::SetMode(PLAY_MODE::TIMELIMIT);
                RegisterPlayScenes();
                RegisterStandIns();
                engine::SceneManager::RegisterScene("LobbyScene",
                                                    [] { engine::GameObject::Create("Lobby"); });
                NetworkManager::SetTransportFactory(
                    [net](const relay::ClientSettings&) { return net->NewTransport(); });
            });
        }
        auto enter = [&](size_t i) {
            rig[i].Do([] {
                NetworkManager::JoinRoom(0, 0, [](bool ok, int) {
                    if (ok) engine::SceneManager::LoadScene("PlayScene");
                });
            });
        };
        auto inScene = [&](size_t i) {
            return rig[i].Do([] { return PlayScene::Current() && ObjectManager::GetPlayer(); });
        };
        enter(kMaster);
        if (!rig.StepUntil([&] { return inScene(kMaster); })) return false;
        for (size_t i = 1; i < rig.size(); ++i) enter(i);
        if (!rig.StepUntil([&] {
                for (size_t i = 0; i < rig.size(); ++i)
                    if (!inScene(i)) return false;
                return true;
            }))
            return false;
        // The pilots answer the start prompts; then the countdown plays.
        for (int round = 0; round < 1200; ++round) {
            Round(kMaster);
            bool all = true;
            for (size_t i = 0; i < rig.size(); ++i) all = all && Playing(i);
            if (all) return true;
        }
        return false;
    }
};

void BM_MatchFrame(benchmark::State& state) {
    const bool master = state.range(0) != 0;
    const size_t timed = master ? kMaster : kOther;
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    auto match = std::make_unique<Match>();
    if (!match->Start()) {
        engine::Log::Reset();
        state.SkipWithError("the clients did not all reach the match");
        return;
    }
    if (match->rig[timed].Do([] { return NetworkManager::IsMasterClient(); }) != master) {
        engine::Log::Reset();
        state.SkipWithError("the timed client is not what it should be");
        return;
    }
    // The field when the measured play begins, and (below) when it ends.
    match->rig[timed].Do([&] {
        state.counters["zombies_start"] =
            static_cast<double>(ObjectManager::GetZombieList().size());
        state.counters["bots_start"] = static_cast<double>(ObjectManager::GetAIList().size());
    });
    for (auto _ : state) state.SetIterationTime(match->Round(timed));

    match->rig[timed].Do([&] {
        state.counters["players"] = static_cast<double>(ObjectManager::GetPlayerList().size());
        state.counters["zombies"] = static_cast<double>(ObjectManager::GetZombieList().size());
        state.counters["bots"] = static_cast<double>(ObjectManager::GetAIList().size());
        state.counters["boxes"] = static_cast<double>(ObjectManager::GetBoxList().size());
        state.counters["objects"] =
            static_cast<double>(engine::Engine::Current().world().objectCount());
    });
    int shots = 0;
    for (auto& pilot : match->pilots) shots += pilot->shotsHeld();
    state.counters["shot_frames"] = shots;
    match.reset();
    engine::Log::Reset();
}

// 30 s of play measured after the start.
BENCHMARK(BM_MatchFrame)
    ->ArgName("master")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1800)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
