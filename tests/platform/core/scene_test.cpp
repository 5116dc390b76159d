/*
 * Checks how scenes are loaded, replaced and torn down, and in what order their root objects are
 * kept. A scene is registered as a function that creates its objects, and a requested load is
 * carried out while the harness steps, so the tests step before looking at the result. Handles
 * taken before a change show which objects outlived it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

class Scenes : public ::testing::Test {
protected:
    // Each scene makes one object bearing its own name, so finding that name tells whether the
    // scene has been built.
    void SetUp() override {
        SceneManager::RegisterScene("LobbyScene", [] { GameObject::Create("LobbyScene"); });
        SceneManager::RegisterScene("PlayScene", [] { GameObject::Create("PlayScene"); });
    }
    testsupport::EngineHarness h;
};

TEST_F(Scenes, ChangeDestroysSceneObjectsAndKeepsPersistentOnesWithChildren) {
    ASSERT_TRUE(SceneManager::LoadScene("LobbyScene"));
    h.Step();
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "LobbyScene");
    // Held as a handle because a raw pointer could not be checked once the object is destroyed.
    engine::Ref<GameObject> lobby = GameObject::Find("LobbyScene");
    ASSERT_TRUE(lobby);

    GameObject* manager = GameObject::Create("Manager");
    GameObject* child = GameObject::Create("Holder", manager->transform());
    engine::DontDestroyOnLoad(child);  // marks the whole root
    engine::Ref<GameObject> managerRef(manager), childRef(child);

    SceneManager::LoadScene("PlayScene");
    h.Step();
    EXPECT_FALSE(lobby);
    EXPECT_TRUE(managerRef);
    EXPECT_TRUE(childRef);
    // The child was marked, but the whole tree moved to the persistent scene, with its hierarchy
    // intact.
    EXPECT_TRUE(manager->scene()->isPersistent());
    EXPECT_EQ(GameObject::Find("Manager/Holder"), child);
    EXPECT_NE(GameObject::Find("PlayScene"), nullptr);
}

TEST_F(Scenes, RootsKeepTheirOrderWhileOthersAreDestroyed) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 12; ++i) made.push_back(GameObject::Create("r" + std::to_string(i)));
    auto names = [] {
        std::string out;
        for (GameObject* go : SceneManager::GetActiveScene()->rootObjects())
            out += go->name() + " ";
        return out;
    };
    // Two ways of removal: r1 goes at once, r4 at the end of the step.
    engine::DestroyImmediate(made[1]);
    engine::Destroy(made[4]);
    h.Step();
    EXPECT_EQ(names(), "r0 r2 r3 r5 r6 r7 r8 r9 r10 r11 ");
    // The index counts only the roots still present: r0, r2 and r3 come before r5.
    EXPECT_EQ(made[5]->transform()->GetSiblingIndex(), 3);

    // Most of the rest at once, then order changes and new roots on top.
    for (int i : {0, 2, 6, 7, 8, 10}) engine::DestroyImmediate(made[static_cast<size_t>(i)]);
    // Left at this point are r3 r5 r9 r11. Moving r11 to the front, adding new at the end and then
    // moving r3 behind it gives r11 r5 r9 new r3.
    made[11]->transform()->SetAsFirstSibling();
    GameObject::Create("new");
    made[3]->transform()->SetAsLastSibling();
    EXPECT_EQ(names(), "r11 r5 r9 new r3 ");
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 5u);
    EXPECT_EQ(GameObject::Find("r9"), made[9]);
    EXPECT_EQ(GameObject::Find("r8"), nullptr);
}

TEST_F(Scenes, AsyncLoadReportsProgressOverAtLeastOneFrame) {
    auto op = SceneManager::LoadSceneAsync("PlayScene");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    h.Step();
    // The first step only moves the progress on; the scene's objects appear in the second, so
    // callers have at least one frame in which to show it.
    EXPECT_FALSE(op->isDone());
    EXPECT_GT(op->progress(), 0.0f);
    EXPECT_EQ(GameObject::Find("PlayScene"), nullptr);
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("PlayScene"), nullptr);
}

TEST_F(Scenes, ObjectsMadeWhileASceneIsTornDownGoWithIt) {
    struct LeavesDebris : engine::Behaviour {
        // Runs while the old scene is being cleared, so its object is created after the teardown
        // has begun.
        void OnDestroy() override { GameObject::Create("Debris"); }
    };
    SceneManager::RegisterScene("Field",
                                [] { GameObject::Create("ctl")->AddComponent<LeavesDebris>(); });
    SceneManager::LoadScene("Field");
    h.Step();
    SceneManager::LoadScene("PlayScene");
    h.Step();
    EXPECT_EQ(GameObject::Find("Debris"), nullptr);
    // The one object left is that of PlayScene, so the debris is gone entirely and not merely
    // hidden from the search by name.
    EXPECT_EQ(h.engine().world().objectCount(), 1u);
}

TEST_F(Scenes, UnknownSceneIsRefused) {
    testsupport::LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // The asynchronous form reports an unknown name by returning no operation, so its result has
    // to be checked before use.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(Scenes, SceneObjectsStartOnTheFrameAfterTheLoad) {
    struct Probe : engine::Behaviour {
        int64_t startFrame = -1;
        void Start() override { startFrame = engine::Time::frameCount(); }
    };
    SceneManager::RegisterScene("TrainingScene",
                                [] { GameObject::Create("ctl")->AddComponent<Probe>(); });
    SceneManager::LoadScene("TrainingScene");
    h.Step();
    auto* probe = engine::FindObjectOfType<Probe>();
    ASSERT_NE(probe, nullptr);
    // Still the initial value: the object exists after the loading frame, but Start has not run.
    EXPECT_EQ(probe->startFrame, -1);
    h.Step();
    // The first step was frame 1, which built the scene; Start comes in frame 2.
    EXPECT_EQ(probe->startFrame, 2);
}

}  // namespace
