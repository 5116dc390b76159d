// The displays over the real registry and local player.

#include "hud/match_hud_link.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "foundation/options/option_manager.h"
#include "hud/hud_templates.h"
#include "hud/ingame_ui.h"
#include "hud/message_ui.h"
#include "hud/pad_ui.h"
#include "hud/player_hp_bar_ui.h"
#include "match/match_mission.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "tests/combat/offline_field.h"
#include "tests/hud/hud_fixture.h"

namespace {

// Puts the displays over an offline match with a real spawned player, reached through
// HudMatch::Player() once the link is attached. Strings and templates are set up before any
// display is instantiated, and the player and the link are in place before the displays come up.
class Link : public combattest::OfflineField {
protected:
    void SetUp() override {
        OfflineField::SetUp();
        ASSERT_TRUE(StringManager::Initialize());
        RegisterPopupTemplates();
        RegisterHudTemplates();
        OptionManager::Initialize();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        player = Spawn();
        link.Attach();
        hud = Instantiate("UI/IngameUI")->GetComponent<IngameUI>();
        panel = Instantiate("UI/PlayerHPBarUI")->GetComponent<PlayerHPBarUI>();
        pad = Instantiate("UI/PadUI")->GetComponent<PadUI>();
        log = Instantiate("UI/MessageUI")->GetComponent<MessageUI>();
        driver = engine::GameObject::Create("Scene")->AddComponent<hudtest::FrameDriver>();
        // Runs the pad's touch handling once a frame; without it a drag on the stick would not
        // reach the player. The lambda holds this, so the driver must not run after the fixture is
        // gone.
        driver->each = [this] { pad->TouchMove(); };
        h.Step();
    }

    static engine::GameObject* Instantiate(const char* path) {
        return engine::Instantiate(engine::Resources::Load<engine::Template>(path));
    }
    static glm::vec2 Centre(const engine::GameObject* go) {
        return go->GetComponent<engine::RectTransform>()->screenRect().center();
    }

