#include "match/object_manager.h"

#include <gtest/gtest.h>

#include "tests/support/engine_harness.h"

namespace {

TEST(ObjectManager, BotListIgnoresNullAndRepeats) {
    testsupport::EngineHarness h;
    // The registry only keeps the pointers; these stand in for bots.
    auto* a = reinterpret_cast<AIPlayer*>(uintptr_t{0x1000});
    auto* b = reinterpret_cast<AIPlayer*>(uintptr_t{0x2000});
    ObjectManager::AddAI(nullptr);
    ObjectManager::AddAI(a);
    ObjectManager::AddAI(b);
    ObjectManager::AddAI(a);
    EXPECT_EQ(ObjectManager::GetAIList(), (std::vector<AIPlayer*>{a, b}));
    ObjectManager::RemoveAI(a);
    ObjectManager::RemoveAI(a);
    EXPECT_EQ(ObjectManager::GetAIList(), (std::vector<AIPlayer*>{b}));
}

TEST(ObjectManager, ListStartsEmptyWithEveryEngine) {
    {
        testsupport::EngineHarness h;
        ObjectManager::AddAI(reinterpret_cast<AIPlayer*>(uintptr_t{0x1000}));
    }
    testsupport::EngineHarness h;
    EXPECT_TRUE(ObjectManager::GetAIList().empty());
}

}  // namespace
