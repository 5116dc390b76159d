/*
 * Drives the result screen, the timed revive screen and the result panels through the HUD fixture
 * and reads back what they change. A test first puts the match into a state through the fake
 * player and the play totals, then opens the screen, which commits coins, kills and league points
 * to the profile. Taps or direct calls follow, and the checks look at the profile, at the messages
 * recorded on the fake player and at the reset and respawn counts of the fake match. Time passes
 * only in stepped frames, sixty to the second, so waits are checked to within a frame or two.
 */
#include "hud/result_ui.h"

#include "foundation/popups/ok_cancel_ui.h"
#include "foundation/util/util.h"
#include "hud/emoticon_ui.h"
#include "hud/result_panels.h"
#include "hud/result_rules.h"
#include "hud/time_limit_revive_ui.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/team_manager.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "profile/ability_manager.h"
#include "tests/hud/hud_fixture.h"

namespace {

using hudtest::FakeCharacter;

class Results : public hudtest::HudTest {
protected:
    // The base set-up comes first because the spawn needs its harness. The lobby scene is
    // registered with an empty builder so that closing a result has a scene to load. The screen
    // starts hidden and the profile holds 1000 coins, the base of the coin sums in the tests
    // below.
    void SetUp() override {
        HudTest::SetUp();
        engine::SceneManager::RegisterScene("LobbyScene", [] {});
        screen = Spawn("UI/ResultUI")->GetComponent<ResultUI>();
        screen->gameObject()->SetActive(false);
        UserManager::SetFood(1000);
        player.status = UNIT_STATUS::DIE;  // a result opens when a life ends
    }

    // The match so far: kills, zombies, points, coins collected, seconds.
    void Play(int kills, int zombies, int point, int coins, float seconds) {
        player.killPlayer = kills;
        player.killZombie = zombies;
        player.point = point;
        // Coins and time can only be added to, so the difference from the current total is passed.
        // The arguments are therefore totals for the whole match: Play with 200 coins after an
        // earlier 130 adds 70.
        PlayManager::AddFood(coins - PlayManager::GetFood());
        PlayManager::UpdateTime(seconds - PlayManager::GetTime());
    }

    // What the play scene does when the match is over for the player.
    void Open() {
        // Initialize fills the screen and commits the result before the object is shown. The
        // single step then runs the first frame of the close timer, which later frame counts have
        // to include.
        screen->Initialize();
        screen->gameObject()->SetActive(true);
        h.Step();
    }

    ResultUI* screen = nullptr;
};

TEST_F(Results, ADeathCommitsOnceAndTheCloseWaitsFiveSeconds) {
    Play(2, 5, 300, 130, 100.0f);
    // Read before the screen opens, because the commit changes the stored points and the expected
    // gain is worked out from the old ones.
    const int exp = UserManager::GetExp(MAIN_MODE::SOLO);
    Open();
    // Coins: 20 default + 130 collected; league by the solo formula.
    EXPECT_EQ(UserManager::GetFood(), 1150);
    EXPECT_EQ(screen->_coin->text(), "1,150");
    EXPECT_EQ(UserManager::GetPlayCount(), 1);
    EXPECT_EQ(UserManager::GetKillCount(), 2);
    // The gain shown must match the rule applied to the old points, and the next check shows that
    // the same gain, once, reached the profile.
    EXPECT_EQ(screen->GetAddedLeaguePoint(),
              ResultRules::AddedLeaguePoints(MAIN_MODE::SOLO, exp, 300, false, 0));
    EXPECT_EQ(UserManager::GetExp(MAIN_MODE::SOLO), exp + screen->GetAddedLeaguePoint());
    // The panels: statistics, the death card of a zombie bite, the league.
    EXPECT_EQ(screen->_resultInfoUI->_playerKill->text(), "2");
    EXPECT_EQ(screen->_resultInfoUI->_zombieKill->text(), "5");
    EXPECT_EQ(screen->_resultInfoUI->_time->text(), "01:40");
    EXPECT_EQ(screen->_resultInfoUI->_food->text(), "150");
    EXPECT_EQ(screen->_deathCertificateUI->_info->text(), "Bitten by a zombie.");
    EXPECT_EQ(screen->_leagueChangeUI->_leaguePoint->text(),
              Util::IntToCommaString(UserManager::GetExp(MAIN_MODE::SOLO)));
    // Revives: the first costs 200 and both ways are open.
    EXPECT_EQ(screen->_rebirthCost->text(), "200");
    EXPECT_EQ(screen->_rebirthCount->text(), "0/3");
    EXPECT_TRUE(screen->_reviveZombie->interactable());

    // The close button is locked at first and the remaining time is shown in red. Open has used
    // one frame, so 298 more make 299, still short of the 300 frames in five seconds; two more
    // pass the limit and clear the label.
    EXPECT_FALSE(screen->_close->interactable());
    EXPECT_NE(screen->_timer->text().find("<color=red>"), std::string::npos);
    h.Step(5 * 60 - 2);
    EXPECT_FALSE(screen->_close->interactable());
    h.Step(2);
    EXPECT_TRUE(screen->_close->interactable());
    EXPECT_EQ(screen->_timer->text(), "");

    // The scene change needs a further frame after the tap. The play count still being 1 shows
    // that closing does not commit the result a second time.
    Tap(screen->_close->gameObject());
    h.Step();
    EXPECT_TRUE(NetworkManager::IsClose());
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "LobbyScene");
    EXPECT_EQ(UserManager::GetPlayCount(), 1);
}

