#include "hud/item_cast.h"

#include <gtest/gtest.h>

namespace {

constexpr float kStep = 1.0f / 60.0f;

TEST(ItemCast, MovingAMetreOrDyingCancelsAndLessKeepsTheCast) {
    struct Row {
        glm::vec3 to;
        bool alive;
        ItemCast::Tick tick;
    } rows[] = {
        {{0.99f, 0, 0}, true, ItemCast::Tick::RUNNING},
        {{0, 0, -0.99f}, true, ItemCast::Tick::RUNNING},
        {{1.0f, 0, 0}, true, ItemCast::Tick::CANCELLED},
        {{0.8f, 0, 0.6f}, true, ItemCast::Tick::CANCELLED},  // exactly 1 m diagonally
        {{0, 0, 0}, false, ItemCast::Tick::CANCELLED},
    };
    for (const Row& r : rows) {
        ItemCast cast;
        const glm::vec3 start(10, 0, 20);
        cast.Start(INVENTORY::HEAL, 3.0f, 3.0f, start);
        EXPECT_EQ(cast.Update(start + r.to, r.alive, kStep), r.tick)
            << r.to.x << "," << r.to.z << (r.alive ? "" : " dead");
    }
}

TEST(ItemCast, RunsItsTimeAndCompletesOnTheLastFrame) {
    ItemCast cast;
    EXPECT_EQ(cast.Update({}, true, kStep), ItemCast::Tick::IDLE);
    // Shortened to 2 s of 3: the progress starts at two thirds.
    cast.Start(INVENTORY::BANDAGE, 3.0f, 2.0f, {});
    EXPECT_FLOAT_EQ(cast.Remaining(), 2.0f / 3.0f);
    int frames = 1;
    while (cast.Update({}, true, kStep) == ItemCast::Tick::RUNNING) ++frames;
    EXPECT_EQ(frames, 120);
    EXPECT_FALSE(cast.IsCasting());

    // A cast shortened to nothing completes on its first frame.
    cast.Start(INVENTORY::DRINK, 1.0f, 0.0f, {});
    EXPECT_EQ(cast.Update({}, true, kStep), ItemCast::Tick::COMPLETED);

    // Another item's cast replaces the running one, from where the player is now.
    cast.Start(INVENTORY::HEAL, 3.0f, 3.0f, {});
    cast.Start(INVENTORY::BOMB, 2.0f, 2.0f, {5, 0, 0});
    EXPECT_EQ(cast.Type(), INVENTORY::BOMB);
    EXPECT_EQ(cast.Update({5.5f, 0, 0}, true, kStep), ItemCast::Tick::RUNNING);
    // A zero denominator shows an empty bar.
    cast.Start(INVENTORY::HEAL, 0.0f, 0.5f, {});
    EXPECT_EQ(cast.Remaining(), 0.0f);
}

}  // namespace
