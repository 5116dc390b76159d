/*
 * Plays touches on the spawned pad and reads the shots, turns and moves that the fake player
 * records. A press near the shot button arms a shot; the display on screen and its firing mode
 * then decide whether it goes off while held, at the lift or both. Injected touches take effect on
 * the next h.Step, so each press, drag or lift needs a frame after it. Cool-down, casting and
 * aiming are set on the player or the display between those frames.
 */
#include "hud/pad_ui.h"

#include "hud/ingame_ui.h"
#include "hud/ingame_zombie_ui.h"
#include "tests/hud/hud_fixture.h"

namespace {

using engine::Input;

class Pad : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        padRoot = Spawn("UI/PadUI");
        pad = padRoot->GetComponent<PadUI>();
        // The pad's touch handling is called through the driver on every frame; without this hook
        // the injected touches would do nothing.
        driver->each = [this] { pad->TouchMove(); };
        // Shot refuses to fire with no weapon data in the slot, so the tests start with a pistol.
        player.slots[0]._data = DataManager::GetWeaponData("Default_Pistol");
    }

    // The human display is optional because it decides the firing while shown; the zombie test
    // must run without it. hud stays null until this is called.
    void WithHuman() {
        hud = Spawn("UI/IngameUI")->GetComponent<IngameUI>();
        h.Step();
    }

    glm::vec2 ShotButton() const {
        const glm::vec3 p = pad->_shotButton->transform()->position();
        return {p.x, p.y};
    }

    // Presses the turn pad `dx` pixels left of the shot button and holds it
    // for `frames` frames, then lifts.
    void PressAndLift(float dx, int frames = 1) {
        // The press goes to the left of the button so that it lands on the turn pad, and dx is its
        // exact distance from the button's centre.
        Input::InjectTouchDown(0, ShotButton() - glm::vec2(dx, 0));
        h.Step(frames);
        Input::InjectTouchUp(0);
        h.Step();
    }

    engine::GameObject* padRoot = nullptr;
    PadUI* pad = nullptr;
    IngameUI* hud = nullptr;
};

TEST_F(Pad, APressEightyNinePixelsFromTheShotButtonArmsAndNinetyDoesNot) {
    WithHuman();
    // In single mode one armed press gives one shot, so the shot count tells directly which
    // presses were armed.
    hud->SingleShot();
    PressAndLift(89);
    EXPECT_EQ(player.shots.size(), 1u);
    PressAndLift(90);
    EXPECT_EQ(player.shots.size(), 1u);
    // A match shot goes over the network (owner -1 in the fake), from the
    // player's place and facing.
    player.position = {3, 0, 4};
    // The player moved after the earlier shot, which shows that the position is read at the moment
    // of firing.
    PressAndLift(10);
    ASSERT_EQ(player.shots.size(), 2u);
    EXPECT_EQ(player.shots[1].owner, -1);
    EXPECT_EQ(player.shots[1].pos, glm::vec3(3, 0, 4));
}

TEST_F(Pad, SingleFiresAtTheLiftOnlyAfterTheCoolDown) {
    WithHuman();
    hud->SingleShot();
    Input::InjectTouchDown(0, ShotButton());
    h.Step(10);
    EXPECT_TRUE(player.shots.empty());  // held: nothing yet
    // The delay is set with the finger still down, so the release itself falls in the cool-down.
    // That release uses up the touch, and clearing the delay later must not fire it late.
    player.currentShotDelay = 0.2f;     // still cooling at the release
    Input::InjectTouchUp(0);
    h.Step();
    EXPECT_TRUE(player.shots.empty());
    player.currentShotDelay = 0.0f;
    h.Step(5);
    EXPECT_TRUE(player.shots.empty());  // the touch was spent
    PressAndLift(0);
    EXPECT_EQ(player.shots.size(), 1u);
}

TEST_F(Pad, AutomaticFiresEveryHeldFrameAndNothingAtTheLift) {
    WithHuman();
    ASSERT_TRUE(hud->IsAutoShot());
    Input::InjectTouchDown(0, ShotButton());
    // Five held frames, the press frame included, give five shots, because the fake player starts
    // no cool-down of its own.
    h.Step(5);
    EXPECT_EQ(player.shots.size(), 5u);
    player.currentShotDelay = 0.1f;
    h.Step(3);
    EXPECT_EQ(player.shots.size(), 5u);
    player.currentShotDelay = 0.0f;
    player.inShot = true;  // the player's own in-shot flag limits the rate
    h.Step(2);
    EXPECT_EQ(player.shots.size(), 5u);
    player.inShot = false;
    Input::InjectTouchUp(0);
    h.Step(2);
    EXPECT_EQ(player.shots.size(), 5u);
}

