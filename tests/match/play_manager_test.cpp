/*
 * Checks the match state behind the static PlayManager calls: the chosen mode, the counters,
 * rebirth, game over, and the snapshot that carries a player into a new character. Each test
 * starts its own engine and calls Initialize, which creates the one PlayManager instance.
 * FakeRoster and FakeCharacter take the place of the real units: roster.local decides who the
 * local player is, and the roster records kills, rebirths and items given. The snapshot tests
 * depend on order: save from the old character, make the new one local, then load, and reset only
 * after that.
 */
#include "match/play_manager.h"

#include <gtest/gtest.h>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/mission_data.h"
#include "foundation/data/records/weapon_data.h"
#include "hud/start_position_ui.h"
#include "match/match_mission.h"
#include "match/network_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "scenes/play_scene.h"
#include "tests/foundation/data/design_fixture.h"
#include "tests/match/match_fakes.h"

namespace {

using matchtest::FakeCharacter;
using matchtest::FakeRoster;

TEST(PlayManager, ModeDefaultsAndIsLogged) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    // The getters have to answer with defaults even before Initialize, when no instance exists to
    // ask.
    EXPECT_EQ(PlayManager::GetMode(), PLAY_MODE::DEFAULT);  // no instance yet
    EXPECT_EQ(PlayManager::GetPlayType(), PLAY_TYPE::HUMAN);
    PlayManager::Initialize();
    // A second Initialize must find the existing instance; a duplicate would show in the count
    // below.
    PlayManager::Initialize();
    EXPECT_EQ(engine::FindObjectsOfType<PlayManager>().size(), 1u);
    EXPECT_EQ(PlayManager::GetMode(), PLAY_MODE::DEFAULT);
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    EXPECT_EQ(PlayManager::GetMode(), PLAY_MODE::TEAM_POINT);
    EXPECT_TRUE(log.Contains("TEAM_POINT"));
    PlayManager::SetMode(PLAY_MODE::NULL_);
    EXPECT_TRUE(log.Contains("NULL"));
    PlayManager::SetPlayType(PLAY_TYPE::ZOMBIE);
    EXPECT_EQ(PlayManager::GetPlayType(), PLAY_TYPE::ZOMBIE);
    EXPECT_TRUE(log.Contains("ZOMBIE"));
}

TEST(PlayManager, TheDesignDataFollowsTheChosenMode) {
    testsupport::EngineHarness h;
    designtest::WriteTables(
        h, {{"etc", designtest::EtcWith(R"(<etc name="player_kill_point" val_1="10"/>)")}});
    ASSERT_TRUE(DataManager::Initialize());
    PlayManager::Initialize();
    EXPECT_EQ(DataManager::GetPlayerKillPoint(), 10);
    // Changing the mode is enough to make DataManager read the other entry; the tables are not
    // loaded again. The 10 written above applies only outside the two-team mode.
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    EXPECT_EQ(DataManager::GetPlayerKillPoint(), 100);  // "team_player_kill_point"
}

TEST(PlayManager, ModePredicates) {
    testsupport::EngineHarness h;
    PlayManager::Initialize();
    // One row per mode: the main mode expected for each play type, then the predicates as they
    // read for human play.
    struct Row {
        PLAY_MODE mode;
        MAIN_MODE human, zombie;
        bool missionHuman, needAI, leave, onlyCoin, roomTime;
    };
    using M = MAIN_MODE;
    const Row rows[] = {
        {PLAY_MODE::NULL_, M::SOLO, M::SOLO, true, true, false, false, false},
        {PLAY_MODE::DEFAULT, M::SOLO, M::ZOMBIE, true, true, true, false, true},
        {PLAY_MODE::TRAINING, M::SOLO, M::SOLO, true, false, false, false, false},
        {PLAY_MODE::AI, M::SOLO, M::SOLO, false, true, false, true, false},
        {PLAY_MODE::TIMELIMIT, M::SOLO, M::SOLO, true, true, false, false, false},
        {PLAY_MODE::CUSTOM_DEFAULT, M::SOLO, M::SOLO, false, false, true, true, true},
        {PLAY_MODE::TEAM_POINT, M::TEAM, M::TEAM, false, false, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.mode));
        PlayManager::SetMode(r.mode);
        PlayManager::SetPlayType(PLAY_TYPE::HUMAN);
        EXPECT_EQ(PlayManager::GetMainMode(), r.human);
        EXPECT_EQ(PlayManager::Mission(), r.missionHuman);
        EXPECT_EQ(PlayManager::NeedAI(), r.needAI);
        EXPECT_EQ(PlayManager::IsLeaveType(), r.leave);
        EXPECT_EQ(PlayManager::IsOnlyCoinMode(), r.onlyCoin);
        EXPECT_EQ(PlayManager::RoomTimeType(), r.roomTime);
        // Zombie play changes the main mode only in DEFAULT, but it turns missions off in every
        // mode.
        PlayManager::SetPlayType(PLAY_TYPE::ZOMBIE);
        EXPECT_EQ(PlayManager::GetMainMode(), r.zombie);
        EXPECT_FALSE(PlayManager::Mission());
        // The overload takes the mode as an argument but still uses the current play type, so it
        // answers ZOMBIE whichever mode the row has set.
        EXPECT_EQ(PlayManager::GetMainMode(PLAY_MODE::DEFAULT), M::ZOMBIE);
    }
}

