/*
 * Builds an engine from the test's options over temporary folders and a manual clock, and steps it
 * on request. WriteData puts resources into the data folder for the engine to read. LogCapture
 * works apart from the harness: it takes over the log's sink, keeps the lines it receives, and
 * resets the log when it goes.
 */
#include "tests/support/engine_harness.h"

#include <fstream>

namespace testsupport {

// temp_ is declared before both folders, so it already exists when their paths are built from it.
EngineHarness::EngineHarness(HarnessOptions options)
    : dataDir_(options.dataDir.empty() ? temp_ / "data" : options.dataDir),
      saveDir_(temp_ / "save") {
    std::filesystem::create_directories(dataDir_);
    std::filesystem::create_directories(saveDir_);
    wallClock_ = std::make_shared<engine::ManualWallClock>(options.wallClockUnixMillis);
    engine::EngineConfig config;
    config.fixedStep = options.step;
    config.seed = options.seed;
    config.dataDir = dataDir_;
    config.wallClock = wallClock_;
    config.device.language = options.language;
    config.device.platform = options.platform;
    config.device.screenWidth = options.screenWidth;
    config.device.screenHeight = options.screenHeight;
    config.device.dataFolder = saveDir_;
    config.device.appVersion = "1.0.0";
    engine_ = std::make_unique<engine::Engine>(std::move(config));
}

EngineHarness::~EngineHarness() {
    engine_.reset();
}

void EngineHarness::WriteData(std::string_view relativePath, std::string_view content) {
    // Never write into a shared data folder handed in by the test.
    if (!dataDir_.string().starts_with(temp_.path().string())) std::abort();
    std::filesystem::path p = dataDir_ / std::filesystem::path(relativePath);
    std::filesystem::create_directories(p.parent_path());
    // The unnamed stream closes at the end of the statement, so the content is written out before
    // the caller goes on.
    std::ofstream(p, std::ios::binary) << content;
}

void EngineHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step();
}

bool EngineHarness::StepUntil(const std::function<bool()>& cond, int maxFrames) {
    return engine_->RunUntil(cond, maxFrames);
}

LogCapture::LogCapture() {
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
        lines_.push_back((level == engine::LogLevel::Error ? "error: " : "") + std::string(line));
    });
}

LogCapture::~LogCapture() {
    engine::Log::Reset();
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

size_t LogCapture::Count(std::string_view fragment) const {
    size_t n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty
    // fragment matches every line.
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace testsupport
