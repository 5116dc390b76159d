/*
 * Exercises the object pools behind the resource manager: lending, giving back, timed release,
 * preloading and failed lookups. An instance counts as free when its own active flag is off, and
 * the tests reach that state through Release, a timer or a plain SetActive. They then take again
 * and compare pointers to see whether the pool reused an instance or made a new one. Slot counts
 * show whether the pool grew.
 */
#include "foundation/resources/resource_manager.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::GameObject;

class Pools : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::RegisterTemplate("Prefab/Effect/FX_Hit", [](GameObject&) {});
        ResourceManager::Initialize();
    }
    // Lends an instance with no parent at the origin; whether it is new or reused is for the
    // caller to check.
    GameObject* Take() {
        return ResourceManager::Load("Prefab/Effect/FX_Hit", nullptr, glm::vec3(0));
    }
    testsupport::EngineHarness h;
};

TEST_F(Pools, ReleasedInstanceIsReusedAndAFullPoolGrows) {
    GameObject* a = Take();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeSelf());
    ResourceManager::Release(a);
    EXPECT_FALSE(a->activeSelf());
    // A released instance is parked under the manager's own object.
    EXPECT_EQ(a->transform()->parent(), ResourceManager::instance()->transform());
    EXPECT_EQ(Take(), a);

    GameObject* b = Take();
    GameObject* c = Take();
    SceneObjectCache* pool = ResourceManager::LoadCache("Prefab/Effect/FX_Hit");
    EXPECT_EQ(pool->slotCount(), 3u);
    EXPECT_EQ(pool->currentIndex(), -1);  // just grew: the next scan starts at slot 0
    EXPECT_NE(b, a);
    EXPECT_NE(c, b);
    // Slots are scanned from 0 after the growth: a is still lent, so b is the first free one and
    // comes back.
    ResourceManager::Release(b);
    EXPECT_EQ(Take(), b);
}

TEST_F(Pools, InstanceUnderAHiddenParentStaysWithItsHolder) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* cell =
        ResourceManager::Load("Prefab/Effect/FX_Hit", panel->transform(), glm::vec3(1, 2, 3));
    EXPECT_EQ(cell->transform()->localPosition(), glm::vec3(1, 2, 3));
    panel->SetActive(false);
    // Hiding the panel leaves the cell's own active flag on, so the pool must still treat it as
    // lent and hand out another instance.
    EXPECT_NE(Take(), cell);
    // Switched off by its user without Release: free again where it is.
    cell->SetActive(false);
    EXPECT_EQ(Take(), cell);
}

TEST_F(Pools, DelayedReleaseLeavesALaterLendingAlone) {
    GameObject* a = Take();
    ResourceManager::ReleaseAtTime(a, 2.0f);
    // Sixty frames make one second, half of the two-second delay.
    h.Step(60);
    EXPECT_TRUE(a->activeSelf());
    ResourceManager::Release(a);  // given back early ...
    EXPECT_EQ(Take(), a);         // ... and lent to someone else
    // With the earlier 60 frames this makes 121, just past the two seconds at which the first
    // timer was due.
    h.Step(61);
    EXPECT_TRUE(a->activeSelf());  // the old timer did not take it away

    // A timer set during the current lending does count, and 121 frames carry it past its end.
    ResourceManager::ReleaseAtTime(a, 2.0f);
    h.Step(121);
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(Pools, InstancesLostWithASceneAreReplacedInTheirSlots) {
    engine::SceneManager::RegisterScene("PlayScene", [] {});
    GameObject* owner = GameObject::Create("SceneObject");
    engine::Ref<GameObject> lost =
        ResourceManager::Load("Prefab/Effect/FX_Hit", owner->transform(), glm::vec3(0));
    // The owner goes with the old scene and takes its pooled child along, leaving a slot whose
    // instance no longer exists.
    engine::SceneManager::LoadScene("PlayScene");
    h.Step();
    EXPECT_FALSE(lost);
    GameObject* fresh = Take();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
    // Still one slot: the dead entry was refilled instead of a second one being added.
    EXPECT_EQ(ResourceManager::LoadCache("Prefab/Effect/FX_Hit")->slotCount(), 1u);
}

TEST_F(Pools, MissingPathsAreAskedOfTheStoreOnce) {
    testsupport::LogCapture log;
    EXPECT_EQ(ResourceManager::Load("Prefab/Nothing", nullptr, glm::vec3(0)), nullptr);
    EXPECT_EQ(ResourceManager::Load("Prefab/Nothing", nullptr, glm::vec3(0)), nullptr);
    EXPECT_EQ(ResourceManager::LoadSprite("Icon/none"), nullptr);
    EXPECT_EQ(ResourceManager::LoadSprite("Icon/none"), nullptr);
    // Each of the two prefab loads reports its own failure, while the "file not found" lines below
    // appear once per path because the miss is remembered.
    EXPECT_EQ(log.Count("Error : object path not found"), 2u);
    EXPECT_EQ(log.Count("Error : file not found Prefab/Nothing"), 1u);
    EXPECT_EQ(log.Count("Error : file not found Icon/none"), 1u);
}

TEST_F(Pools, PreLoadFillsParkedInstances) {
    ResourceManager::PreLoad("Prefab/Effect/FX_Hit", 3);
    SceneObjectCache* pool = ResourceManager::LoadCache("Prefab/Effect/FX_Hit");
    EXPECT_EQ(pool->slotCount(), 3u);
    EXPECT_EQ(ResourceManager::instance()->transform()->childCount(), 3u);
    // Asking for 2 when 3 exist adds nothing; the count is not added on top, which would give 5.
    ResourceManager::PreLoad("Prefab/Effect/FX_Hit", 2);
    EXPECT_EQ(pool->slotCount(), 3u);
}

}  // namespace
