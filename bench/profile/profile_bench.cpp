// Loading the profile file: an ordinary profile, and one whose owned lists
// are as long as the one-line bound lets them be; the time per entry must
// stay flat as the lists grow. And the cost of one save.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/data/load_game_data.h"
#include "foundation/util/util.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "profile/user_manager.h"

namespace {

namespace fs = std::filesystem;

// A save folder of its own for the run, removed at the end.
struct BenchFolder {
    fs::path path =
        fs::temp_directory_path() / ("ashfallow-profile-bench-" + std::to_string(::getpid()));
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A profile with `entries` distinct ids in each owned list.
std::string ProfileWithLists(int entries) {
    std::string text = R"(<save><info food="100" kc="5"/>)";
    for (auto [list, child] :
         {std::pair{"emoticon_list", "emoticon"}, std::pair{"skin_list", "skin"},
          std::pair{"collected_weapon_list", "weapon"}}) {
        text += std::string("<") + list + ">";
        for (int id = 0; id < entries; ++id)
            text += std::string("<") + child + " id=\"" + std::to_string(100000 + id) + "\"/>";
        text += std::string("</") + list + ">";
    }
    return text + "</save>";
}

engine::EngineConfig Config(const BenchFolder& folder) {
    engine::Log::SetDebugEnabled(false);
    engine::EngineConfig config;
    config.dataDir = ASHFALLOW_SHIPPED_DATA_DIR;
    config.device.dataFolder = folder.path;
    return config;
}

void BM_LoadProfile(benchmark::State& state) {
    BenchFolder folder;
    engine::Engine eng(Config(folder));
    std::string error;
    if (!LoadGameData(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto entries = static_cast<int>(state.range(0));
    if (!Util::WriteStringToFile(ProfileWithLists(entries), UserManager::SAVE_FILE)) {
        state.SkipWithError("the profile could not be written");
        return;
    }
    for (auto _ : state)
        if (!UserManager::Load()) state.SkipWithError("the profile did not load");
    state.SetItemsProcessed(state.iterations() * entries * 3);
    state.counters["file_bytes"] =
        static_cast<double>(fs::file_size(folder.path / UserManager::SAVE_FILE));
}
// 12,000 entries a list is close to the 1 MB bound.
BENCHMARK(BM_LoadProfile)->Arg(10)->Arg(1000)->Arg(4000)->Arg(12000)->Unit(benchmark::kMillisecond);

// One save of a new profile: the backup copy and the new file, each written
// and flushed (so the figure depends on the disk under the temp folder).
void BM_SaveProfile(benchmark::State& state) {
    BenchFolder folder;
    engine::Engine eng(Config(folder));
    std::string error;
    if (!LoadGameData(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    UserManager::Clear();
    for (auto _ : state)
        if (!UserManager::Save()) state.SkipWithError("the profile was not saved");
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond);

}  // namespace
