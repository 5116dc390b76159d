/*
 * Runs the kill and message list, the notice and the match clock inside a stepped engine and reads
 * the outcome from texts, icons and active flags. One group of tests adds lines through the static
 * MessageUI calls and follows the cells from slide-in through removal to reuse. The other sets the
 * room time by hand, either starting notes directly or letting the clock start them, and counts
 * what the local player sent. Time passes only through h.Step, where 60 frames make a second, so
 * frame counts stand for durations. Characters must be set up before a line is added, because the
 * line takes their names and pictures then.
 */
#include "hud/message_ui.h"

#include "hud/ingame_ui.h"
#include "hud/notification_ui.h"
#include "hud/team_time_ui.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/team_manager.h"
#include "tests/hud/hud_fixture.h"

namespace {

using hudtest::FakeCharacter;

// Gives the tests one log and two known characters, 7 and 9. Kill lines carry ids, so a character
// must be in match.others to be shown by nickname.
class Messages : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        log = Spawn("UI/MessageUI")->GetComponent<MessageUI>();
        killer.id = 7;
        killer.nickname = "Rook";
        killer.skin = DataManager::GetSkinData(1);
        victim.id = 9;
        victim.nickname = "Wren";
        victim.team = 2;
        // The match gets pointers to the fixture's own members, so later changes to killer, such
        // as a new play type, show up in the next line.
        match.others = {&killer, &victim};
        h.Step();
    }

    // The newest cell is at the front and the oldest at the back. There must be at least one cell,
    // and the newest must be a kill line.
    MessageKillCellUI* NewestKillLine() {
        return log->Cells().front()->GetComponent<MessageKillCellUI>();
    }

    MessageUI* log = nullptr;
    FakeCharacter killer, victim;
};

TEST_F(Messages, FourCellsInOneFrameSettleAtThreeAndEachGoesAfterThreeSeconds) {
    for (int i = 0; i < 4; ++i) MessageUI::AddKillMessage(7, "Default_Pistol", 9);
    ASSERT_EQ(log->Cells().size(), 4u);
    // The pointer is kept because the cell leaves the log on the next frame; it is needed to check
    // both the return to the pool and the later reuse.
    engine::GameObject* oldest = log->Cells().back();
    h.Step();
    EXPECT_EQ(log->Cells().size(), 3u);
    EXPECT_FALSE(oldest->activeSelf());  // back in its pool
    // The new cells slid in from x -300 toward their rows.
    EXPECT_GT(log->Cells().back()->transform()->localPosition().x, MessageLog::START_X);

    // From the cap's removal on, one goes every 3 s (180 frames).
    h.Step(179);
    // 179 frames after the cap's removal is just under 3 s, so nothing may go yet; the next frame
    // is the 180th and takes one.
    EXPECT_EQ(log->Cells().size(), 3u);
    h.Step();
    EXPECT_EQ(log->Cells().size(), 2u);
    h.Step(180);
    EXPECT_EQ(log->Cells().size(), 1u);
    h.Step(180);
    EXPECT_TRUE(log->Cells().empty());
    // Pooled cells come back for new lines.
    MessageUI::AddKillMessage(7, "Default_Pistol", 9);
    // By now all four cells have been returned, and the one returned first is the one handed out
    // again.
    EXPECT_EQ(log->Cells().front(), oldest);
}

TEST_F(Messages, KillLinesNameBothSidesAndShowTheKillersPictures) {
    MessageUI::AddKillMessage(7, "Default_Pistol", 9);
    MessageKillCellUI* line = NewestKillLine();
    EXPECT_EQ(line->_title->text(), "Wren is down");
    EXPECT_EQ(line->_info->text(), "Rook");
    EXPECT_TRUE(line->_weaponIcon->enabled());
    EXPECT_NE(line->_skinIcon->sprite(), nullptr);

    // A zombie killer: the zombie picture and no weapon.
    testsupport::LogCapture logs;
    // The play type is read when the line is made, so it has to change before the call. The log
    // capture must also exist by then, since the picture is recognised by its path in the logs.
    killer.playType = PLAY_TYPE::ZOMBIE;
    // No character has id 1234, so the title falls back to UNKNOWN instead of failing.
    MessageUI::AddKillMessage(7, "Default_Pistol", 1234);
    line = NewestKillLine();
    EXPECT_FALSE(line->_weaponIcon->enabled());
    EXPECT_TRUE(logs.Contains("Icon/Skin/zp"));
    EXPECT_EQ(line->_title->text(), "UNKNOWN is down");

    // In TEAM_POINT the victim's line takes the victim's team colour.
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    MessageUI::AddKillMessage(7, "Default_Pistol", 9);
    glm::vec4 expected = TeamManager::GetTeamColor(2);
    // Only red, green and blue are compared, which leaves the line free to have its own alpha.
    EXPECT_EQ(glm::vec3(NewestKillLine()->_title->color()), glm::vec3(expected));
}

