/*
 * Drives the in-match display through injected touches and direct calls, and checks the outcome in
 * its widgets, in the test player's inventory and in the remote calls recorded in player.sent. The
 * fixture spawns the HP panel and the display; a test then sets the player's fields, presses
 * something and steps frames, since casts, aiming and texts advance frame by frame. Tests that
 * change the mounted bomb or the player's form call Initialize() afterwards, so that the display
 * takes up the new state.
 */
#include "hud/ingame_ui.h"

#include "foundation/util/util.h"
#include "hud/inventory_stats_ui.h"
#include "hud/mission_cell_ui.h"
#include "hud/player_hp_bar_ui.h"
#include "match/match_protocol.h"
#include "platform/physics/collider.h"
#include "platform/ui/camera.h"
#include "profile/ability_manager.h"
#include "tests/hud/hud_fixture.h"

namespace {

using engine::Input;

class Ingame : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        hpBar = Spawn("UI/PlayerHPBarUI")->GetComponent<PlayerHPBarUI>();
        root = Spawn("UI/IngameUI");
        hud = root->GetComponent<IngameUI>();
        // Low enough that a heal has room to act; the tests that tap Heal without setting hp rely
        // on it.
        player.hp = 40.0f;
        h.Step();
    }

    engine::GameObject* Button(const char* name) {
        return root->transform()->FindDeep(name)->gameObject();
    }

    // A camera straight above the origin: 32 screen pixels a metre, +x to
    // the right and +z up the screen, and flat ground at y = 0.
    void MakeGround() {
        auto* cam = engine::GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 50, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        // The size is half the view's height, so 20 m fill 640 pixels, which gives the 32 pixels a
        // metre that ScreenOf() counts on. Change one and the other has to follow.
        camera->SetOrthographicSize(10);
        auto* ground = engine::GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->SetSize({100, 1, 100});
        box->SetStatic(true);
    }
    // (568, 320) is the screen's centre, where the camera sees the origin. ScreenOf(2, 3) gives
    // (568 + 64, 320 + 96) = (632, 416).
    static glm::vec2 ScreenOf(float x, float z) { return {568 + 32 * x, 320 + 32 * z}; }

    PlayerHPBarUI* hpBar = nullptr;
    engine::GameObject* root = nullptr;
    IngameUI* hud = nullptr;
};

TEST_F(Ingame, ACastKeepsWithinAMetreAndAnotherItemReplacesIt) {
    player.inventory = {{INVENTORY::HEAL, 2}, {INVENTORY::BANDAGE, 1}};
    player.recovery = 30.0f;
    Tap(Button("Heal"));
    ASSERT_TRUE(hud->IsItemCasting());
    EXPECT_EQ(hud->GetCast().Type(), INVENTORY::HEAL);
    EXPECT_TRUE(hud->_casting->activeSelf());
    EXPECT_EQ(hpBar->GetWaitHpRecovery(), 30.0f);

    player.position = {0.99f, 0, 0};
    h.Step();
    EXPECT_TRUE(hud->IsItemCasting());
    player.position = {1.0f, 0, 0};
    h.Step();
    EXPECT_FALSE(hud->IsItemCasting());
    EXPECT_FALSE(hud->_casting->activeSelf());
    EXPECT_EQ(hpBar->GetWaitHpRecovery(), 0.0f);
    EXPECT_EQ(player.GetInventory(INVENTORY::HEAL), 2);  // nothing consumed

    // Pressing the same button again cancels; a fresh press starts anew.
    Tap(Button("Heal"));
    Tap(Button("Heal"));
    EXPECT_FALSE(hud->IsItemCasting());
    // The player still stands at x = 1, a full metre from the first cast's start, so this cast
    // survives because it measures from its own start.
    Tap(Button("Heal"));
    ASSERT_TRUE(hud->IsItemCasting());
    h.Step(30);
    EXPECT_GT(hud->_healCast->fillAmount(), 0.0f);

    // The bandage replaces the heal cast; the heal button's fill empties.
    Tap(Button("Bandage"));
    EXPECT_EQ(hud->GetCast().Type(), INVENTORY::BANDAGE);
    EXPECT_EQ(hud->_healCast->fillAmount(), 0.0f);
    // A cast that does not end fails here after 200 frames instead of hanging the test.
    // IsItemCasting() also turns false on a cancel, so the used list and the counts below are what
    // prove completion.
    EXPECT_TRUE(h.StepUntil([&] { return !hud->IsItemCasting(); }, 200));
    EXPECT_EQ(player.used, std::vector<INVENTORY>{INVENTORY::BANDAGE});
    EXPECT_EQ(hud->_bandageText->text(), "0");
    EXPECT_EQ(hud->_healText->text(), "2");
}

