#pragma once
// A headless engine for tests: temporary data and save folders, a fixed
// 1/60 s step, a seeded random generator, a manual wall clock and fake device
// facts. Destroying the harness tears the engine down, so every test starts
// from nothing.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

struct HarnessOptions {
    uint64_t seed = 12345;
    double step = 1.0 / 60.0;
    engine::SystemLanguage language = engine::SystemLanguage::English;
    engine::PlatformKind platform = engine::PlatformKind::LinuxDesktop;
    int screenWidth = 1136;
    int screenHeight = 640;
    // Read resources from here instead of a fresh temporary folder (tests of
    // the shipped data pass the repository's data/ folder).
    std::filesystem::path dataDir = {};
    // 2026-01-01 00:00 UTC.
    int64_t wallClockUnixMillis = 1'767'225'600'000;
};

class EngineHarness {
public:
    explicit EngineHarness(HarnessOptions options = {});
    ~EngineHarness();

    engine::Engine& engine() { return *engine_; }
    engine::ManualWallClock& wallClock() { return *wallClock_; }
    // Where resources are read from ("Data/weapon" -> dataDir()/Data/weapon.xml).
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The device's persistent data folder (saves, options).
    const std::filesystem::path& saveDir() const { return saveDir_; }

    // Writes a resource file under the data folder, making folders as needed.
    void WriteData(std::string_view relativePath, std::string_view content);

    void Step(int frames = 1);
    // Steps until cond holds after a frame; false when maxFrames ran out.
    bool StepUntil(const std::function<bool()>& cond, int maxFrames = 600);

private:
    TempDir temp_;
    std::filesystem::path dataDir_;
    std::filesystem::path saveDir_;
    std::shared_ptr<engine::ManualWallClock> wallClock_;
    std::unique_ptr<engine::Engine> engine_;
};

// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;

private:
    std::vector<std::string> lines_;
};

}  // namespace testsupport
