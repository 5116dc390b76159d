// The escape-ship cell: its countdown bar and label, and its status.

#include <gtest/gtest.h>

#include "foundation/data/records/etc_data.h"
#include "hud/ship_cell_ui.h"
#include "platform/core/game_object.h"
#include "tests/support/engine_harness.h"

namespace {

TEST(ShipCell, BarRunsFromFullToEmptyOverTheLastMinuteBeforeACall) {
    const EtcData delay{300.0f, 240.0f};
    struct Case {
        float t;
        float fill;
        int64_t seconds;
    };
    const Case cases[] = {
        {60.0f, 1.0f, 60},  // the panel appears: one minute left
        {30.5f, 30.5f / 60.0f, 30},
        {0.0f, 0.0f, 0},
        {-4.0f, 0.0f, 0},             // the clock ran past the call
        {250.0f, 10.0f / 60.0f, 10},  // early in the round the second value comes off
        {300.0f, 1.0f, 60},
    };
    for (const Case& c : cases) {
        const ShipCellUI::Countdown got = ShipCellUI::CountdownFor(c.t, &delay);
        EXPECT_FLOAT_EQ(got.fill, c.fill) << c.t;
        EXPECT_EQ(got.seconds, c.seconds) << c.t;
    }
    const EtcData flat{240.0f, 240.0f};
    EXPECT_FLOAT_EQ(ShipCellUI::CountdownFor(10.0f, &flat).fill, 0.0f);
    EXPECT_FLOAT_EQ(ShipCellUI::CountdownFor(10.0f, nullptr).fill, 0.0f);
}

TEST(ShipCell, OutHidesTheCellOnceAndInLeavesShowingToTheCaller) {
    testsupport::EngineHarness h;
    auto* cell = engine::GameObject::Create("ShipCellUI")->AddComponent<ShipCellUI>();
    cell->SetStatus(ShipCellUI::SHIPUI_STATUS::OUT);
    EXPECT_FALSE(cell->gameObject()->activeSelf());
    cell->gameObject()->SetActive(true);
    cell->SetStatus(ShipCellUI::SHIPUI_STATUS::OUT);  // unchanged: nothing happens
    EXPECT_TRUE(cell->gameObject()->activeSelf());
    cell->SetStatus(ShipCellUI::SHIPUI_STATUS::IN);
    EXPECT_TRUE(cell->gameObject()->activeSelf());
    EXPECT_EQ(cell->GetStatus(), ShipCellUI::SHIPUI_STATUS::IN);
}

}  // namespace