// A revive continues the same match, so the committed result has to be undone before the next one
// is added. Otherwise the kills of the first life would be counted twice, since the match totals
// keep running.
TEST_F(Results, ACoinReviveTakesTheResultBackAndTheNextResultCountsTheMatchOnce) {
    Play(2, 5, 300, 130, 100.0f);
    Open();
    Tap(screen->_rebirth.get());
    // 1150 - the result's 150 - the price 200.
    EXPECT_EQ(UserManager::GetFood(), 800);
    // Kills and plays return to what they were before the result. The screen hides, the match UI
    // is reset once and the player is moved to a random place once.
    EXPECT_EQ(UserManager::GetKillCount(), 0);
    EXPECT_EQ(UserManager::GetPlayCount(), 0);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_EQ(match.uiResets, 1);
    EXPECT_EQ(match.reposRandom, 1);
    // One revive message is sent, and its first argument is false for a return as a human; the
    // zombie revive sends true.
    ASSERT_EQ(player.SentCount(rpc::RpcRevive), 1u);
    EXPECT_FALSE(player.sent.back().args[0].AsBool());

    // The character counts the revive; the next death opens a new result.
    PlayManager::Rebirth(1);
    // These are totals that include the first life, so four kills means two more than before. The
    // profile must then read 4 and not 6. Coins are 800 left after the revive plus 20 default and
    // 200 collected, and the second revive costs 200 doubled once.
    Play(4, 9, 600, 200, 250.0f);
    Open();
    EXPECT_EQ(UserManager::GetKillCount(), 4);
    EXPECT_EQ(UserManager::GetZombieKillCount(), 9);
    EXPECT_EQ(UserManager::GetPlayCount(), 1);
    EXPECT_EQ(UserManager::GetFood(), 800 + 220);
    EXPECT_EQ(screen->_rebirthCost->text(), "400");
    EXPECT_EQ(screen->_rebirthCount->text(), "1/3");
}

// The price is checked against the coins left once the result is taken back. Here 100 + 20 + 130
// gives 250, which looks enough for 200, but without the match's own 150 only 100 remain. The
// refusal must leave the commit and the open screen as they are.
TEST_F(Results, AReviveTheMatchsOwnCoinsWouldPayIsRefused) {
    UserManager::SetFood(100);
    Play(1, 0, 0, 130, 60.0f);
    Open();
    ASSERT_EQ(UserManager::GetFood(), 250);
    Tap(screen->_rebirth.get());
    EXPECT_EQ(UserManager::GetFood(), 250);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(player.SentCount(rpc::RpcRevive), 0u);
    EXPECT_EQ(UserManager::GetKillCount(), 1);
    bool shown = false;
    for (auto* popup : engine::FindObjectsOfType<OkCancelUI>())
        shown = shown || popup->gameObject()->activeInHierarchy();
    EXPECT_TRUE(shown);  // "no_coin"
}