TEST_F(Messages, UpgradeAndInfoCellsAndNothingAfterLeavingOnTheShip) {
    player.inventory[INVENTORY::ARMOR] = 2;
    // For an upgrade the number names the item, and the level comes from the player's inventory: 2
    // armor gives LV2.
    MessageUI::AddMessage(MESSAGE_TYPE::UPGRADE, static_cast<int>(INVENTORY::ARMOR), "");
    auto* upgrade = log->Cells().front()->GetComponent<MessageCellUI>();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->_title->text(), StringManager::GetString("inven_armor") + " LV2");

    // For an info cell the number picks the kind of message and the text carries its argument,
    // here the id 7, which is shown as Rook.
    MessageUI::AddMessage(MESSAGE_TYPE::INFO, static_cast<int>(MessageInfoCellUI::TYPE::RIDE_SHIP),
                          "7");
    auto* ride = log->Cells().front()->GetComponent<MessageInfoCellUI>();
    ASSERT_NE(ride, nullptr);
    EXPECT_NE(ride->_title->text().find("Rook"), std::string::npos);
    EXPECT_TRUE(ride->_ship->gameObject()->activeSelf());
    EXPECT_FALSE(ride->_emoticon->gameObject()->activeSelf());

    // Once the player has left, both kinds of call are dropped, so the count stays at the upgrade
    // and ride cells added above.
    player.leave = true;
    MessageUI::AddKillMessage(7, "Default_Pistol", 9);
    MessageUI::AddMessage(MESSAGE_TYPE::INFO, 0, "30");
    EXPECT_EQ(log->Cells().size(), 2u);
}

class Notices : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        notice = Spawn("UI/IngameUI")->GetComponent<IngameUI>()->_killUI.get();
        h.Step();
    }
    NotificationUI* notice = nullptr;
};

// Initialize is called on 60 frames in a row with the same note. The repeats must neither restart
// it nor send the room time again, or a master would send 60 times a second.
TEST_F(Notices, ATimeNoteCalledEveryFrameShowsOnceAndTheMasterResendsOnce) {
    NetworkManager::SetRoomTime(500.0f);
    for (int frame = 0; frame < 60; ++frame) {
        notice->gameObject()->SetActive(true);
        notice->Initialize(NOTI_TYPE::TIME, 3.0f, 60, StringManager::GetString("time_remain"),
                           nullptr);
        h.Step();
    }
    EXPECT_EQ(notice->_notiText->text(), "60 seconds left");
    ASSERT_EQ(player.SentCount(rpc::RpcRoomTime), 1u);
    EXPECT_EQ(player.sent[0].args[0].AsFloat(), 500.0f);
    // A 3 s note lasts 180 frames, so 200 is enough for it to hide once the repeated calls stop.
    EXPECT_TRUE(h.StepUntil([&] { return !notice->gameObject()->activeSelf(); }, 200));

    // A client that is not the master shows the note and sends nothing.
    match.master = false;
    notice->gameObject()->SetActive(true);
    notice->Initialize(NOTI_TYPE::TIME, 3.0f, 30, StringManager::GetString("time_remain"), nullptr);
    EXPECT_EQ(notice->_notiText->text(), "30 seconds left");
    EXPECT_EQ(player.SentCount(rpc::RpcRoomTime), 1u);

    // Switched off from outside, the notice no longer blocks the next one.
    notice->gameObject()->SetActive(false);
    // The 30 second note has had no frame to run out, so the new text can appear only because
    // switching off cleared it. A value of 0 selects the time_over string.
    notice->gameObject()->SetActive(true);
    notice->Initialize(NOTI_TYPE::TIME, 0.9f, 0, "", nullptr);
    EXPECT_EQ(notice->_notiText->text(), StringManager::GetString("time_over"));
}