// New clears what belongs to a single match: time, both food counts, repositions and weapon kills.
// The mode, zombie HP bonus, room name and rejoin flag must survive, since they describe the match
// being entered.
TEST(PlayManager, NewResetsTheMatchCountersOnly) {
    testsupport::EngineHarness h;
    PlayManager::Initialize();
    PlayManager::SetMode(PLAY_MODE::AI);
    PlayManager::SetZombieHPAdd(30);
    PlayManager::SetRoomName("room-1");
    PlayManager::SetRejoin(true);
    PlayManager::UpdateTime(12.5f);
    PlayManager::AddFood(40);
    PlayManager::AddZombieModeFood(7);
    PlayManager::Repos(2);
    PlayManager::WeaponKill(WEAPON_DETAIL::AR, 3);
    // Kills of the same weapon add up: 3 + 1 = 4.
    PlayManager::WeaponKill(WEAPON_DETAIL::AR, 1);
    EXPECT_EQ(PlayManager::GetWeaponKillCount(WEAPON_DETAIL::AR), 4);
    EXPECT_EQ(PlayManager::GetWeaponKillCount(WEAPON_DETAIL::SR), 0);  // never counted

    PlayManager::New();
    EXPECT_EQ(PlayManager::GetTime(), 0.0f);
    EXPECT_EQ(PlayManager::GetFood(), 0);
    EXPECT_EQ(PlayManager::GetZombieModeFood(), 0);
    EXPECT_EQ(PlayManager::GetReposCount(), 0);
    EXPECT_EQ(PlayManager::GetWeaponKillCount(WEAPON_DETAIL::AR), 0);
    EXPECT_EQ(PlayManager::GetZombieHPAdd(), 30);
    EXPECT_EQ(PlayManager::GetRoomName(), "room-1");
    EXPECT_TRUE(PlayManager::GetRejoin());
    EXPECT_EQ(PlayManager::GetMode(), PLAY_MODE::AI);
}

TEST(PlayManager, RebirthInTheTwoTeamModeIsImmediateElseThroughThePrompt) {
    testsupport::EngineHarness h;
    PlayManager::Initialize();
    FakeRoster roster;
    auto* scene = engine::GameObject::Create("PlayScene")->AddComponent<PlayScene>();
    scene->_startPositionUI =
        engine::GameObject::Create("StartPositionUI")->AddComponent<StartPositionUI>();
    engine::GameObject* prompt = scene->_startPositionUI->gameObject();
    // Hidden to begin with, so an active prompt later can only mean that Rebirth opened it.
    prompt->SetActive(false);

    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    PlayManager::Repos(3);
    PlayManager::Rebirth(1);
    // In the two-team mode the roster is told to revive at once and the prompt stays closed.
    EXPECT_EQ(roster.rebirths, 1);
    EXPECT_FALSE(prompt->activeSelf());

    PlayManager::SetMode(PLAY_MODE::DEFAULT);
    PlayManager::Repos(2);
    PlayManager::Rebirth(1);
    // Still 1 from the earlier call: outside the two-team mode Rebirth opens the prompt and leaves
    // the roster alone.
    EXPECT_EQ(roster.rebirths, 1);
    EXPECT_TRUE(prompt->activeSelf());
    // Rebirth clears the reposition count, so a new life starts with none used, while the rebirth
    // count adds up over both paths: 1 + 1 = 2.
    EXPECT_EQ(PlayManager::GetReposCount(), 0);
    EXPECT_EQ(PlayManager::GetRebirthCount(), 2);
}