TEST_F(Results, TheZombieReviveOnlyAfterAZombieOrNoKillerAndWithinTheLimit) {
    // The killer is given id 5 and listed in the match so that the death card can find it by the
    // id stored on the player. It lives on the test's stack, which outlasts each use of the list
    // here.
    FakeCharacter gunman;
    gunman.id = 5;
    match.others = {&gunman};
    player.killerID = 5;
    player.killerWeapon = DataManager::GetWeaponData("Default_Pistol");
    Open();
    EXPECT_FALSE(screen->_reviveZombie->interactable());
    EXPECT_EQ(screen->_deathCertificateUI->_info->text(), "Taken down by another survivor.");

    // Only the weapon changes, and the same killer now allows a zombie revive: the choice rests on
    // what the player was killed with. Opening again makes the screen read the new death.
    player.killerWeapon = DataManager::GetWeaponData("ZombieHand");
    Open();
    EXPECT_TRUE(screen->_reviveZombie->interactable());
    Tap(screen->_reviveZombie->gameObject());
    EXPECT_TRUE(player.playZombie);
    EXPECT_EQ(match.reposRandom, 0);  // a zombie comes back where it fell
    ASSERT_EQ(player.SentCount(rpc::RpcRevive), 1u);
    EXPECT_TRUE(player.sent.back().args[0].AsBool());

    // Every revive used: neither way is open, and asking anyway does nothing.
    PlayManager::Rebirth(3);
    player.playZombie = false;
    Open();
    EXPECT_FALSE(screen->_rebirth->GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(screen->_rebirthCost->text(), "");
    // A direct call goes past the disabled button, so the limit has to be checked in Revive as
    // well. The message count staying at 1 shows that nothing was sent.
    screen->Revive(true);
    EXPECT_EQ(player.SentCount(rpc::RpcRevive), 1u);
}

TEST_F(Results, TheTimeLimitsEndOffersNoRevive) {
    PlayManager::SetMode(PLAY_MODE::TIMELIMIT);
    // The player is still alive when the time runs out, so there is no death to revive from.
    player.status = UNIT_STATUS::IDLE;
    Play(3, 1, 100, 40, 600.0f);
    Open();
    EXPECT_FALSE(screen->_rebirth->GetComponent<engine::Button>()->interactable());
    EXPECT_FALSE(screen->_reviveZombie->interactable());
    EXPECT_EQ(screen->_rebirthCost->text(), "");
    // Both ways in are tried, the tap on the disabled button and the direct call. Neither may send
    // a message or take back the committed kills.
    Tap(screen->_rebirth.get());
    screen->Revive(true);
    EXPECT_EQ(player.SentCount(rpc::RpcRevive), 0u);
    EXPECT_EQ(UserManager::GetKillCount(), 3);  // the commit stands
    // Dead in the wait for the timed revive when the time ran out: no revive either.
    player.status = UNIT_STATUS::DIE;
    Open();
    EXPECT_FALSE(screen->_reviveZombie->interactable());
}

TEST_F(Results, CoinOnlyModesPayCoinsAloneAndEscapesLoseNothing) {
    PlayManager::SetMode(PLAY_MODE::AI);
    Play(3, 4, 500, 50, 80.0f);
    Open();
    // 1000 + 20 default + 50 collected. Kills, plays and score stay at zero although the match had
    // some, and the panel shows the sign for unchanged league points.
    EXPECT_EQ(UserManager::GetFood(), 1070);
    EXPECT_EQ(UserManager::GetPlayCount(), 0);
    EXPECT_EQ(UserManager::GetKillCount(), 0);
    EXPECT_EQ(screen->GetScore(), 0);
    EXPECT_EQ(screen->_leagueChangeUI->_addLeaguePoint->text(), "");
    EXPECT_TRUE(screen->_leagueChangeUI->_leaguePointSame->activeSelf());
    EXPECT_EQ(screen->_resultInfoUI->_time->text(), "-");

    // An escape from a leave-type match: a loss becomes nothing, no play.
    PlayManager::SetMode(PLAY_MODE::DEFAULT);
    // A second screen is spawned so that this match is judged without the first result behind it.
    // Initialize alone is enough, as the checks read only committed values.
    auto* second = Spawn("UI/ResultUI")->GetComponent<ResultUI>();
    player.leave = true;
    player.point = 0;
    // Enough league points that a score of 0 would lose some.
    UserManager::AddExp(MAIN_MODE::SOLO, 500);
    second->Initialize();
    EXPECT_EQ(second->GetAddedLeaguePoint(), 0);
    EXPECT_EQ(UserManager::GetPlayCount(), 0);
}

TEST_F(Results, EmoticonsShowInTheirSlotsAndRevivingTimeOpensTheCloseAtOnce) {
    AbilityManager::SetLevel(PLAY_TYPE::HUMAN, ABILITY::REVIVE_TIME, 4);  // 2 s
    Open();
    EXPECT_FALSE(screen->_enemyEmoji->gameObject()->activeSelf());
    screen->EnemyEmoji(0, 2);
    screen->PlayerEmoji(0, 999);  // no record: nothing
    EXPECT_TRUE(screen->_enemyEmoji->gameObject()->activeSelf());
    EXPECT_EQ(screen->_enemyEmoji->GetData()->_id, 2);
    EXPECT_FALSE(screen->_playerEmoji->gameObject()->activeSelf());
    Tap(screen->_emojiButton->gameObject());
    EXPECT_TRUE(screen->_emojiList->activeSelf());
    // The wait is 5 s less the 2 s of the ability, so it starts at 3 s. Three frames have run by
    // now, one of them in Open, and adding them back gives the starting value.
    EXPECT_FLOAT_EQ(screen->GetTimerValue() + 3 / 60.0f, 3.0f);
}

class TimedRevive : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        PlayManager::SetMode(PLAY_MODE::TIMELIMIT);
        screen = Spawn("UI/TimeLimitReviveUI")->GetComponent<TimeLimitReviveUI>();
    }
    // The order is the reverse of the result screen's: the object is shown first and then
    // initialized. Calling it again starts a new wait on the same screen.
    void Die() {
        screen->gameObject()->SetActive(true);
        screen->Initialized();
    }
    TimeLimitReviveUI* screen = nullptr;
};

