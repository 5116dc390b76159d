// The match scenes over the test rig: real clients on the field map, the
// master's first wave and spawning, the start prompt, joins and leaves,
// the crates and the item cap, a lost link and its rejoin.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "foundation/data/records/weapon_data.h"
#include "hud/notification_ui.h"
#include "hud/ship_cell_ui.h"
#include "hud/start_position_ui.h"
#include "match/match_mission.h"
#include "match/match_protocol.h"
#include "match/match_timeline.h"
#include "match/regen_point.h"
#include "match/team_manager.h"
#include "platform/core/time.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "profile/user_manager.h"
#include "tests/scenes/play_world.h"
#include "world/leave_zone.h"

namespace playtest {
namespace {

constexpr size_t A = 0, B = 1, C = 2;

// Zombies of the first wave: normal and special, treasure aside.
size_t WaveZombies(PlayWorld<3>& w, size_t i) {
    return w.Objects(i, "Prefab/Zombie") - w.Objects(i, "Prefab/Zombie_Treasure");
}

TEST(PlayScene, TheFirstWaveComesOncePerMatchAlsoAfterTheMasterLeaves) {
    PlayWorld<3> w(PLAY_MODE::DEFAULT);
    w.Enter(A);
    ASSERT_TRUE(w.rig.StepUntil([&] { return w.Playing(A); }));
    w.rig.Step(2);
    EXPECT_EQ(w.Objects(A, "Prefab/Zombie"), 40u);
    EXPECT_EQ(w.Objects(A, "Prefab/Zombie_Special_"), 8u);
    EXPECT_EQ(w.Objects(A, "Prefab/AIPlayer"), 3u);
    EXPECT_EQ(w.Objects(A, "Prefab/Items/"), 6u);  // the map's item places
    EXPECT_TRUE(
        w.In(A, [] { return NetworkManager::CheckCustomProperties(RoomProperties::WAVE); }));

    w.Enter(B);
    w.Enter(C);
    ASSERT_TRUE(w.rig.StepUntil([&] { return w.Playing(B) && w.Playing(C); }));
    w.rig.Step(5);
    EXPECT_EQ(WaveZombies(w, B), 40u);

    // The master goes; the next master runs the match without a second wave.
    w.In(A, [] { NetworkManager::Disconnect(); });
    ASSERT_TRUE(w.rig.StepUntil([&] {
        return w.In(B, [] { return NetworkManager::IsMasterClient(); }) ||
               w.In(C, [] { return NetworkManager::IsMasterClient(); });
    }));
    // Two players and three bots leave room for a fourth bot, which the new
    // master numbers below the bots it found.
    w.rig.Step(300);
    for (size_t i : {B, C}) {
        EXPECT_EQ(WaveZombies(w, i), 40u) << i;  // the grade-0 cap holds them at 40 too
        const std::set<int> ids = w.In(i, [] {
            std::set<int> out;
            for (AIPlayer* bot : ObjectManager::GetAIList()) out.insert(bot->GetID());
            return out;
        });
        EXPECT_EQ(ids.size(), 4u) << i;
        EXPECT_EQ(*ids.begin(), -4) << i;
    }
}

TEST(PlayScene, OnlyKindsTheRegistryCountsAreSpawnedAndTheirNumberSettles) {
    // Only the game's own templates here. A kind spawned without one would be
    // an object no client can play and the registry never counts, so the
    // master would spawn another every frame without end.
    PlayWorld<1> w(PLAY_MODE::DEFAULT, {}, false);
    ASSERT_TRUE(w.EnterAll());
    w.rig.Step(300);
    const auto counted = [&] {
        return w.In(A, [] {
            return std::array<size_t, 3>{ObjectManager::GetZombieList().size(),
                                         ObjectManager::GetAIList().size(),
                                         ObjectManager::GetBoxList().size()};
        });
    };
    const std::array<size_t, 3> first = counted();
    EXPECT_GT(first[0], 0u);
    EXPECT_GT(first[1], 0u);  // bots have the game's own template
    EXPECT_EQ(w.Objects(A, "Prefab/Zombie"), first[0]);
    EXPECT_EQ(w.Objects(A, "Prefab/AIPlayer"), first[1]);
    EXPECT_EQ(w.Objects(A, "Prefab/Items/"), first[2]);
    EXPECT_EQ(w.Objects(A, "Prefab/Player"), 1u);
    w.rig.Step(300);
    EXPECT_EQ(w.Objects(A, "Prefab/Zombie"), counted()[0]);
    EXPECT_LE(counted()[0], first[0] + 1);
}

StartPositionUI* Prompt() {
    PlayScene* scene = PlayScene::Current();
    return scene ? scene->_startPositionUI.get() : nullptr;
}

bool PromptOpen() {
    StartPositionUI* p = Prompt();
    return p && p->gameObject()->activeSelf();
}

// The spawn point nearest to a position, by where a player stands on it.
float FromNearestStart(const glm::vec3& at) {
    float best = 1e9f;
    for (RegenPoint* p : engine::FindObjectsOfType<RegenPoint>())
        best = std::min(best, glm::length(p->transform()->position() + glm::vec3(0, 0, 1) - at));
    return best;
}

TEST(PlayScene, TheStartPromptTimesOutToOkAndThePlayerAppearsWithItsCountdown) {
    PlayWorld<2> w(PLAY_MODE::DEFAULT);
    ASSERT_TRUE(w.EnterAll());
    w.rig.Step(3);
    Player* me = w.Me(A);
    const int32_t actorA = w.Actor(A);
    auto copyOfA = [&] { return w.In(B, [&] { return ObjectManager::FindPlayer(actorA); }); };
    ASSERT_NE(copyOfA(), nullptr);
    // Hidden everywhere while the prompt is open, standing at a start.
    w.In(A, [&] {
        EXPECT_TRUE(PromptOpen());
        EXPECT_FALSE(me->gameObject()->activeSelf());
        EXPECT_LT(FromNearestStart(me->transform()->position()), 1e-3f);
    });
    EXPECT_FALSE(w.In(B, [&] { return copyOfA()->gameObject()->activeSelf(); }));

    // It opened at ten seconds and answers by itself when they have run.
    const float left = w.In(A, [] { return Prompt()->TimeLeft(); });
    EXPECT_GT(left, 9.8f);
    // The countdown sentence shows the seconds left with one decimal, in red.
    EXPECT_NE(w.In(A, [] { return Prompt()->_timer->text(); }).find("<color=red>9."),
              std::string::npos);
    int frames = 0;
    while (w.In(A, [] { return PromptOpen(); }) && frames < 700) {
        w.rig.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, left * 60.0f, 2.0f);
    w.rig.Step(2);
    EXPECT_TRUE(w.In(A, [&] { return me->gameObject()->activeSelf(); }));
    EXPECT_TRUE(w.In(B, [&] { return copyOfA()->gameObject()->activeSelf(); }));

    // The countdown holds the player at 5.1 s of protection while it plays,
    // then leaves 4.9 s, which the others learn.
    auto countdownShown = [&] {
        return w.In(A, [] { return PlayScene::Current()->_countDownUI->activeSelf(); });
    };
    EXPECT_TRUE(countdownShown());
    // Held at 5.1 s each frame; the player's own frame has run since.
    EXPECT_NEAR(w.In(A, [&] { return me->GetInvincibilityTime(); }), 5.1f, 1.0f / 60 + 1e-4f);
    EXPECT_FALSE(w.In(A, [&] { return me->IsContol(); }));
    ASSERT_TRUE(w.rig.StepUntil([&] { return !countdownShown(); }, 400));
    w.rig.Step(2);
    EXPECT_NEAR(w.In(A, [&] { return me->GetInvincibilityTime(); }), 4.9f, 0.1f);
    EXPECT_NEAR(w.In(B, [&] { return copyOfA()->GetInvincibilityTime(); }), 4.9f, 0.1f);
    EXPECT_TRUE(w.In(A, [&] { return me->IsContol(); }));
}

TEST(PlayScene, AFingerOnThePromptsOkStartsThePlayer) {
    PlayWorld<1> w(PLAY_MODE::DEFAULT);
    ASSERT_TRUE(w.EnterAll());
    w.rig.Step(3);
    Player* me = w.Me(A);
    w.In(A, [] {
        ASSERT_TRUE(PromptOpen());
        engine::Transform* ok = Prompt()->transform()->Find("OK");
        ASSERT_NE(ok, nullptr);
        auto corners = engine::RectTransform::Of(*ok->gameObject())->GetWorldCorners();
        engine::Input::InjectTap((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    });
    w.rig.Step(3);
    EXPECT_FALSE(w.In(A, [] { return PromptOpen(); }));
    EXPECT_TRUE(w.In(A, [&] { return me->gameObject()->activeSelf(); }));
    EXPECT_EQ(w.In(A, [] { return PlayManager::GetReposCount(); }), 0);
}

TEST(PlayScene, APaidMoveChargesTheRisingPriceAndWithoutCoinsThePlayerStartsWhereHeIs) {
    PlayWorld<1> w(PLAY_MODE::DEFAULT);
    ASSERT_TRUE(w.EnterAll());
    w.rig.Step(3);
    Player* me = w.Me(A);
    const int64_t coins = w.In(A, [] {
        UserManager::AddFood(120 - UserManager::GetFood());
        return UserManager::GetFood();
    });
    ASSERT_EQ(coins, 120);
    const glm::vec3 before = w.In(A, [&] { return me->transform()->position(); });
    w.rig.Step(60);
    w.In(A, [&] {
        EXPECT_EQ(Prompt()->_coin->text(), "50");
        Prompt()->OnClickCancel();
        EXPECT_EQ(UserManager::GetFood(), 70);
        EXPECT_EQ(PlayManager::GetReposCount(), 1);
        EXPECT_GE(glm::length(me->transform()->position() - before), 5.0f);
        EXPECT_LT(FromNearestStart(me->transform()->position()), 1e-3f);
        // Open again with the next price and a fresh ten seconds.
        EXPECT_TRUE(PromptOpen());
        EXPECT_FLOAT_EQ(Prompt()->TimeLeft(), StartPositionUI::PROMPT_TIME);
        EXPECT_EQ(Prompt()->_coin->text(), "100");
        EXPECT_FALSE(me->gameObject()->activeSelf());
        Prompt()->OnClickCancel();
        EXPECT_EQ(UserManager::GetFood(), 70);
    });
    w.rig.Step();
    OkCancelUI* noCoin = w.Message(A, "no_coin");
    ASSERT_NE(noCoin, nullptr);
    w.In(A, [&] { noCoin->OnClickOK(); });
    w.rig.Step(2);
    EXPECT_TRUE(w.In(A, [&] { return me->gameObject()->activeSelf(); }));
    EXPECT_EQ(w.In(A, [] { return PlayManager::GetReposCount(); }), 1);
}

// The air drop client i has lying, or null.
DropBox* AirDrop(PlayWorld<2>& w, size_t i) {
    return w.In(i, []() -> DropBox* {
        engine::GameObject* o = ObjectManager::GetDropBox(DROPBOX_TYPE::NONE);
        return o ? o->GetComponent<DropBox>() : nullptr;
    });
}

glm::vec3 Where(PlayWorld<2>& w, size_t i, DropBox* box) {
    return w.In(i, [&] { return box->transform()->position(); });
}

TEST(PlayScene, AirDropsComeOnTheirScheduleAndLieAlikeOnEveryClient) {
    testsupport::MatchRigOptions quarter;
    quarter.step = 0.25;
    PlayWorld<2> w(PLAY_MODE::DEFAULT, quarter);
    ASSERT_TRUE(w.EnterAll());
    const float start = w.In(A, [] { return engine::Time::time(); });
    ASSERT_TRUE(w.rig.StepUntil([&] { return AirDrop(w, A) && AirDrop(w, B); }, 400));
    const float waited = w.In(A, [] { return engine::Time::time(); }) - start;
    EXPECT_NEAR(waited, SpawnTimers::DROPBOX_TIME, 1.5f);  // counted from the scene's start
    const glm::vec3 first = Where(w, A, AirDrop(w, A));
    EXPECT_EQ(Where(w, B, AirDrop(w, B)), first);
    EXPECT_EQ(first.y, 0.0f);

    // While it waits to fall no other comes; once it is gone the next comes
    // when its time is up, counted while the first lay.
    w.rig.Step(100);  // 25 s of its 30
    EXPECT_EQ(Where(w, B, AirDrop(w, B)), first);
    w.In(A, [] { ObjectManager::ReleaseDropBox(DROPBOX_TYPE::NONE); });
    EXPECT_EQ(AirDrop(w, A), nullptr);
    ASSERT_TRUE(w.rig.StepUntil([&] { return AirDrop(w, A) && AirDrop(w, B); }, 24));

    // A new one replaces the one lying, on every client.
    const glm::vec3 second = Where(w, B, AirDrop(w, B));
    w.In(A, [] { ObjectManager::CreateDropBox(); });
    ASSERT_TRUE(w.rig.StepUntil([&] { return Where(w, B, AirDrop(w, B)) != second; }, 8));
    for (size_t i : {A, B}) {
        const size_t crates = w.In(i, [] {
            size_t n = 0;
            for (DropBox* d : engine::FindObjectsOfType<DropBox>())
                if (d->GetDropBoxType() == DROPBOX_TYPE::NONE) ++n;
            return n;
        });
        EXPECT_EQ(crates, 1u) << i;
    }
}

// The chicken notice client i shows, or empty while none shows.
std::string ChickenNotice(PlayWorld<2>& w, size_t i) {
    return w.In(i, [] {
        PlayScene* scene = PlayScene::Current();
        NotificationUI* notice = scene ? scene->_chickenNotificationUI.get() : nullptr;
        if (!notice || !notice->gameObject()->activeSelf() || !notice->_notiText)
            return std::string();
        return notice->_notiText->text();
    });
}

TEST(TeamPlayScene, AChickenBoxTellsEveryClientWhenItFallsAndWhenItOpens) {
    testsupport::MatchRigOptions quarter;
    quarter.step = 0.25;
    PlayWorld<2> w(PLAY_MODE::TEAM_POINT, quarter);
    ASSERT_TRUE(w.EnterAll());
    w.In(A, [] { ObjectManager::CreateChickenBox(); });
    for (const char* textId : {"chicken_drop_start", "chicken_drop_end"}) {
        SCOPED_TRACE(textId);
        const std::string text = w.In(A, [&] { return StringManager::GetString(textId); });
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(w.rig.StepUntil(
            [&] { return ChickenNotice(w, A) == text && ChickenNotice(w, B) == text; }, 200));
    }
}

TEST(PlayScene, TheShipCellShowsForTheLastMinuteAndTheShipIsCalledAtFiveMinutes) {
    testsupport::MatchRigOptions quarter;
    quarter.step = 0.25;
    PlayWorld<2> w(PLAY_MODE::DEFAULT, quarter);
    ASSERT_TRUE(w.EnterAll());
    auto cellShown = [&](size_t i) {
        return w.In(i, [] { return PlayScene::Current()->_shipUI->gameObject()->activeSelf(); });
    };
    auto roomTime = [&](size_t i) { return w.In(i, [] { return NetworkManager::GetRoomTime(); }); };
    auto shipsSent = [&](size_t i) {
        return w.In(i, [] {
            size_t n = 0;
            for (LeaveZone* z : ObjectManager::GetLeaveZoneList())
                if (z && !z->IsReady()) ++n;
            return n;
        });
    };
    ASSERT_TRUE(w.rig.StepUntil([&] { return roomTime(A) > 230.0f; }, 1200));
    EXPECT_FALSE(cellShown(A));
    ASSERT_TRUE(w.rig.StepUntil([&] { return cellShown(A) && cellShown(B); }, 80));
    EXPECT_GT(roomTime(A), 240.0f);
    EXPECT_EQ(shipsSent(A), 0u);
    // At five minutes every client's clock starts again and one ship comes,
    // to the same zone everywhere; the cell goes while it is under way.
    ASSERT_TRUE(w.rig.StepUntil([&] { return shipsSent(A) == 1 && shipsSent(B) == 1; }, 300));
    EXPECT_LT(roomTime(A), 10.0f);
    EXPECT_LT(roomTime(B), 10.0f);
    w.rig.Step(2);
    EXPECT_FALSE(cellShown(A));
    EXPECT_FALSE(cellShown(B));
}

TEST(PlayScene, TheMasterLaysItemBoxesWhileFewerThan300Lie) {
    PlayWorld<2> w(PLAY_MODE::DEFAULT);
    ASSERT_TRUE(w.EnterAll());
    w.rig.Step(3);
    const size_t lying = w.In(A, [] { return ObjectManager::GetBoxList().size(); });
    EXPECT_EQ(lying, 6u);  // the map's
    // A dropped weapon is the box of its class, with its ammunition.
    w.In(A, [] {
        ItemBox* rifle = ObjectManager::ItemDrop(WEAPON_DETAIL::AR, 25, {3, 0, 3});
        ASSERT_NE(rifle, nullptr);
        const relay::ValueArray& data = rifle->GetComponent<NetworkView>()->GetInstantiationData();
        ASSERT_EQ(data.size(), 1u);
        EXPECT_EQ(data[0].AsInt(), 25);
        EXPECT_EQ(rifle->gameObject()->name(), "ar(Clone)");
    });
    w.In(A, [] {
        const ItemData* heal = DataManager::GetItemData("heal");
        for (int i = 0; i < 320; ++i) ObjectManager::ItemDrop(heal, {0, 0, float(i % 20)}, {});
        EXPECT_EQ(ObjectManager::GetBoxList().size(), ObjectManager::MAX_ITEM_BOXES);
        EXPECT_EQ(ObjectManager::ItemDrop(heal, {0, 0, 0}, {}), nullptr);
    });
    // Only the master lays them; the others see the master's.
    EXPECT_EQ(
        w.In(B,
             [] {
                 return ObjectManager::ItemDrop(DataManager::GetItemData("heal"), {0, 0, 0}, {});
             }),
        nullptr);
    ASSERT_TRUE(w.rig.StepUntil(
        [&] { return w.In(B, [] { return ObjectManager::GetBoxList().size(); }) == 300u; }));
    w.rig.Step(5);
    EXPECT_EQ(w.In(B, [] { return ObjectManager::GetBoxList().size(); }), 300u);
}

// Both clients past the start prompt, their players shown.
template <size_t N>
void StartEveryone(PlayWorld<N>& w) {
    for (size_t i = 0; i < N; ++i)
        w.In(i, [] {
            if (PromptOpen()) Prompt()->OnClickOK();
        });
    w.rig.Step(3);
}

// After a lost link: answers the "rejoin_game" offer with ok and waits for
// the match scene to come back with a new local player restored.
template <size_t N>
bool Rejoin(PlayWorld<N>& w, size_t i, int rounds = 600) {
    // A handle to the old controller reads null once its scene is gone.
    engine::Ref<PlayScene> before =
        w.In(i, [] { return engine::Ref<PlayScene>(PlayScene::Current()); });
    if (!w.rig.StepUntil([&] { return w.Message(i, "rejoin_game") != nullptr; }, 30)) return false;
    OkCancelUI* offer = w.Message(i, "rejoin_game");
    w.In(i, [&] { offer->OnClickOK(); });
    return w.rig.StepUntil(
        [&] {
            return w.In(i, [&] {
                // The new player has taken the snapshot back.
                return !before.get() && PlayScene::Current() && ObjectManager::GetPlayer() &&
                       !PlayManager::HasPlayerData();
            });
        },
        rounds);
}

template <size_t N>
bool LoseAndRejoin(PlayWorld<N>& w, size_t i) {
    w.links[i]->Cut();
    return Rejoin(w, i);
}

TEST(PlayScene, ALostLinkAndARejoinBringThePlayerBackAsHeWas) {
    PlayWorld<2> w(PLAY_MODE::DEFAULT);
    ASSERT_TRUE(w.EnterAll());
    StartEveryone(w);
    const glm::vec3 spot{-20.0f, 0.0f, -20.0f};
    const MissionData* mission = w.In(B, [] { return DataManager::GetMissionData(1); });
    const WeaponData* ar = w.In(B, [] { return DataManager::GetWeaponData("Warden"); });
    w.In(B, [&] {
        Player* me = ObjectManager::GetPlayer();
        me->SetCurrentHP(61.0f);
        me->AddKillPlayerCount(2);
        me->AddKillZombieCount(5);
        me->AddKillSpecialCount(1);
        PlayManager::AddFood(30);
        me->Warp(spot, glm::quat(1, 0, 0, 0));
        MatchMission::Current().ResetMissionData(mission, 1.0f);
        me->PickupWeapon(ar, 33);
        me->AddInventory(INVENTORY::HEAL, 2);
        me->AddInventory(INVENTORY::HELMET, 1);
    });
    const int32_t actorB = w.Actor(B);
    ASSERT_TRUE(LoseAndRejoin(w, B));
    w.rig.Step(5);
    w.In(B, [&] {
        Player* me = ObjectManager::GetPlayer();
        EXPECT_FLOAT_EQ(me->GetCurrentHP(), 61.0f);
        EXPECT_EQ(me->GetKillPlayerCount(), 2);
        EXPECT_EQ(me->GetKillZombieCount(), 5);
        EXPECT_EQ(me->GetKillSpecialCount(), 1);
        EXPECT_EQ(PlayManager::GetFood(), 30);
        EXPECT_LT(glm::length(me->transform()->position() - spot), 0.5f);
        EXPECT_EQ(MatchMission::Current().GetMission(), mission);
        EXPECT_FLOAT_EQ(MatchMission::Current().GetValue(), 1.0f);
        ASSERT_NE(me->GetMainWeapon(), nullptr);
        EXPECT_EQ(me->GetMainWeapon()->_data, ar);
        EXPECT_EQ(me->GetMainWeapon()->_ammo, 33);
        EXPECT_EQ(me->GetInventory(INVENTORY::HEAL), 2);
        EXPECT_EQ(me->GetInventory(INVENTORY::HELMET), 1);
        // No second prompt: he comes back where he was, shown.
        EXPECT_FALSE(PromptOpen());
        EXPECT_TRUE(me->gameObject()->activeSelf());
        EXPECT_FALSE(PlayManager::HasPlayerData());
    });
    // The master's copy learns the restored counts.
    const int32_t newActorB = w.Actor(B);
    EXPECT_NE(newActorB, actorB);
    ASSERT_TRUE(w.rig.StepUntil([&] {
        return w.In(A, [&] {
            Player* copy = ObjectManager::FindPlayer(newActorB);
            return copy && copy->GetKillPlayerCount() == 2;
        });
    }));

    // A carried chicken is not taken back, and the dead stay dead.
    w.In(B, [] {
        Player* me = ObjectManager::GetPlayer();
        me->PickupWeapon(DataManager::GetWeaponData("Chicken"), 1);
        me->SetStatus(UNIT_STATUS::DIE);
    });
    ASSERT_TRUE(LoseAndRejoin(w, B));
    w.rig.Step(5);
    w.In(B, [] {
        Player* me = ObjectManager::GetPlayer();
        const WeaponInventory* main = me->GetMainWeapon();
        EXPECT_TRUE(!main || !main->_data || main->_data->_name != "Chicken");
        EXPECT_EQ(me->GetStatus(), UNIT_STATUS::DIE);
        EXPECT_EQ(me->GetKillPlayerCount(), 2);
    });
}

TEST(PlayScene, AJoinerHearsTheStateOfEveryBotAndOfThePlayersAlreadyThere) {
    PlayWorld<2> w(PLAY_MODE::DEFAULT);
    w.Enter(A);
    ASSERT_TRUE(w.rig.StepUntil([&] { return w.Playing(A); }));
    StartEveryone(w);
    w.In(A, [] {
        Player* me = ObjectManager::GetPlayer();
        me->AddKillPlayerCount(4);
        me->AddKillZombieCount(9);
        for (AIPlayer* bot : ObjectManager::GetAIList()) bot->AddKillSpecialCount(2);
    });
    const int32_t actorA = w.Actor(A);
    const float protection =
        w.In(A, [] { return ObjectManager::GetPlayer()->GetInvincibilityTime(); });
    w.Enter(B);
    ASSERT_TRUE(w.rig.StepUntil([&] { return w.Playing(B); }));
    ASSERT_TRUE(w.rig.StepUntil([&] {
        return w.In(B, [&] {
            Player* a = ObjectManager::FindPlayer(actorA);
            return a && a->GetKillZombieCount() == 9 && ObjectManager::GetAIList().size() == 3;
        });
    }));
    w.In(B, [&] {
        Player* a = ObjectManager::FindPlayer(actorA);
        EXPECT_EQ(a->GetKillPlayerCount(), 4);
        EXPECT_TRUE(a->gameObject()->activeSelf());
        EXPECT_GT(a->GetInvincibilityTime(), protection - 1.0f);
        for (AIPlayer* bot : ObjectManager::GetAIList()) EXPECT_EQ(bot->GetKillSpecialCount(), 2);
    });
}

// In every mode: the result committed the match, so a rejoin's "cancel"
// would commit it again.
TEST(PlayScene, ALostLinkWithTheResultShownGoesToTheLobbyWithTheMatchCommittedOnce) {
    for (PLAY_MODE mode : {PLAY_MODE::DEFAULT, PLAY_MODE::AI}) {
        SCOPED_TRACE(static_cast<int>(mode));
        PlayWorld<2> w(mode);
        ASSERT_TRUE(w.EnterAll());
        StartEveryone(w);
        auto profile = [&] {
            return w.In(B, [] {
                return std::array<int64_t, 3>{UserManager::GetPlayCount(),
                                              UserManager::GetKillCount(), UserManager::GetFood()};
            });
        };
        const std::array<int64_t, 3> before = profile();
        w.In(B, [] {
            Player* me = ObjectManager::GetPlayer();
            me->AddKillPlayerCount(3);
            PlayManager::AddFood(40);
            me->SetStatus(UNIT_STATUS::DIE);
        });
        ASSERT_TRUE(w.rig.StepUntil(
            [&] { return w.In(B, [] { return PlayScene::Current()->ResultUIActive(); }); }, 30));
        const std::array<int64_t, 3> committed = profile();
        EXPECT_GT(committed[2], before[2]);  // the coins are paid in every mode
        if (mode == PLAY_MODE::DEFAULT) {
            EXPECT_EQ(committed[0], before[0] + 1);
            EXPECT_EQ(committed[1], before[1] + 3);
        }

        w.links[B]->Cut();
        ASSERT_TRUE(w.rig.StepUntil([&] { return w.SceneName(B) == "LobbyScene"; }, 30));
        EXPECT_EQ(w.Message(B, "rejoin_game"), nullptr);
        EXPECT_EQ(profile(), committed);
    }
}

TEST(PlayScene, DecliningTheRejoinCommitsTheMatchSoFarAndOnlyCoinsInCoinOnlyModes) {
    for (PLAY_MODE mode : {PLAY_MODE::DEFAULT, PLAY_MODE::AI}) {
        SCOPED_TRACE(static_cast<int>(mode));
        PlayWorld<2> w(mode);
        ASSERT_TRUE(w.EnterAll());
        StartEveryone(w);
        const int kills = w.In(B, [] { return UserManager::GetKillCount(); });
        const int64_t coins = w.In(B, [] { return UserManager::GetFood(); });
        w.In(B, [] {
            ObjectManager::GetPlayer()->AddKillPlayerCount(2);
            PlayManager::AddFood(25);
        });
        w.links[B]->Cut();
        ASSERT_TRUE(w.rig.StepUntil([&] { return w.Message(B, "rejoin_game") != nullptr; }, 30));
        OkCancelUI* offer = w.Message(B, "rejoin_game");
        w.In(B, [&] { offer->OnClickCancel(); });
        ASSERT_TRUE(w.rig.StepUntil([&] { return w.SceneName(B) == "LobbyScene"; }, 30));
        const bool counted = mode == PLAY_MODE::DEFAULT;
        EXPECT_EQ(w.In(B, [] { return UserManager::GetKillCount(); }), kills + (counted ? 2 : 0));
        // Both count for the solo main mode, whose coins are paid as a result would.
        EXPECT_GE(w.In(B, [] { return UserManager::GetFood(); }), coins + 25);
        EXPECT_FALSE(w.In(B, [] { return PlayManager::HasPlayerData(); }));
    }
}

// The bots client i has whose id is `id`.
size_t BotsWithId(PlayWorld<3>& w, size_t i, int id) {
    return w.In(i, [&] {
        size_t n = 0;
        for (AIPlayer* bot : ObjectManager::GetAIList())
            if (bot && !bot->IsBeingDestroyed() && bot->GetID() == id) ++n;
        return n;
    });
}

TEST(TeamPlayScene, ABotStandsInForAPlayerWhoLeavesAndStepsAsideWhenHeReturns) {
    // Whole frames: the way back waits for the backend's ticket, whose
    // answer takes real time.
    PlayWorld<3> w(PLAY_MODE::TEAM_POINT);
    ASSERT_TRUE(w.EnterAll());
    EXPECT_EQ(w.SceneName(A), "TeamPlayScene");
    // The room fills with bots, closes at 50 s and leaves the lobby's list;
    // at 60 s the teams are dealt.
    ASSERT_TRUE(w.rig.StepUntil(
        [&] {
            return w.In(C, [] { return TeamManager::IsStart() && TeamManager::GetTeam() != 0; });
        },
        4000));
    EXPECT_FALSE(w.In(A, [] { return NetworkManager::GetRoom()->visible; }));
    w.rig.Step(8);
    const int32_t leaver = w.Actor(C);
    const int team = w.In(C, [] { return TeamManager::GetTeam(); });
    const std::string name =
        w.In(A, [&] { return ObjectManager::FindPlayer(leaver)->GetNickName(); });
    ASSERT_EQ(BotsWithId(w, A, leaver), 0u);
    // He carries the chicken, and the master's copy of him knows it.
    ASSERT_TRUE(w.In(C, [] { return ObjectManager::GetPlayer()->MountChicken(); }));
    ASSERT_TRUE(w.rig.StepUntil(
        [&] { return w.In(A, [&] { return ObjectManager::FindPlayer(leaver)->HaveChicken(); }); }));
    ASSERT_EQ(w.Objects(A, "Prefab/Items/chicken"), 0u);

    // C's link goes: the master drops his chicken as a box and puts a bot in
    // his place, in his team, with his relay id and name.
    w.links[C]->Cut();
    ASSERT_TRUE(w.rig.StepUntil([&] { return BotsWithId(w, A, leaver) == 1; }, 60));
    ASSERT_TRUE(w.rig.StepUntil([&] { return BotsWithId(w, B, leaver) == 1; }, 60));
    EXPECT_EQ(w.Objects(A, "Prefab/Items/chicken"), 1u);
    ASSERT_TRUE(w.rig.StepUntil([&] { return w.Objects(B, "Prefab/Items/chicken") == 1; }));
    w.In(A, [&] {
        AIPlayer* bot = ObjectManager::FindAIPlayer(leaver);
        const relay::ValueArray& data = bot->GetView()->GetInstantiationData();
        ASSERT_EQ(data.size(), 5u);
        EXPECT_EQ(data[1].AsInt(), leaver);
        EXPECT_EQ(data[2].AsString(), name);
        EXPECT_EQ(data[4].AsInt(), team);
        EXPECT_NE(TeamManager::HasPlayerData(leaver), nullptr);
    });

    // He comes back under the same account: the stand-in goes, everywhere.
    ASSERT_TRUE(Rejoin(w, C));
    ASSERT_TRUE(w.rig.StepUntil(
        [&] { return BotsWithId(w, A, leaver) == 0 && BotsWithId(w, B, leaver) == 0; }, 60));
    const int32_t back = w.Actor(C);
    ASSERT_TRUE(w.rig.StepUntil([&] {
        return w.In(A, [&] {
            Player* p = ObjectManager::FindPlayer(back);
            return p && p->GetTeamNumber() == team;
        });
    }));
    EXPECT_EQ(w.In(C, [] { return TeamManager::GetTeam(); }), team);
}

}  // namespace
}  // namespace playtest