TEST(PlayManager, GameOverOutsideTheTwoTeamMode) {
    testsupport::EngineHarness h;
    PlayManager::Initialize();
    FakeRoster roster;
    PlayManager::SetMode(PLAY_MODE::DEFAULT);
    EXPECT_FALSE(PlayManager::IsGameOver());  // no local player

    auto* player = engine::GameObject::Create("Player")->AddComponent<FakeCharacter>();
    roster.local = player;
    EXPECT_FALSE(PlayManager::IsGameOver());
    // The end flag and death are each enough to end the game, so the flag is cleared again before
    // death is tried alone.
    player->isEnd = true;
    EXPECT_TRUE(PlayManager::IsGameOver());
    player->isEnd = false;
    player->status = UNIT_STATUS::DIE;
    EXPECT_TRUE(PlayManager::IsGameOver());

    // The time limit: "timelimit_time" (600 s without the table); the local
    // player dies when it is reached.
    PlayManager::SetMode(PLAY_MODE::TIMELIMIT);
    // The player has to be alive again, or his death would end the game before the time limit is
    // tested.
    player->status = UNIT_STATUS::IDLE;
    PlayManager::UpdateTime(599.5f);
    EXPECT_FALSE(PlayManager::IsGameOver());
    EXPECT_EQ(roster.kills, 0);
    // UpdateTime adds to the clock: 599.5 + 0.5 = 600 exactly, so reaching the limit counts and it
    // need not be passed. The player is killed once, and not before the limit.
    PlayManager::UpdateTime(0.5f);
    EXPECT_TRUE(PlayManager::IsGameOver());
    EXPECT_EQ(roster.kills, 1);
}

TEST(PlayManager, SnapshotCarriesThePlayerIntoHisNextCharacter) {
    testsupport::EngineHarness h;
    designtest::WriteTables(h);
    ASSERT_TRUE(DataManager::Initialize());
    PlayManager::Initialize();
    FakeRoster roster;
    // The match's mission, half done; no display needed.
    MissionData mission;
    mission._value = 5;
    // MatchMission holds on to this pointer, as the comparison with &mission further down shows,
    // so the record has to outlive its use there.
    MatchMission::Current().ResetMissionData(&mission, 2.5f);

    auto* before = engine::GameObject::Create("Player")->AddComponent<FakeCharacter>();
    roster.local = before;
    before->hp = 42.0f;
    before->killPlayer = 3;
    before->killZombie = 11;
    before->killSpecial = 2;
    before->carry = 1;
    before->transform()->SetPosition({4.0f, 0.0f, -7.0f});
    const WeaponData* ar = DataManager::GetWeaponData(2104);
    ASSERT_NE(ar, nullptr);
    before->SetMain(ar, 17);
    before->hasInventory = true;
    before->inventory = {{INVENTORY::BANDAGE, 2}, {INVENTORY::HELMET, 1}};
    PlayManager::AddFood(120);
    PlayManager::AddZombieModeFood(5);
    // Raises the rebirth count to 1 so that its restoration can be seen after New.
    PlayManager::Rebirth(1);

    // The snapshot is taken from roster.local, so the old character must still be the local player
    // here.
    PlayManager::SavePlayerData();
    ASSERT_TRUE(PlayManager::HasPlayerData());

    // The rejoin reloads the scene: counters start again, a new character.
    PlayManager::New();
    // New drops the mission too, so the one found after loading can only have come from the
    // snapshot.
    EXPECT_EQ(MatchMission::Current().GetMission(), nullptr);
    auto* after = engine::GameObject::Create("Player")->AddComponent<FakeCharacter>();
    // A kill made before loading shows that player kills are added, 1 + 3 = 4, whereas health is
    // replaced.
    after->killPlayer = 1;
    roster.local = after;
    std::optional<RoomData> data = PlayManager::LoadPlayerData();
    ASSERT_TRUE(data);
    EXPECT_EQ(after->hp, 42.0f);
    EXPECT_EQ(after->killPlayer, 4);  // added to what the new character has
    EXPECT_EQ(after->killZombie, 11);
    EXPECT_EQ(after->killSpecial, 2);
    EXPECT_EQ(after->carry, 1);
    EXPECT_EQ(after->transform()->position(), glm::vec3(4.0f, 0.0f, -7.0f));
    EXPECT_EQ(PlayManager::GetFood(), 120);
    EXPECT_EQ(PlayManager::GetZombieModeFood(), 5);
    EXPECT_EQ(PlayManager::GetRebirthCount(), 1);
    EXPECT_EQ(MatchMission::Current().GetMission(), &mission);
    EXPECT_EQ(MatchMission::Current().GetValue(), 2.5f);
    // The saved weapon returns through the pickup path together with its 17 rounds of ammunition.
    ASSERT_EQ(after->pickups.size(), 1u);
    EXPECT_EQ(after->pickups[0], std::make_pair(ar, 17));
    // The order is part of the check: the helmet is handed over before the bandages, although the
    // inventory above names it second.
    EXPECT_EQ(roster.added, (std::vector<std::pair<INVENTORY, int>>{{INVENTORY::HELMET, 1},
                                                                    {INVENTORY::BANDAGE, 2}}));
    EXPECT_EQ(after->status, UNIT_STATUS::IDLE);
    EXPECT_TRUE(PlayManager::HasPlayerData());  // stays until the caller resets it

    // Set on purpose, so that clearing the snapshot can be seen to clear the creator flag as well.
    NetworkManager::SetIsCreate(true);
    PlayManager::ResetPlayerData();
    EXPECT_FALSE(PlayManager::HasPlayerData());
    EXPECT_FALSE(NetworkManager::IsCreate());
    EXPECT_FALSE(PlayManager::LoadPlayerData());
    // What was answered outlives the reset the caller does next.
    EXPECT_EQ(data->_hp, 42.0f);
    EXPECT_EQ(data->_inventories.size(), 2u);
    EXPECT_EQ(data->_mainWeapon->_ammo, 17);
}