TEST_F(TimedRevive, CountsDownThenRevivesForFreeAtASpawnPoint) {
    AbilityManager::SetLevel(PLAY_TYPE::HUMAN, ABILITY::REVIVE_TIME, 2);  // 1 s
    ASSERT_FLOAT_EQ(AbilityManager::GetValue(ABILITY::REVIVE_TIME), 1.0f);
    // With no coins at all, the revive can only succeed if it costs nothing.
    UserManager::SetFood(0);
    Die();
    h.Step();
    // The wait is 5 - 1 = 4 s, but the bar is measured against the full 5 s, so it starts at 4 / 5
    // = 0.8. The first frame shows the time before any is taken off.
    EXPECT_FLOAT_EQ(screen->_timerProgress->fillAmount(), 0.8f);
    EXPECT_EQ(screen->_timer->text(), "Revive in 4.0 s");
    screen->EnemyEmoji(0, 1);
    EXPECT_TRUE(screen->_enemyEmoji->gameObject()->activeSelf());
    // With the frame already stepped this makes 240, the whole 4 s, and the revive still has to
    // wait for the next frame.
    h.Step(4 * 60 - 1);
    EXPECT_EQ(player.SentCount(rpc::RpcRevive), 0u);
    h.Step();
    ASSERT_EQ(player.SentCount(rpc::RpcRevive), 1u);
    EXPECT_FALSE(player.sent[0].args[0].AsBool());
    EXPECT_EQ(match.reposRandom, 1);
    EXPECT_EQ(match.uiResets, 1);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_EQ(UserManager::GetFood(), 0);

    // Reused for the next death; in the two-team mode at the side's spawn.
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    AbilityManager::SetLevel(PLAY_TYPE::HUMAN, ABILITY::REVIVE_TIME, 4);
    player.team = 1;
    Die();
    EXPECT_EQ(screen->_timer->color(), TeamManager::GetTeamColor(1));
    EXPECT_TRUE(h.StepUntil([&] { return player.SentCount(rpc::RpcRevive) == 2; }, 400));
    EXPECT_EQ(match.reposTeam, 1);
}

TEST_F(TimedRevive, TheWaitIsTheModesLessReviveTimeAndRevivesOnce) {
    AbilityManager::SetLevel(PLAY_TYPE::HUMAN, ABILITY::REVIVE_TIME, 4);  // 2 s
    ASSERT_FLOAT_EQ(TimeLimitReviveUI::ModeWait(), 5.0f);
    Die();
    // 3 s: shown for 180 frames, the revive on the next.
    h.Step(180);
    EXPECT_EQ(player.SentCount(rpc::RpcRevive), 0u);
    h.Step();
    EXPECT_EQ(player.SentCount(rpc::RpcRevive), 1u);
    // Further frames after the revive must not send it again.
    h.Step(5);
    EXPECT_EQ(player.SentCount(rpc::RpcRevive), 1u);
}

