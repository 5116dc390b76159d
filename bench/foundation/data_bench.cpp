// The start-up load of the shipped game data (also a second client's in the
// same process), and the lookups every
// subsystem makes of it during a match (text by id, weapon by name, the
// scans by id and by item name).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "foundation/data/data_manager.h"
#include "foundation/data/load_game_data.h"
#include "foundation/strings/string_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

engine::EngineConfig BenchConfig() {
    engine::Log::SetDebugEnabled(false);  // one "game data loaded" line per run is noise here
    engine::EngineConfig c;
    c.dataDir = ASHFALLOW_SHIPPED_DATA_DIR;
    c.device.dataFolder = std::filesystem::temp_directory_path();
    return c;
}

// A fresh engine each time, so every file is read and parsed again.
void BM_LoadShippedData(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine eng(BenchConfig());
        std::string error;
        if (!LoadGameData(&error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_LoadShippedData)->Unit(benchmark::kMillisecond);

// A second game client in the same process loads its own copy of the data
// while the first client's copy stays loaded.
void BM_LoadShippedDataForASecondClient(benchmark::State& state) {
    engine::Engine first(BenchConfig());
    std::string error;
    if (!LoadGameData(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        engine::Engine second(BenchConfig());
        if (!LoadGameData(&error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_LoadShippedDataForASecondClient)->Unit(benchmark::kMillisecond);

template <typename Fn>
void WithData(benchmark::State& state, Fn&& lookup) {
    engine::Engine eng(BenchConfig());
    std::string error;
    if (!LoadGameData(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) lookup();
}

void BM_StringById(benchmark::State& state) {
    WithData(state, [] { benchmark::DoNotOptimize(StringManager::GetString("net_join_failed")); });
}
BENCHMARK(BM_StringById);

void BM_WeaponByName(benchmark::State& state) {
    WithData(state, [] { benchmark::DoNotOptimize(DataManager::GetWeaponData("Zombie_ACID")); });
}
BENCHMARK(BM_WeaponByName);

void BM_WeaponById(benchmark::State& state) {
    WithData(state, [] { benchmark::DoNotOptimize(DataManager::GetWeaponData(2905)); });
}
BENCHMARK(BM_WeaponById);

void BM_ItemByName(benchmark::State& state) {
    WithData(state, [] { benchmark::DoNotOptimize(DataManager::GetItemData("food_fake")); });
}
BENCHMARK(BM_ItemByName);

}  // namespace
