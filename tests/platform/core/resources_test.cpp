#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::GameObject;
using engine::Resources;

class ResourcesTest : public ::testing::Test {
protected:
    testsupport::EngineHarness h;
};

TEST_F(ResourcesTest, TemplatesKeepTheirIdentityAndBuildFreshTrees) {
    int builds = 0;
    Resources::RegisterTemplate("Prefab/Effect/FX_Gunflash", [&](GameObject& root) {
        ++builds;
        GameObject::Create("Spark", root.transform());
    });
    auto* t1 = Resources::Load("Prefab/Effect/FX_Gunflash");
    auto* t2 = Resources::Load<engine::Template>("Prefab/Effect/FX_Gunflash");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1, t2);

    GameObject* a = engine::Instantiate(t2, {1, 2, 3});
    GameObject* b = engine::Instantiate(t2);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "FX_Gunflash(Clone)");
    EXPECT_EQ(a->transform()->position(), glm::vec3(1, 2, 3));
    ASSERT_NE(a->transform()->Find("Spark"), nullptr);
    EXPECT_NE(a->transform()->Find("Spark"), b->transform()->Find("Spark"));
}

TEST_F(ResourcesTest, InactiveTemplatesMakeInactiveInstances) {
    auto* t = Resources::RegisterTemplate(
        "UI/OkUI", [](GameObject&) {}, false);
    EXPECT_FALSE(engine::Instantiate(t)->activeSelf());
}

TEST_F(ResourcesTest, FilesLoadByPathWithoutExtensionOnce) {
    h.WriteData("Data/weapon.xml", "<root/>");
    h.WriteData("Sound/lobby_bgm.wav", "RIFF");
    auto* text = Resources::Load<engine::TextAsset>("Data/weapon");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "<root/>");
    EXPECT_EQ(Resources::Load("Data/weapon"), text);
    EXPECT_NE(Resources::Load<engine::AudioClip>("Sound/lobby_bgm"), nullptr);
    EXPECT_EQ(h.engine().resources().fileLoads(), 2u);
}

TEST_F(ResourcesTest, MissingOrEscapingPathsAreNullAndLoggedOnce) {
    h.WriteData("../outside.xml", "secret");
    testsupport::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Resources::Load("Data/nothing"), nullptr);
        EXPECT_EQ(Resources::Load("../outside"), nullptr);
        EXPECT_EQ(Resources::Load("/etc/passwd"), nullptr);
    }
    EXPECT_EQ(log.Count("Data/nothing"), 1u);
    EXPECT_EQ(log.Count("outside"), 1u);
    EXPECT_EQ(engine::Instantiate(nullptr), nullptr);
}

}  // namespace