class Panels : public hudtest::HudTest {
protected:
    // The panels are taken from the spawned result screen, and the search includes inactive
    // children because a panel may start hidden. Both characters are fixture members since the
    // match keeps pointers to them.
    void SetUp() override {
        HudTest::SetUp();
        root = Spawn("UI/ResultUI");
        root->SetActive(true);
        card = root->GetComponentInChildren<DeathCertificateUI>(true);
        league = root->GetComponentInChildren<LeagueChangeUI>(true);
        info = root->GetComponentInChildren<ResultInfoUI>(true);
        bot.id = -3;
        bot.nickname = "Bot";
        bot.unitType = UNIT_TYPE::AI;
        human.id = 4;
        human.nickname = "Ivy";
        match.others = {&bot, &human};
    }
    engine::GameObject* root = nullptr;
    DeathCertificateUI* card = nullptr;
    LeagueChangeUI* league = nullptr;
    ResultInfoUI* info = nullptr;
    FakeCharacter bot, human;
};

TEST_F(Panels, TheDeathCardTellsHowThePlayerDied) {
    testsupport::LogCapture logs;
    card->Initialize();
    EXPECT_EQ(card->_title->text(), "Taken down by Zombie");
    EXPECT_EQ(card->_info->text(), "Bitten by a zombie.");
    EXPECT_FALSE(card->_causeSkin->enabled());

    // A bot that is no zombie: its weapon and skin from the death record.
    player.killerWeapon = DataManager::GetWeaponData("Default_Pistol");
    player.killerSkin = DataManager::GetSkinData(1);
    card->SetDeathCertificate(-3, false);
    EXPECT_EQ(card->_title->text(), "Taken down by Bot");
    EXPECT_EQ(card->_info->text(), "Taken down by another survivor.");
    EXPECT_TRUE(card->_causeSkin->enabled());
    EXPECT_NE(card->_causeSkin->sprite(), nullptr);

    // State carries over from here on: the player stays a zombie, and the text then depends on
    // whether the killer is one too.
    player.zombie = true;  // a zombie killed by a human
    card->SetDeathCertificate(4, false);
    EXPECT_EQ(card->_info->text(), "Taken down by a human.");
    human.zombie = true;
    card->SetDeathCertificate(4, false);
    EXPECT_EQ(card->_info->text(), "Bitten by a zombie.");

    card->SetDeathCertificate(player.id, false);
    EXPECT_EQ(card->_info->text(), "Caught in your own blast.");
    // Drowning wins over the killer, although id 4 is a known character.
    card->SetDeathCertificate(4, true);
    EXPECT_EQ(card->_info->text(), "Fell into deep water.");
    EXPECT_TRUE(logs.Contains("Icon/cause_drown"));
    card->SetDeathCertificate(77, false);  // nobody known
    EXPECT_EQ(card->_info->text(), "Bitten by a zombie.");
}

TEST_F(Panels, TheLeagueChangeAndTheStatisticsCells) {
    // The label shows the amount without its sign, so only the colour and the arrow tell a loss
    // from a gain.
    league->SetLeaguePoint(static_cast<int>(MAIN_MODE::SOLO), -37, 0);
    EXPECT_EQ(league->_addLeaguePoint->text(), "37");
    EXPECT_EQ(league->_addLeaguePoint->color(), LeagueChangeUI::LOSS_COLOR);
    EXPECT_TRUE(league->_leaguePointDown->activeSelf());
    EXPECT_FALSE(league->_leaguePointUp->activeSelf());
    league->SetLeaguePoint(static_cast<int>(MAIN_MODE::SOLO), 12, 0);
    EXPECT_EQ(league->_addLeaguePoint->text(), "12");
    EXPECT_EQ(league->_addLeaguePoint->color(), LeagueChangeUI::GAIN_COLOR);
    EXPECT_EQ(league->_leagueName->text(),
              StringManager::GetString("league_" +
                                       std::to_string(UserManager::GetLevel(MAIN_MODE::SOLO))));

    info->Initialize();
    EXPECT_EQ(info->_stagePoint->text(), "-");
    EXPECT_FALSE(info->_bestTime->activeSelf());
    // Fractions of a second are cut, not rounded: 75.9 s is 75 s, shown as 01:15. A negative time
    // is held at zero.
    info->SetTime(75.9f, true);
    EXPECT_EQ(info->_time->text(), "01:15");
    EXPECT_TRUE(info->_bestTime->activeSelf());
    info->SetTime(-4.0f, false);
    EXPECT_EQ(info->_time->text(), "00:00");
    info->SetStagePoint(1234567, false);
    EXPECT_EQ(info->_stagePoint->text(), "1,234,567");
}

}  // namespace
