#include "online/backend_manager.h"

#include <gtest/gtest.h>

#include "foundation/util/util.h"
#include "platform/core/game_object.h"
#include "tests/support/engine_harness.h"

namespace {

TEST(BackendManager, ServerTimeStartsAtTheDeviceClockAndAdvancesOnRequest) {
    testsupport::EngineHarness h;
    BackendManager::Initialize();
    const int64_t start = Util::GetSystemTime();
    EXPECT_EQ(BackendManager::GetNetworkTime(false), start);
    h.wallClock().AdvanceSeconds(90.5);
    EXPECT_EQ(BackendManager::GetNetworkTime(false), start);
    EXPECT_EQ(BackendManager::GetNetworkTime(true), start + 90);
    EXPECT_EQ(BackendManager::GetSession(), start);
    EXPECT_FALSE(BackendManager::GetUsername());
}

TEST(BackendManager, AnExistingHolderIsAdoptedWithoutASessionStamp) {
    testsupport::EngineHarness h;
    engine::GameObject::Create("Holder")->AddComponent<BackendManager>();
    BackendManager::Initialize();
    BackendManager::Initialize();
    EXPECT_EQ(BackendManager::GetSession(), 0);
    EXPECT_EQ(engine::FindObjectsOfType<BackendManager>().size(), 1u);
}

}  // namespace
