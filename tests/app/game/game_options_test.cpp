/*
 * Checks how the command line becomes options, when those options ask for a window, and how the
 * frame pacer picks the next frame's time. The parser is given plain argument lists and answers
 * with an outcome, an error text and the options. The window and pacer checks pass in the display
 * state and the clock as values, so they need neither a screen nor any waiting.
 */
#include "app/game/game_options.h"

#include <chrono>

#include <gtest/gtest.h>

#include "app/game/frame_pacer.h"

namespace {

using Outcome = app::ParsedOptions::Outcome;

TEST(GameOptions, ParsesEveryFlag) {
    // Covers both spellings of a value, a separate argument as in "--frames 10" and the joined
    // form "--seed=7".
    auto r =
        app::ParseGameOptions({"--headless", "--autoplay", "--paced", "--frames", "10", "--seed=7",
                               "--lang", "ko", "--data-dir", "d", "--save-dir", "s", "--relay",
                               "127.0.0.1:5055", "--backend", "http://127.0.0.1:8080"});
    ASSERT_EQ(r.outcome, Outcome::Run) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_TRUE(r.options.paced);
    EXPECT_EQ(r.options.frames, 10);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.lang, "ko");
    EXPECT_EQ(r.options.dataDir, "d");
    EXPECT_EQ(r.options.saveDir, "s");
    ASSERT_TRUE(r.options.relay);
    EXPECT_EQ(r.options.relay->host, "127.0.0.1");
    EXPECT_EQ(r.options.relay->port, 5055);
    EXPECT_EQ(r.options.backend, "http://127.0.0.1:8080");
    // Help is an outcome of its own, neither a run nor an error.
    EXPECT_EQ(app::ParseGameOptions({"--help"}).outcome, Outcome::Help);
}

TEST(GameOptions, RejectsUnknownFlagsAndBadValues) {
    // Each list must fail as a whole. The port cases mark the range 1 to 65535 and allow digits
    // only, so a plus sign or a trailing space is refused. Switches such as --headless take no
    // value, and asking for a window or a screenshot contradicts --headless.
    const std::vector<std::vector<std::string>> bad = {
        {"--nonsense"},
        {"extra"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "1x"},
        {"--seed", "abc"},
        {"--relay", "host"},
        {"--relay", "h:0"},
        {"--relay", ":80"},
        {"--relay", "h:65536"},
        {"--relay", "h:+80"},
        {"--relay", "h:80 "},
        {"--backend", "ftp://x"},
        {"--lang", ""},
        {"--headless=yes"},
        {"--paced=1"},
        {"--screenshot"},
        {"--window=1"},
        {"--headless", "--window"},
        {"--screenshot", "a.png", "--headless"},
    };
    for (auto& args : bad) {
        auto r = app::ParseGameOptions(args);
        EXPECT_EQ(r.outcome, Outcome::Error) << args[0];
        // A refusal has to come with a text that can be shown to the user.
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(GameOptions, AWindowIsAskedForRefusedOrDecidedByTheDisplay) {
    struct Case {
        std::vector<std::string> args;
        bool display;
        bool window;
    };
    // Without flags the display decides. An explicit --window or --screenshot wants a window even
    // where no display was found, and --headless refuses one even where there is a display.
    for (const Case& c : std::vector<Case>{
             {{}, true, true},
             {{}, false, false},
             {{"--headless"}, true, false},
             {{"--window"}, false, true},
             {{"--screenshot", "shot.png"}, false, true},
         }) {
        auto r = app::ParseGameOptions(c.args);
        ASSERT_EQ(r.outcome, Outcome::Run) << r.error;
        EXPECT_EQ(app::WantsWindow(r.options, c.display), c.window)
            << (c.args.empty() ? "no flags" : c.args[0]) << ", display " << c.display;
    }
    EXPECT_EQ(app::ParseGameOptions({"--screenshot=out/a.png"}).options.screenshot, "out/a.png");
}

}  // namespace

// A paced frame waits for its slot; one that ran late is not followed by a
// rush of frames to catch up.
TEST(FramePacer, NextFrameKeepsTheRateWithoutCatchingUp) {
    using Clock = app::FramePacer::Clock;
    using std::chrono::milliseconds;
    // The clock's zero point serves as the previous slot, so the results do not depend on the real
    // time.
    const Clock::time_point t0{};
    // Both now and due are offsets from t0.
    struct Case {
        milliseconds now;
        int fps;
        milliseconds due;
    } cases[] = {
        {milliseconds(5), 50, milliseconds(20)},   // early: waits for its slot
        {milliseconds(35), 50, milliseconds(35)},  // late: starts again now
        {milliseconds(0), 0, milliseconds(16)},    // no rate set: 60 a second
        {milliseconds(0), -1, milliseconds(16)},
    };
    for (const Case& c : cases) {
        // At 50 frames a second a slot lasts 1000 / 50 = 20 ms. Asked at 5 ms, the next frame is
        // due at 20; asked at 35 ms, that slot has passed and the answer is 35, not the missed 20.
        const auto due = app::FramePacer::NextFrame(t0, t0 + c.now, c.fps) - t0;
        // The cast cuts off the fraction, so a sixtieth of a second, 16.67 ms, compares as 16.
        EXPECT_EQ(std::chrono::duration_cast<milliseconds>(due), c.due) << c.fps;
    }
}
