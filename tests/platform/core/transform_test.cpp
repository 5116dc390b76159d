/*
 * Pins down the conventions of Transform: how angles map to directions, what reparenting keeps,
 * how siblings are ordered, and who is told of a change. The two table-driven tests run a list of
 * changes against one small hierarchy. Their cases share that state and run in order, so a later
 * case may rely on what an earlier one left behind. Watchers are called back on a change, while
 * the version number lets a caller find out afterwards that something changed.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/game_object.h"
#include "tests/support/engine_harness.h"
#include "tests/support/vector_expect.h"

namespace {

using engine::GameObject;

using testsupport::ExpectNear;

class TransformTest : public ::testing::Test {
protected:
    testsupport::EngineHarness h;
};

TEST_F(TransformTest, YawTurnsForwardTowardsPositiveX) {
    auto* t = GameObject::Create("t")->transform();
    for (float yaw : {0.0f, 30.0f, 90.0f, 180.0f, 270.0f}) {
        t->SetEulerAngles({0, yaw, 0});
        float r = glm::radians(yaw);
        // Yaw 0 faces +z and yaw 90 faces +x, so forward is (sin, 0, cos) of the yaw.
        ExpectNear(t->forward(), {std::sin(r), 0, std::cos(r)});
        EXPECT_NEAR(t->eulerAngles().y, yaw, 1e-3f);
    }
    // Positive pitch looks down, positive roll turns right towards up.
    t->SetEulerAngles({90, 0, 0});
    ExpectNear(t->forward(), {0, -1, 0});
    t->SetEulerAngles({0, 0, 90});
    ExpectNear(t->right(), {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTripInZeroTo360) {
    // All three angles are compared one by one, so an equal rotation written with other angles
    // would fail. Inputs stay within 0 to 360, the range QuatToEuler answers in.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 200, 5), glm::vec3(0, 359, 0)}) {
        glm::vec3 back = engine::QuatToEuler(engine::EulerToQuat(e));
        ExpectNear(back, e, 1e-2f);
    }
    // A negative angle comes back as its equal in that range: -90 reads as 270.
    ExpectNear(engine::QuatToEuler(engine::EulerToQuat({0, -90, 0})), {0, 270, 0}, 1e-2f);
}

TEST_F(TransformTest, SetParentKeepsOrMovesWorldPlacement) {
    auto* parent = GameObject::Create("p")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});

    auto* kept = GameObject::Create("kept")->transform();
    kept->SetPosition({1, 2, 3});
    // With true the world placement wins and the local values are worked out anew: under a parent
    // scaled by 2, a world scale of 1 needs a local scale of 0.5.
    kept->SetParent(parent, true);
    ExpectNear(kept->position(), {1, 2, 3});
    ExpectNear(kept->lossyScale(), {1, 1, 1});
    EXPECT_NEAR(kept->eulerAngles().y, 0.0f, 1e-3f);

    auto* moved = GameObject::Create("moved")->transform();
    moved->SetPosition({0, 0, 1});
    // With false the local values stay as they were and the object jumps in the world.
    moved->SetParent(parent, false);
    ExpectNear(moved->localPosition(), {0, 0, 1});
    // Local (0,0,1) under a parent at x=10 turned 90° and scaled 2: world (12, 0, 0).
    ExpectNear(moved->position(), {12, 0, 0});
    ExpectNear(parent->InverseTransformPoint(moved->position()), {0, 0, 1});

    // Leaving the parent with true keeps the world position, and only "kept" remains as a child.
    moved->SetParent(nullptr, true);
    ExpectNear(moved->position(), {12, 0, 0});
    EXPECT_EQ(parent->childCount(), 1u);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto* t = GameObject::Create("t")->transform();
    t->SetPosition({1, 0, 1});
    t->LookAt({4, 0, 5});
    // From (1,0,1) to (4,0,5) is (3,0,4), of length 5, so forward is (0.6, 0, 0.8).
    ExpectNear(t->forward(), glm::normalize(glm::vec3(3, 0, 4)));
    t->LookAt({1, 5, 1});  // straight up still gives a valid rotation
    ExpectNear(t->forward(), {0, 1, 0});
}

// Both children share a name, so Find has to choose, and it takes the first one in sibling order.
TEST_F(TransformTest, SiblingOrderControlsFindOrder) {
    auto* root = GameObject::Create("root")->transform();
    auto* a = GameObject::Create("x", root)->transform();
    auto* b = GameObject::Create("x", root)->transform();
    EXPECT_EQ(root->Find("x"), a);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->Find("x"), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
}

struct CountingWatcher : engine::TransformWatcher {
    int calls = 0;
    void OnTransformChanged() override { ++calls; }
};

TEST_F(TransformTest, WatchersHearOfTheirOwnAndTheirParentsChangesOnly) {
    auto* top = GameObject::Create("top")->transform();
    auto* mid = GameObject::Create("mid", top)->transform();
    auto* leaf = GameObject::Create("leaf", mid)->transform();
    auto* other = GameObject::Create("other")->transform();
    CountingWatcher w;
    // The watcher sits on the middle object, so the cases can tell changes from above, from itself
    // and from below apart.
    mid->AddWatcher(&w);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool heard;
    };
    // Order matters here: "same place again" repeats the move before it, and "old parent moves" is
    // silent only because "reparented" has already run.
    const Case cases[] = {
        {"own move",
         [&] {
             mid->SetLocalPosition({1, 0, 0});
         },
         true},
        {"same place again",
         [&] {
             mid->SetLocalPosition({1, 0, 0});
         },
         false},
        {"parent turns",
         [&] {
             top->SetEulerAngles({0, 90, 0});
         },
         true},
        {"parent scales",
         [&] {
             top->SetLocalScale({2, 2, 2});
         },
         true},
        {"child moves",
         [&] {
             leaf->SetPosition({5, 5, 5});
         },
         false},
        {"unrelated object moves",
         [&] {
             other->SetPosition({3, 0, 0});
         },
         false},
        {"reparented", [&] { mid->SetParent(other); }, true},
        {"old parent moves",
         [&] {
             top->SetPosition({9, 9, 9});
         },
         false},
        {"new parent moves",
         [&] {
             other->Translate({0, 1, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        w.calls = 0;
        c.change();
        // Only whether a call came is compared, not how many, since one change may be reported
        // more than once.
        EXPECT_EQ(w.calls > 0, c.heard) << c.what;
    }

    // The watcher is a local and dies before the fixture's harness does, so it must be taken off
    // the transform first. The moves after this cover both the parent and the object itself.
    mid->RemoveWatcher(&w);
    w.calls = 0;
    other->SetPosition({0, 0, 0});
    mid->SetPosition({4, 0, 0});
    EXPECT_EQ(w.calls, 0);
}

TEST_F(TransformTest, AWatchedObjectCanBeDestroyedAndItsParentStillMoves) {
    // Registers on enable and leaves on disable, so its pointer is off the transform's list before
    // the component goes away.
    struct Watching : engine::Behaviour, engine::TransformWatcher {
        int calls = 0;
        void OnEnable() override { transform()->AddWatcher(this); }
        void OnDisable() override { transform()->RemoveWatcher(this); }
        void OnTransformChanged() override { ++calls; }
    };
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    auto* watching = child->AddComponent<Watching>();
    parent->transform()->SetPosition({1, 0, 0});
    EXPECT_EQ(watching->calls, 1);
    engine::Destroy(child);
    // The destroy is carried through by this step, so watching must not be read after it.
    h.Step();
    parent->transform()->SetPosition({2, 0, 0});  // nothing left below to tell
    EXPECT_EQ(parent->transform()->childCount(), 0u);
}

TEST_F(TransformTest, VersionGrowsWithLocalPlacementChildrenAndActivity) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root->transform());
    auto* b = GameObject::Create("b", root->transform());
    engine::Transform* t = root->transform();

    struct Case {
        const char* what;
        std::function<void()> change;
        bool grows;
    };
    // These cases build on each other too: the child has to be switched off while it still hangs
    // under root, before it is taken away.
    const Case cases[] = {
        {"moved",
         [&] {
             t->SetLocalPosition({0, 1, 0});
         },
         true},
        {"moved to where it is",
         [&] {
             t->SetLocalPosition({0, 1, 0});
         },
         false},
        {"a child moved",
         [&] {
             a->transform()->SetLocalPosition({1, 0, 0});
         },
         false},
        {"children reordered", [&] { b->transform()->SetAsFirstSibling(); }, true},
        {"a child switched off", [&] { a->SetActive(false); }, true},
        {"a child added", [&] { GameObject::Create("c", t); }, true},
        {"a child taken away", [&] { a->transform()->SetParent(nullptr); }, true},
        {"switched off itself", [&] { root->SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        uint64_t before = t->version();
        c.change();
        // A child's own move leaves the parent's version alone, while a change in the set, order
        // or activity of the children raises it.
        EXPECT_EQ(t->version() > before, c.grows) << c.what;
        // A single transform's version can never run ahead of the shared counter.
        EXPECT_LE(t->version(), engine::Transform::CurrentVersion()) << c.what;
    }
}

}  // namespace