TEST_F(Ingame, HealsNeedRoomBelowTheirLimitAndDrinksCountTheirAchievement) {
    player.inventory = {{INVENTORY::BANDAGE, 1}, {INVENTORY::DRINK, 1}};
    player.hp = 80.0f;  // the bandage stops at 75 %
    Tap(Button("Bandage"));
    EXPECT_FALSE(hud->IsItemCasting());
    player.hp = 74.0f;
    Tap(Button("Bandage"));
    EXPECT_TRUE(hud->IsItemCasting());
    // Dying cancels.
    player.status = UNIT_STATUS::DIE;
    h.Step();
    EXPECT_FALSE(hud->IsItemCasting());
    // Alive again before the drink, because a dead player's cast is cancelled.
    player.status = UNIT_STATUS::IDLE;

    // QUICK_RECOVERY takes its value off the drink's 2 s: at level 1 (10)
    // nothing is left, and the drink is taken on the press's own frame.
    AbilityManager::SetLevel(PLAY_TYPE::HUMAN, ABILITY::QUICK_RECOVERY, 1);
    ASSERT_GE(AbilityManager::GetValue(ABILITY::QUICK_RECOVERY), 2.0f);
    Tap(Button("Drink"));
    // False here could also mean that the press was refused; the used list on the next line rules
    // that out.
    EXPECT_FALSE(hud->IsItemCasting());
    EXPECT_EQ(player.used, std::vector<INVENTORY>{INVENTORY::DRINK});
}

TEST_F(Ingame, AFinishedMineCastSendsOneMineToTheMaster) {
    MountBomb("Mine");
    AbilityManager::SetLevel(PLAY_TYPE::HUMAN, ABILITY::QUICK_RECOVERY, 1);
    player.inventory = {{INVENTORY::BOMB, 2}};
    player.position = {5, 0, 7};
    // The mine was mounted and the bombs added after SetUp() had spawned the display, so it is
    // initialized again to choose the mine's face and count.
    hud->Initialize();
    ASSERT_TRUE(hud->_mineUI->activeSelf());
    EXPECT_FALSE(hud->_grenadeUI->activeSelf());
    EXPECT_EQ(hud->_mineCount->text(), "2");
    Tap(hud->_mineUI.get());
    ASSERT_TRUE(hud->IsItemCasting());
    // One frame has run since the press: 2 - 1/60 = 1.983 s are left. Had the ability's 10 been
    // taken off as it is for the drink, the cast would be over by now.
    EXPECT_FLOAT_EQ(hud->GetCast().Current(), 2.0f - 1.0f / 60);  // never shortened
    EXPECT_FALSE(player.bombArea);                                // no aiming
    EXPECT_TRUE(h.StepUntil([&] { return !hud->IsItemCasting(); }, 200));
    ASSERT_EQ(player.SentCount(rpc::RpcMine), 1u);
    const hudtest::SentCall& mine = player.sent[0];
    EXPECT_EQ(mine.target.kind, relay::TargetKind::Master);
    ASSERT_EQ(mine.args.size(), 3u);
    EXPECT_EQ(mine.args[0].AsVector3(), glm::vec3(5, 0, 7));
    EXPECT_EQ(player.GetInventory(INVENTORY::BOMB), 1);
    EXPECT_EQ(hud->_mineCount->text(), "1");
    h.Step(10);
    EXPECT_EQ(player.SentCount(rpc::RpcMine), 1u);

    // A grenade-class bomb pressed during a cast does nothing; a mine
    // pressed during a heal cast replaces it.
    player.inventory[INVENTORY::HEAL] = 1;
    Tap(Button("Heal"));
    Tap(hud->_mineUI.get());
    EXPECT_EQ(hud->GetCast().Type(), INVENTORY::BOMB);
}

