#include "hud/emoticon_ui.h"

#include "hud/ingame_ui.h"
#include "match/match_protocol.h"
#include "profile/emoticon_manager.h"
#include "tests/hud/hud_fixture.h"

namespace {

class Emoticons : public hudtest::HudTest {
protected:
    static engine::GameObject* root(IngameUI* hud, const char* name) {
        return hud->transform()->FindDeep(name)->gameObject();
    }
};

TEST_F(Emoticons, ThePickerHasACellPerMountedSlotWithARecordInSlotOrder) {
    ASSERT_GE(EmoticonManager::GetMaxSlot(), 4);
    EmoticonManager::Mount(0, 3);
    EmoticonManager::Mount(1, -1);
    EmoticonManager::Mount(2, 1);
    EmoticonManager::Mount(3, 2);
    IngameUI* hud = Spawn("UI/IngameUI")->GetComponent<IngameUI>();
    h.Step();
    // The list builds on its first frame, which comes once it is shown.
    Tap(root(hud, "EmoticonButton"));
    ASSERT_TRUE(hud->_emoticonList->activeSelf());
    h.Step();
    auto* picker = IngameEmoticonListUI::Current();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->cells().size(), 3u);
    std::vector<int> ids;
    for (engine::GameObject* cell : picker->cells())
        ids.push_back(cell->GetComponent<IngameEmoticonCellUI>()->GetData()->_id);
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2}));

    // Each press sends again; the picker has no cool-down.
    h.Step();  // the list lays out its cells
    Tap(picker->cells()[1]);
    Tap(picker->cells()[1]);
    ASSERT_EQ(player.SentCount(rpc::RpcEmoticon), 2u);
    EXPECT_EQ(player.sent[1].args[0].AsInt(), 1);
    EXPECT_EQ(player.sent[1].target.kind, relay::TargetKind::All);
    // Hiding and showing the list does not build it again.
    Tap(root(hud, "EmoticonButton"));
    Tap(root(hud, "EmoticonButton"));
    EXPECT_EQ(picker->cells().size(), 3u);
}

TEST_F(Emoticons, ABubbleShowsTwoSecondsAndANewerOneReplacesIt) {
    engine::GameObject* character = engine::GameObject::Create("Bot");
    engine::Ref<engine::GameObject> shown;
    EXPECT_EQ(IngameEmoticonUI::ShowOver(*character, 1.0f, 999, shown), nullptr);  // no record
    EXPECT_EQ(shown, nullptr);

    engine::GameObject* first = IngameEmoticonUI::ShowOver(*character, 1.5f, 1, shown);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->transform()->localPosition().y, 1.8f * 1.5f);
    EXPECT_EQ(first->transform()->parent(), character->transform());
    h.Step(60);
    engine::GameObject* second = IngameEmoticonUI::ShowOver(*character, 1.5f, 2, shown);
    ASSERT_NE(second, nullptr);
    h.Step(90);  // 2.5 s after the first, 1.5 s after the second
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(shown, second);
    h.Step(31);
    EXPECT_FALSE(second->activeInHierarchy());
}

}  // namespace