TEST_F(Notices, TheClocksNotesFireOnceEvenWhenTheClockJumps) {
    auto* clock = engine::GameObject::Create("TeamTimeUI")->AddComponent<TeamTimeUI>();
    clock->_timeUI = notice;
    // The first frame must see more than 60 s left, because a note fires on the way from above its
    // mark to the mark or below. 62 then 57 crosses 60 without landing on it.
    NetworkManager::SetRoomTime(498.0f);  // 62 s left
    h.Step();
    NetworkManager::SetRoomTime(503.0f);  // a resend jumps over the 60 s note
    h.Step();
    EXPECT_TRUE(notice->gameObject()->activeSelf());
    // The text gives the time really left, 57, and not the mark that set it off.
    EXPECT_EQ(notice->_notiText->text(), "57 seconds left");
    for (int i = 0; i < 30; ++i) h.Step();
    EXPECT_EQ(player.SentCount(rpc::RpcRoomTime), 1u);

    // The countdown starts once, even when the clock jumps past 10 s.
    NetworkManager::SetRoomTime(549.0f);
    // 549 leaves 11 s, just above the countdown. The jump to 552.5 leaves 7.5 s, yet the countdown
    // still opens with 10.
    h.Step(200);
    NetworkManager::SetRoomTime(552.5f);
    h.Step();
    EXPECT_TRUE(clock->IsCountingDown());
    EXPECT_EQ(notice->_notiText->text(), "10");
    // The room time is not touched here, so the step from 10 to 9 comes from the countdown's own
    // second of frames.
    h.Step(60);
    EXPECT_EQ(notice->_notiText->text(), "9");
    NetworkManager::SetRoomTime(549.0f);  // back over 10 s and down again
    h.Step();
    NetworkManager::SetRoomTime(551.0f);
    // The room time went to 11 s left and back to 9. A restart at 10 would be wrong, and 600
    // frames are ten seconds, enough for the running countdown to reach its end.
    h.Step(600);
    EXPECT_EQ(notice->_notiText->text(), StringManager::GetString("time_over"));
    EXPECT_EQ(player.SentCount(rpc::RpcRoomTime), 1u);  // countdown steps send nothing
}

// Step compares the seconds left with those of the call before. The first call has nothing to
// compare with, so 45 does not fire 60. Going from 35 to 29 crosses 30 again, but that note is
// spent. A jump from 70 to 20 returns both marks, the higher first.
TEST(ClockNotes, ANoteFiresOnceWhenReachedOrJumpedPast) {
    ClockNotes notes({60, 30});
    EXPECT_TRUE(notes.Step(45).empty());  // first seen past 60: not reached here
    EXPECT_EQ(notes.Step(30), std::vector<int>{30});
    EXPECT_TRUE(notes.Step(30).empty());
    EXPECT_TRUE(notes.Step(35).empty());
    EXPECT_TRUE(notes.Step(29).empty());
    ClockNotes both({60, 30});
    both.Step(70);
    EXPECT_EQ(both.Step(20), (std::vector<int>{60, 30}));
}

TEST_F(Notices, KillAndLeaveNotices) {
    IngameUI::InitKillNotification(3);
    EXPECT_TRUE(notice->gameObject()->activeSelf());
    EXPECT_EQ(notice->_notiText->text(), "3 kills!");
    // Three seconds are 180 frames; the extra one lets the notice switch itself off.
    h.Step(181);
    EXPECT_FALSE(notice->gameObject()->activeSelf());

    hudtest::FakeCharacter leaver;
    leaver.nickname = "Ash";
    leaver.skin = DataManager::GetSkinData(1);
    notice->gameObject()->SetActive(true);
    // The name in the text comes from the character passed in, who is not among the match's
    // others.
    notice->Initialize(NOTI_TYPE::LEAVE, 2.0f, 0, "1", &leaver);
    EXPECT_NE(notice->_notiText->text().find("Ash"), std::string::npos);
    EXPECT_NE(notice->_icon->sprite(), nullptr);
}

}  // namespace