TEST_F(Ingame, AimingFollowsItsFingerAndThrowsOnlyAConsumedGrenade) {
    MakeGround();
    MountBomb("Grenade");
    player.inventory = {{INVENTORY::BOMB, 1}};
    player.bombDistance = 20.0f;
    hud->Initialize();
    // Finger 0 stays down while aiming begins, so a display that simply took the first touch would
    // follow the wrong finger.
    const glm::vec2 stick(100, 100);
    Input::InjectTouchDown(0, stick);  // another finger already down
    h.Step();
    Tap(hud->_bombOn.get(), 2);
    ASSERT_TRUE(player.bombArea);
    EXPECT_FALSE(hud->_heal->activeSelf());
    EXPECT_TRUE(hud->_bombOff->activeSelf());
    EXPECT_FALSE(hud->_autoShotOn->activeSelf());
    for (auto& cell : hud->_weapons) EXPECT_FALSE(cell->activeSelf());

    Input::InjectTouchDown(1, ScreenOf(2, 3));
    h.Step();
    EXPECT_EQ(hud->GetAimingFinger(), 1);
    EXPECT_NEAR(player.bombAreaPosition.x, 2, 0.05f);
    EXPECT_NEAR(player.bombAreaPosition.z, 3, 0.05f);
    Input::InjectTouchMove(1, ScreenOf(4, -1));
    h.Step();
    // The first finger lifts: the aiming finger is now the first touch.
    Input::InjectTouchUp(0);
    h.Step();
    Input::InjectTouchMove(1, ScreenOf(-3, 5));
    h.Step();
    // The finger is held by its id, 1, and not by its place in the touch list, which has just
    // changed.
    EXPECT_EQ(hud->GetAimingFinger(), 1);
    EXPECT_NEAR(player.bombAreaPosition.x, -3, 0.05f);
    // Lifting the aiming finger is what throws, at the last point aimed at: (-3, 5), so the sent z
    // is 5.
    Input::InjectTouchUp(1);
    h.Step();
    ASSERT_EQ(player.SentCount(rpc::RpcGrenade), 1u);
    const hudtest::SentCall& throwCall = player.sent[0];
    EXPECT_EQ(throwCall.target.kind, relay::TargetKind::All);
    EXPECT_NEAR(throwCall.args[0].AsVector3().z, 5, 0.05f);
    EXPECT_EQ(throwCall.args[2].AsInt(), DataManager::GetWeaponData("Grenade")->_id);
    EXPECT_FALSE(player.bombArea);
    EXPECT_TRUE(hud->_autoShotOn->activeSelf());
    EXPECT_EQ(player.GetInventory(INVENTORY::BOMB), 0);

    // None left by the time of the throw (a pick-up race): nothing is sent.
    player.inventory[INVENTORY::BOMB] = 1;
    hud->UseItem(INVENTORY::BOMB);
    ASSERT_TRUE(player.bombArea);
    player.inventory[INVENTORY::BOMB] = 0;
    // The tap presses and lifts on open ground, which would throw if a bomb were left. Aiming ends
    // all the same, and the count of 1 below is the earlier throw.
    Input::InjectTap(ScreenOf(1, 1), 3);
    h.Step(3);
    EXPECT_FALSE(player.bombArea);
    EXPECT_EQ(player.SentCount(rpc::RpcGrenade), 1u);
}

TEST_F(Ingame, ATouchOnAButtonDoesNotAimAndTheMarkerStartsAThrowAhead) {
    MakeGround();
    MountBomb("Grenade");
    player.inventory = {{INVENTORY::BOMB, 1}};
    player.position = {1, 0, 1};
    hud->Initialize();
    hud->UseItem(INVENTORY::BOMB);
    const float reach = DataManager::GetWeaponData("Grenade")->_distance;
    // The player stands at z = 1 and has not been turned, so the marker begins the grenade's own
    // reach further along +z.
    EXPECT_NEAR(player.bombAreaPosition.z, 1 + reach, 1e-4f);
    // A tap on the aiming face leaves aiming without a throw.
    Tap(hud->_bombOff.get());
    EXPECT_FALSE(player.bombArea);
    EXPECT_EQ(player.SentCount(rpc::RpcGrenade), 0u);
    EXPECT_EQ(player.GetInventory(INVENTORY::BOMB), 1);
}

TEST_F(Ingame, CountersPipsAndTheTimeLimitPanel) {
    player.inventory = {{INVENTORY::HELMET, 2}, {INVENTORY::PAN, 9}, {INVENTORY::HEAL, 3}};
    hud->ResetInventoryCount();
    auto shown = [](InventoryStatsUI* row) {
        int n = 0;
        for (auto& pip : row->_lv) n += pip->activeSelf();
        return n;
    };
    EXPECT_EQ(shown(hud->_helmetStats.get()), 2);
    EXPECT_EQ(shown(hud->_panStats.get()), 5);  // all pips for a higher level
    EXPECT_EQ(shown(hud->_armorStats.get()), 0);
    EXPECT_EQ(hud->_healText->text(), "3");

    PlayManager::AddFood(1234567);
    h.Step();
    EXPECT_EQ(hud->_point->text(), "1,234,567");

    EXPECT_FALSE(hud->_timeleap->activeSelf());
    PlayManager::SetMode(PLAY_MODE::TIMELIMIT);
    // The first display was spawned before the mode was set, so a second one is spawned to come up
    // with the time limit panel.
    auto* second = Spawn("UI/IngameUI")->GetComponent<IngameUI>();
    // 590.4 s of 600 have gone: 9.6 s are left, cut down to "00:09" and not rounded up, and the
    // bar shrinks to 0.016 of its width.
    PlayManager::UpdateTime(590.4f);
    h.Step();
    EXPECT_TRUE(second->_timeleap->activeSelf());
    EXPECT_EQ(second->_timeleapTime->text(), "00:09");
    EXPECT_NEAR(second->_timeleapBar->transform()->localScale().x, 1 - 590.4f / 600, 1e-3f);

    // Every spawn starts in automatic mode; zombie form hides the bottom bar.
    second->SingleShot();
    player.zombieForm = true;
    second->Initialize();
    EXPECT_TRUE(second->IsAutoShot());
    EXPECT_FALSE(second->_bottom->activeSelf());
}

}  // namespace