// A client that never saved a snapshot starts fresh: nothing is restored,
// and the first save keeps the creator flag (only replacing a snapshot resets).
TEST(PlayManager, ANewManagerHoldsNoSnapshot) {
    testsupport::EngineHarness h;
    PlayManager::Initialize();
    EXPECT_FALSE(PlayManager::HasPlayerData());
    FakeRoster roster;
    auto* player = engine::GameObject::Create("Player")->AddComponent<FakeCharacter>();
    roster.local = player;
    player->hp = 80.0f;
    player->transform()->SetPosition({3.0f, 0.0f, 5.0f});
    // With nothing saved the load must leave the character alone. Applying an empty snapshot would
    // show up as a changed health or position.
    EXPECT_FALSE(PlayManager::LoadPlayerData());
    EXPECT_EQ(player->hp, 80.0f);
    EXPECT_EQ(player->transform()->position(), glm::vec3(3.0f, 0.0f, 5.0f));

    NetworkManager::SetIsCreate(true);
    PlayManager::SavePlayerData();
    EXPECT_TRUE(PlayManager::HasPlayerData());
    EXPECT_TRUE(NetworkManager::IsCreate());
    // This save replaces the one just made, and that replacement is what clears the creator flag.
    PlayManager::SavePlayerData();
    EXPECT_FALSE(NetworkManager::IsCreate());
}

TEST(PlayManager, SnapshotLeavesTheChickenBehindAndKeepsDeath) {
    testsupport::EngineHarness h;
    PlayManager::Initialize();
    FakeRoster roster;
    WeaponData chicken;
    // Only the name is filled in, so the name is what marks this weapon as the one not to be
    // saved.
    chicken._name = "Chicken";
    auto* before = engine::GameObject::Create("Player")->AddComponent<FakeCharacter>();
    roster.local = before;
    before->SetMain(&chicken, 1);
    before->status = UNIT_STATUS::DIE;
    PlayManager::SavePlayerData();

    auto* after = engine::GameObject::Create("Player")->AddComponent<FakeCharacter>();
    roster.local = after;
    std::optional<RoomData> data = PlayManager::LoadPlayerData();
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->_mainWeapon.has_value());
    EXPECT_TRUE(after->pickups.empty());
    EXPECT_TRUE(roster.added.empty());  // no inventory held
    // Death is carried over as well, so loading a snapshot does not bring a dead player back to
    // life.
    EXPECT_EQ(after->status, UNIT_STATUS::DIE);
}

}  // namespace
