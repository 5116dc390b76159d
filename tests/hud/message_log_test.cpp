#include "hud/message_log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Steps whole frames until `seconds` have passed; the ids removed, in order,
// with the frame (from 1) each went in.
std::vector<std::pair<int, int>> StepFor(MessageLog& log, float seconds, int& frame) {
    std::vector<std::pair<int, int>> removed;
    const int frames = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i) {
        ++frame;
        if (auto id = log.Step(kStep)) removed.emplace_back(*id, frame);
    }
    return removed;
}

TEST(MessageLog, EachRemovalComesThreeSecondsAfterThePrevious) {
    MessageLog log;
    int frame = 0;
    log.Add(1);
    StepFor(log, 2.0f, frame);
    log.Add(2);
    auto removed = StepFor(log, 3.5f, frame);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].first, 1);
    EXPECT_EQ(removed[0].second, 180);
    removed = StepFor(log, 1.0f, frame);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].first, 2);
    EXPECT_EQ(removed[0].second, 360);
    EXPECT_TRUE(log.entries().empty());

    // An empty log does not run its clock: a cell added later gets 3 s.
    StepFor(log, 10.0f, frame);
    const int added = frame;
    log.Add(3);
    removed = StepFor(log, 3.5f, frame);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].second - added, 180);
}

TEST(MessageLog, FourCellsInOneFrameSettleAtThreeOneRemovalPerFrame) {
    MessageLog log;
    for (int id = 1; id <= 5; ++id) log.Add(id);
    EXPECT_EQ(log.Step(kStep), 1);
    EXPECT_EQ(log.Step(kStep), 2);
    EXPECT_EQ(log.Step(kStep), std::nullopt);
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries().front().id, 5);
    // The cap reset the clock: the next removal is 3 s after the last one.
    EXPECT_LT(log.viewTime(), 2 * kStep);
}

TEST(MessageLog, CellsSlideInOneAtATimeAndSettleInRows) {
    MessageLog log;
    log.Add(1);
    log.Add(2);  // two cells, both at x -300
    log.Step(kStep);
    // The older cell moves first; the newer one waits for it.
    EXPECT_GT(log.entries()[1].position.x, MessageLog::START_X);
    EXPECT_EQ(log.entries()[0].position.x, MessageLog::START_X);
    for (int i = 0; i < 120; ++i) log.Step(kStep);
    EXPECT_EQ(log.entries()[1].position.x, 0.0f);
    EXPECT_NEAR(log.entries()[1].position.y, -62.0f, 0.5f);
    EXPECT_EQ(log.entries()[0].position.x, 0.0f);
    EXPECT_NEAR(log.entries()[0].position.y, 0.0f, 0.5f);

    // A frame of a third of a second stops at the rest position, not past it.
    MessageLog slow;
    slow.Add(7);
    slow.Step(1.0f / 3.0f);
    EXPECT_EQ(slow.entries()[0].position.x, 0.0f);
}

}  // namespace