TEST_F(Pad, AZombieFiresWhileHeldAndOnceMoreAtTheLift) {
    engine::GameObject::Create("IngameZombieUI")->AddComponent<IngameZombieUI>();
    h.Step();
    // Three held frames fire three times and the lift adds a fourth. A skill cast then blocks both
    // ways, so the total stays at 4.
    PressAndLift(0, 3);
    EXPECT_EQ(player.shots.size(), 4u);
    IngameZombieUI::Current()->SetSkillCasting(true);
    PressAndLift(0, 3);
    EXPECT_EQ(player.shots.size(), 4u);
}

TEST_F(Pad, NothingFiresWhileAimingOrCasting) {
    WithHuman();
    player.bombArea = true;
    Input::InjectTouchDown(0, ShotButton());
    h.Step(3);
    EXPECT_FALSE(pad->_shotButton->activeSelf());
    EXPECT_FALSE(pad->_rotatePad->gameObject()->activeSelf());
    // The finger lifts while the bomb area is still on, so there is no armed touch left to fire
    // when the pad returns.
    Input::InjectTouchUp(0);
    h.Step(2);
    EXPECT_TRUE(player.shots.empty());
    player.bombArea = false;
    h.Step();
    EXPECT_TRUE(pad->_shotButton->activeSelf());

    // A heal cast blocks the shot until it ends.
    player.inventory[INVENTORY::HEAL] = 1;
    player.hp = 40;
    hud->UseItem(INVENTORY::HEAL);
    // This must hold first; otherwise the lack of shots below would prove nothing about casting.
    ASSERT_TRUE(hud->IsItemCasting());
    Input::InjectTouchDown(0, ShotButton());
    h.Step(3);
    EXPECT_TRUE(player.shots.empty());
    Input::InjectTouchUp(0);
    h.Step();
}

TEST_F(Pad, TheTurnFollowsTheSensitivity) {
    for (float s : {0.0f, 0.5f, 1.0f}) {
        OptionManager::SetTouchSensitivity(s, false);
        player.turns.clear();
        // 200 pixels is well outside the arming distance of 90, so the touch only turns.
        const glm::vec2 at = ShotButton() - glm::vec2(200, 0);
        Input::InjectTouchDown(0, at);
        h.Step();
        Input::InjectTouchMove(0, at + glm::vec2(10, 0));
        h.Step();
        Input::InjectTouchUp(0);
        h.Step();
        // The turn may be spread over several calls, so the sum is compared. At 0.5 a drag of 10
        // pixels gives 10 * 0.4 = 4.
        float turned = 0;
        for (float t : player.turns) turned += t;
        EXPECT_FLOAT_EQ(turned, 10 * (0.6f * s + 0.1f)) << "sensitivity " << s;
    }
}

TEST_F(Pad, TheMoveStickMovesAndTheTrainingShotStaysLocal) {
    engine::GameObject* stick = pad->_moveStick.get();
    const glm::vec2 centre = ScreenCentre(stick);
    Input::InjectTouchDown(1, centre);
    h.Step();
    // The stick uses its own finger id and is measured from its centre: 50 pixels to the right
    // give an x of 0.5.
    Input::InjectTouchMove(1, centre + glm::vec2(50, 0));
    h.Step();
    ASSERT_FALSE(player.moves.empty());
    EXPECT_FLOAT_EQ(player.moves.back().x, 0.5f);
    Input::InjectTouchUp(1);
    h.Step();

    // The stick hides while the player's object is off.
    player.object->SetActive(false);
    h.Step();
    EXPECT_FALSE(stick->activeSelf());
    player.object->SetActive(true);
    h.Step();
    EXPECT_TRUE(stick->activeSelf());

    PlayManager::SetMode(PLAY_MODE::TRAINING);
    // Shot is called directly, without a touch. In training the owner is 0, where a network shot
    // in the fake has -1.
    pad->Shot();
    ASSERT_EQ(player.shots.size(), 1u);
    EXPECT_EQ(player.shots[0].owner, 0);
    // No shot without a weapon or before control.
    player.slots[0]._data = nullptr;
    pad->Shot();
    // The weapon is put back so that the missing control is the only thing that can stop the
    // second attempt.
    player.slots[0]._data = DataManager::GetWeaponData("Default_Pistol");
    player.control = false;
    pad->Shot();
    EXPECT_EQ(player.shots.size(), 1u);
}

TEST_F(Pad, TheCoolDownImageShowsTheShareLeft) {
    player.shotDelay = 0.5f;
    player.currentShotDelay = 0.25f;
    h.Step();
    EXPECT_FLOAT_EQ(pad->_weaponTime->fillAmount(), 0.5f);
    // The share is the delay left over the whole delay, 0.25 / 0.5 = 0.5 above. Here it would be 0
    // / 0, which is not a number, so zero needs its own case.
    player.shotDelay = 0.0f;  // no weapon: an empty image, not a broken one
    player.currentShotDelay = 0.0f;
    h.Step();
    EXPECT_EQ(pad->_weaponTime->fillAmount(), 0.0f);
}

}  // namespace
