// The start-up load of the shipped game data (also a second client's in the
// same process), and the lookups every
// subsystem makes of it during a match (text by id, weapon by name, the
// scans by id and by item name).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <malloc.h>

#include <pugixml.hpp>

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

// A fresh engine each time, so every file is read and parsed again; only
// the load is timed, not making and ending the engine.
void BM_LoadShippedData(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Engine eng(BenchConfig());
            state.ResumeTiming();
            std::string error;
            if (!LoadGameData(&error)) state.SkipWithError(error.c_str());
            state.PauseTiming();
        }
        state.ResumeTiming();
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

std::vector<std::filesystem::path> TableFiles() {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(ASHFALLOW_SHIPPED_DATA_DIR) / "Data"))
        if (entry.path().extension() == ".xml") out.push_back(entry.path());
    return out;
}

// Every table file read whole and parsed by pugixml, nothing more.
size_t BareParseOfTables(const std::vector<std::filesystem::path>& files) {
    size_t nodes = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string buffer = text.str();
        pugi::xml_document doc;
        if (doc.load_buffer(buffer.data(), buffer.size())) nodes += !doc.first_child().empty();
    }
    return nodes;
}

// The same files read and parsed by pugixml's own load_file (in place).
size_t PugixmlLoadFileOfTables(const std::vector<std::filesystem::path>& files) {
    size_t nodes = 0;
    for (const auto& file : files) {
        pugi::xml_document doc;
        if (doc.load_file(file.c_str())) nodes += !doc.first_child().empty();
    }
    return nodes;
}

// The whole start-up load beside a bare parse of the same table files, in
// turns; "load_over_parse" is how many times the bare parse the load costs,
// "load_over_load_file" the same against pugixml reading the files itself
// and parsing them in place (the engine the load goes into is made and
// ended outside the timing).
void BM_LoadBesideBareParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // The allocator keeps what is freed rather than handing it back to the
    // system: otherwise whichever side follows the engine's teardown pays for
    // faulting those pages in again, and the ratio moves by a fifth with how
    // the load happens to free its memory.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const auto files = TableFiles();
    double load = 0.0, parse = 0.0, loadFile = 0.0;
    for (auto _ : state) {
        double loaded = 0.0;
        {
            engine::Engine eng(BenchConfig());
            auto t0 = Clock::now();
            std::string error;
            if (!LoadGameData(&error)) state.SkipWithError(error.c_str());
            loaded = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(BareParseOfTables(files));
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(PugixmlLoadFileOfTables(files));
        auto t3 = Clock::now();
        load += loaded;
        parse += std::chrono::duration<double>(t2 - t1).count();
        loadFile += std::chrono::duration<double>(t3 - t2).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = load * 1e3 / n;
    state.counters["parse_ms"] = parse * 1e3 / n;
    state.counters["load_file_ms"] = loadFile * 1e3 / n;
    state.counters["load_over_parse"] = parse > 0.0 ? load / parse : 0.0;
    state.counters["load_over_load_file"] = loadFile > 0.0 ? load / loadFile : 0.0;
}
BENCHMARK(BM_LoadBesideBareParse)->Unit(benchmark::kMillisecond);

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
