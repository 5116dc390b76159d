/*
 * Runs the in-match bars and labels on the headless engine. For the player panel, a test changes
 * plain fields of the fake player or match, steps a frame and reads back texts, bar widths and
 * visibility; the step matters because the panel picks up new values once per frame. The fixture
 * spawns that panel for every test, while the overhead bar and the name label are put together by
 * hand from components, so their references have to be wired before use.
 */
#include "combat/unit.h"
#include "hud/hp_bar_ui.h"
#include "hud/labels.h"
#include "hud/nickname_ui.h"
#include "hud/player_hp_bar_ui.h"
#include "match/team_manager.h"
#include "platform/ui/text_effects.h"
#include "tests/hud/hud_fixture.h"

namespace {

class Bars : public hudtest::HudTest {
protected:
    void SetUp() override {
        // The base set-up registers the templates and gives the match its player, so it has to run
        // before the panel is spawned.
        HudTest::SetUp();
        panel = Spawn("UI/PlayerHPBarUI")->GetComponent<PlayerHPBarUI>();
        canvas = panel->gameObject()->GetComponent<engine::Canvas>();
    }
    // A bar is filled by scaling it along x, so its local x scale is the filled share.
    static float Width(const engine::Ref<engine::GameObject>& bar) {
        return bar->transform()->localScale().x;
    }
    PlayerHPBarUI* panel = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(Bars, ThePlayerPanelShowsHpPendingHealAndBoost) {
    EXPECT_EQ(panel->_hp->text(), "100");  // "player_hp" before the first frame
    player.hp = 37.5f;
    h.Step();
    EXPECT_EQ(panel->_hp->text(), "37.5");
    EXPECT_FLOAT_EQ(Width(panel->_hpBar), 0.375f);
    player.hp = 40.0f;
    h.Step();
    // Whole values print without a decimal part, whereas 37.5 keeps its own.
    EXPECT_EQ(panel->_hp->text(), "40");

    // The preview of a cast heal on top of the pending pool, capped at full.
    player.pending = 30.0f;
    panel->SetWaitHpRecovery(50.0f);
    h.Step();
    // 40 hp, 30 pending and a preview of 50 make 120 of 100, cut to a full bar. Without the
    // preview it is 70 of 100.
    EXPECT_FLOAT_EQ(Width(panel->_hpRecoveryBar), 1.0f);
    panel->SetWaitHpRecovery(0.0f);
    h.Step();
    EXPECT_FLOAT_EQ(Width(panel->_hpRecoveryBar), 0.7f);

    // The boost icon shows from the drink until the gauge is empty.
    EXPECT_FALSE(panel->_boostRecoveryIcon->activeSelf());
    player.boostTime = 25.0f;
    player.boostMove = true;
    h.Step();
    // A boost time of 25 fills a quarter, so the gauge is full at 100.
    EXPECT_FLOAT_EQ(Width(panel->_boostBar), 0.25f);
    EXPECT_TRUE(panel->_boostRecoveryIcon->activeSelf());
    EXPECT_TRUE(panel->_boostFastIcon->activeSelf());
    player.boostTime = 0.0f;
    h.Step();
    EXPECT_FALSE(panel->_boostRecoveryIcon->activeSelf());
    // The boost time is still 0 here, so the play type alone brings the icon back.
    PlayManager::SetPlayType(PLAY_TYPE::ZOMBIE);  // always shown in zombie play
    h.Step();
    EXPECT_TRUE(panel->_boostRecoveryIcon->activeSelf());
}

TEST_F(Bars, ThePlayerPanelHidesWithoutALivePlayerInTheMatch) {
    struct Case {
        const char* what;
        std::function<void()> set, undo;
    } cases[] = {
        {"dead", [&] { player.status = UNIT_STATUS::DIE; },
         [&] { player.status = UNIT_STATUS::IDLE; }},
        {"left on the ship", [&] { player.leave = true; }, [&] { player.leave = false; }},
        {"switched off", [&] { player.object->SetActive(false); },
         [&] { player.object->SetActive(true); }},
        {"no player", [&] { match.player = nullptr; }, [&] { match.player = &player; }},
    };
    // Each case is undone before the next one starts, so exactly one reason hides the panel at a
    // time. The second check also proves that the panel recovers by itself on the following frame.
    for (const Case& c : cases) {
        c.set();
        h.Step();
        EXPECT_FALSE(canvas->enabled()) << c.what;
        c.undo();
        h.Step();
        EXPECT_TRUE(canvas->enabled()) << c.what;
    }
    // A maximum of 0 draws an empty bar.
    player.maxHp = 0.0f;
    h.Step();
    EXPECT_EQ(Width(panel->_hpBar), 0.0f);
}

TEST_F(Bars, AnOverheadBarStaysForEveryHitsSecondsWhileItsUnitLives) {
    // A zombie with its bar, as the unit templates make them.
    auto* body = engine::GameObject::Create("Zombie");
    auto* unit = body->AddComponent<Unit>();
    auto* holder = engine::GameObject::Create("HPBarUI", body->transform());
    auto* fill =
        engine::GameObject::Create("Bar", holder->transform())->AddComponent<engine::Image>();
    auto* bar = holder->AddComponent<HPBarUI>();
    bar->_bar = fill;
    bar->Awake();  // takes the unit among its parents, hides the bar
    unit->Initialize(UNIT_TYPE::ZOMBIE);
    unit->SetCurrentHP(2.5f);
    h.Step();
    EXPECT_FALSE(bar->IsShown());

    bar->SetOn(10.0f);
    // The harness runs 60 frames per second, so frame counts here are seconds times 60.
    h.Step(5 * 60);
    bar->SetOn(10.0f);  // 5 s later: up until 20 s after the first hit
    EXPECT_FLOAT_EQ(fill->transform()->localScale().x, 2.5f / unit->GetMaxHP());
    // A second hit adds its seconds to what is left: 10 + 10 - 5 leaves 15 s, or 900 frames. The
    // bar is still up after 899 and gone after one more.
    h.Step(15 * 60 - 1);
    EXPECT_TRUE(bar->IsShown());
    h.Step();
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(bar->GetTime(), 0.0f);

    bar->SetOn(10.0f);
    // Death hides the bar on the next frame although nearly all of the 10 s remain.
    unit->SetStatus(UNIT_STATUS::DIE);
    h.Step();
    EXPECT_FALSE(bar->IsShown());
}

TEST_F(Bars, NameShadowsTakeTheTeamColourAndLabelsTheirTexts) {
    // A name label as the character templates make it: an outline and a
    // shadow on the text.
    auto* label = engine::GameObject::Create("NicknameUI");
    auto* text = engine::GameObject::Create("Text", label->transform());
    auto* name = label->AddComponent<NicknameUI>();
    name->_nickname = text->AddComponent<engine::Text>();
    engine::Outline* outline = text->AddComponent<engine::Outline>();
    // The shadow starts disabled so that the later check shows SetTeamColor switching it on.
    text->AddComponent<engine::Shadow>()->SetEnabled(false);
    name->_shadowObject = text;
    name->SetNickname("Wren");
    EXPECT_EQ(name->_nickname->text(), "Wren");
    const glm::vec4 outlineColour = outline->effectColor();
    name->SetTeamColor(static_cast<int>(TEAM_TYPE::RED_TEAM));
    ASSERT_NE(name->GetShadow(), nullptr);
    EXPECT_TRUE(name->GetShadow()->enabled());
    // The label must pick the plain shadow, not the outline added before it on the same object.
    // Otherwise the team colour would land on the outline, whose colour has to stay as it was.
    EXPECT_EQ(dynamic_cast<engine::Outline*>(name->GetShadow()), nullptr);
    EXPECT_EQ(name->GetShadow()->effectColor(), TeamManager::GetTeamColor(TEAM_TYPE::RED_TEAM));
    EXPECT_EQ(outline->effectColor(), outlineColour);
    // Team 0 means no team colour: the shadow is switched off instead of being tinted.
    name->SetTeamColor(0);
    EXPECT_FALSE(name->GetShadow()->enabled());

    BattleRewardUI* reward = Spawn("UI/RewardUI")->GetComponent<BattleRewardUI>();
    reward->Initialize(125);
    EXPECT_EQ(reward->_num->text(), "125");

    auto* plain = engine::GameObject::Create("Label");
    auto* plainText = plain->AddComponent<engine::Text>();
    // The string id is set before the first frame, and the step then puts the matching string into
    // the text beside it.
    plain->AddComponent<SimpleTextUI>()->_stringID = "time_over";
    h.Step();
    EXPECT_EQ(plainText->text(), "Time's up");
}

}  // namespace