    MatchHudLink link;
    combattest::TestPlayer* player = nullptr;
    IngameUI* hud = nullptr;
    PlayerHPBarUI* panel = nullptr;
    PadUI* pad = nullptr;
    MessageUI* log = nullptr;
    hudtest::FrameDriver* driver = nullptr;
};

TEST_F(Link, TheDisplaysReadAndDriveTheRealLocalPlayer) {
    ASSERT_EQ(HudMatch::Player()->GetCharacterObject(), player->gameObject());
    EXPECT_EQ(panel->_hp->text(), "100");

    // The move stick moves the character through the registry.
    const glm::vec3 start = player->transform()->position();
    const glm::vec2 stick = Centre(pad->_moveStick.get());
    engine::Input::InjectTouchDown(1, stick);
    h.Step();
    engine::Input::InjectTouchMove(1, stick + glm::vec2(0, 90));
    h.Step(30);
    // The stick has to be released before the heal below: a player still walking would cover a
    // metre and cancel the cast.
    engine::Input::InjectTouchUp(1);
    h.Step();
    EXPECT_GT(glm::length(player->transform()->position() - start), 0.5f);

    // A heal pack from the real inventory: counted, cast, consumed, healed.
    player->SetHP(40.0f, 100.0f);
    ObjectManager::AddInventory(INVENTORY::HEAL, 2);
    hud->ResetInventoryCount();
    EXPECT_EQ(hud->_healText->text(), "2");
    hud->UseItem(INVENTORY::HEAL);
    ASSERT_TRUE(hud->IsItemCasting());
    EXPECT_TRUE(h.StepUntil([&] { return !hud->IsItemCasting(); }, 600));
    // A cancelled cast would also have ended the wait above; the pack count going from 2 to 1
    // shows that this one completed.
    EXPECT_EQ(player->GetInventory(INVENTORY::HEAL), 1);
    EXPECT_EQ(hud->_healText->text(), "1");
    EXPECT_GT(player->GetCurrentHP(), 40.0f);
    h.Step();
    EXPECT_NE(panel->_hp->text(), "40");
}

TEST_F(Link, KillLinesNameTheRegistrysPlayers) {
    // The killer's id resolves to a registered nickname, while 4242 belongs to nobody in the
    // registry and comes out as UNKNOWN.
    MessageUI::AddKillMessage(player->GetID(), "Default_Pistol", 4242);
    auto* line = log->Cells().front()->GetComponent<MessageKillCellUI>();
    EXPECT_EQ(line->_info->text(), player->GetNickName());
    EXPECT_EQ(line->_title->text(), "UNKNOWN is down");
    // The wrapper goes with its character.
    engine::Destroy(player->gameObject());
    // The step lets the destruction take effect before the check. A HudPlayer pointer kept from
    // earlier must not be used past this point.
    h.Step();
    EXPECT_EQ(HudMatch::Player(), nullptr);
}

TEST_F(Link, AWalkCountsForAMoveMissionAndARespawnsJumpDoesNot) {
    PlayManager::SetMode(PLAY_MODE::DEFAULT);
    MatchMission& mission = MatchMission::Current();
    mission.ResetMissionData(DataManager::GetMissionData(2), 0.0f);  // a walk
    ASSERT_EQ(mission.GetMission()->_type, MISSION_TYPE::MOVE);
    // (60, 0, 40) is about 72 m from the origin, so a jump counted as walking would show up
    // plainly in the value.
    player->Warp({60.0f, 0.0f, 40.0f}, player->transform()->rotation());
    h.Step(2);
    EXPECT_LT(mission.GetValue(), 0.01f);
    const glm::vec2 stick = Centre(pad->_moveStick.get());
    engine::Input::InjectTouchDown(1, stick);
    h.Step();
    engine::Input::InjectTouchMove(1, stick + glm::vec2(0, 90));
    h.Step(60);
    engine::Input::InjectTouchUp(1);
    h.Step();
    EXPECT_GT(mission.GetValue(), 1.0f);
    // The upper bound catches a warp that is added late, once the walking starts.
    EXPECT_LT(mission.GetValue(), 20.0f);
}

TEST_F(Link, TheShotSpreadIsThePlayersAndATrainingShotIsPlayedHere) {
    // At rest the spread is the least one, drawn afresh for each shot.
    player->stats()._minRandomRotate = 2.0f;
    player->stats()._maxRandomRotate = 6.0f;
    HudPlayer* me = HudMatch::Player();
    float least = 0.0f, most = 0.0f;
    // The maximum of 6 exposes a wrong choice of spread, since at rest each draw has to stay
    // between -2 and 2. The 200 draws also have to pass both -1 and 1, which a constant or
    // one-sided angle would not.
    for (int i = 0; i < 200; ++i) {
        const float a = me->GetShotAngle();
        least = std::min(least, a);
        most = std::max(most, a);
    }
    EXPECT_GE(least, -2.0f);
    EXPECT_LE(most, 2.0f);
    EXPECT_LT(least, -1.0f);
    EXPECT_GT(most, 1.0f);

    // The training scene's shot is played on this client alone: the weapon
    // cools down.
    PlayManager::SetMode(PLAY_MODE::TRAINING);
    ASSERT_NE(me->GetMountedWeapon(), nullptr);
    // The weapon starts cooled down, so a delay seen after the shot comes from that shot. No frame
    // is stepped in between, so the full delay is still there.
    ASSERT_EQ(me->GetCurrentShotDelay(), 0.0f);
    pad->Shot();
    EXPECT_GT(me->GetCurrentShotDelay(), 0.0f);
    EXPECT_FLOAT_EQ(me->GetCurrentShotDelay(), me->GetShotDelay());
}

TEST_F(Link, TheAimMarkerStaysWithinTheBombDistance) {
    HudPlayer* me = HudMatch::Player();
    const glm::vec3 at = player->transform()->position();
    const float reach = player->GetBombDistance();
    ASSERT_GT(reach, 0.0f);
    // A point too far out is pulled back to the reach in the same direction: with a reach of 20,
    // 30 m along x becomes 20. The point at half the reach further down is kept as it is.
    me->SetBombAreaPosition(at + glm::vec3(reach * 1.5f, 0.0f, 0.0f));
    EXPECT_NEAR(glm::length(me->GetBombAreaPosition() - (at + glm::vec3(reach, 0, 0))), 0.0f,
                1e-3f);
    const glm::vec3 near = at + glm::vec3(0.0f, 0.0f, reach * 0.5f);
    me->SetBombAreaPosition(near);
    EXPECT_NEAR(glm::length(me->GetBombAreaPosition() - near), 0.0f, 1e-3f);
}

}  // namespace
