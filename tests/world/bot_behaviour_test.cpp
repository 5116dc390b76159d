// What a bot does with no one to fight, on the master of a one-client room
// on the field map: item boxes, healing, wandering, the chicken, the kinds.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/weapon_data.h"
#include "match/match_protocol.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "tests/world/bot_match.h"
#include "world/behavior_tree_ai.h"
#include "world/chicken_run.h"
#include "world/drop_box.h"
#include "world/find_item_box.h"
#include "world/item_box.h"
#include "world/move_ai.h"

namespace {

using bottest::BotMatch;

// Bots go by negative ids in these tests. The same id is passed as the attacker's when a bot is to
// kill itself.
constexpr int kBot = -1;
constexpr int kTomcat = 1;    // default, level 1, no weapons of its own but its SMG
constexpr int kRosie = 2;     // runaway
constexpr int kMarigold = 4;  // assassin
constexpr int kGrim = 13;     // stoker
constexpr int kAce = 15;      // team player
constexpr glm::vec3 kAt{-33, 0, -6};

// Gives each test a room of its own with one client, number 0, which is therefore the master and
// runs the bots.
class OneClient : public ::testing::Test {
protected:
    BotMatch m{{.clients = 1}};

    // Returns only once the bot exists and has finished its set-up, since its weapons, stats and
    // tree are read right afterwards. The check is an EXPECT because the fatal ASSERT form cannot
    // be used in a function that returns a value. The last argument, 10.0, leaves no spawn
    // protection, which is 10 minus that number.
    AIPlayer* Spawn(int record, glm::vec3 at = kAt) {
        m.SpawnBot(0, at, kBot, record, 10.0);
        EXPECT_TRUE(m.rig.StepUntil([&] { return m.Bot(0, kBot) && m.Bot(0, kBot)->IsInit(); }));
        return m.Bot(0, kBot);
    }
    // Creates a box on client 0 alone, without a network spawn. The tests keep the Ref and poll
    // it: it turns false when the box is destroyed, which is how they notice a pick-up.
    engine::Ref<ItemBox> Box(ITEMBOX_TYPE type, glm::vec3 at) {
        return m.In(0, [&] {
            engine::GameObject* o = engine::GameObject::Create("Box");
            o->transform()->SetPosition(at);
            auto* box = o->AddComponent<ItemBox>();
            box->_itemType = type;
            return engine::Ref<ItemBox>(box);
        });
    }
    template <typename F>
    auto In(F&& f) {
        return m.In(0, std::forward<F>(f));
    }
};

TEST_F(OneClient, AnUnarmedBotTakesTheNearestBoxOfAnyKindThenOnlyAmmunitionForItsWeapon) {
    AIPlayer* bot = Spawn(kTomcat);
    // The SMG box is 5 m away. The helmet and AR boxes lie about 9.8 m from the start, mirrored
    // left and right, and are still equally far from the SMG box, so distance does not decide
    // between them.
    auto smg = Box(ITEMBOX_TYPE::SMG, kAt + glm::vec3(0, 0, 5));
    auto helmet = Box(ITEMBOX_TYPE::HELMET, kAt + glm::vec3(4, 0, 9));
    auto ar = Box(ITEMBOX_TYPE::AR, kAt + glm::vec3(-4, 0, 9));
    auto far = Box(ITEMBOX_TYPE::BANDAGE, kAt + glm::vec3(0, 0, 31));
    // Read before any pick-up, to compare with later. The value is a factor on damage to the head,
    // so a better helmet makes it smaller.
    const float bareHelmet = In([&] { return bot->GetHelmet(); });

    // The SMG box first, the nearest: the bot takes its own SMG with the
    // magazine (the box carries no count).
    ASSERT_TRUE(m.rig.StepUntil([&] { return !smg; }, 200));
    In([&] {
        const WeaponData* main = bot->GetMainWeaponData();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->_name, "Hornet");
        EXPECT_EQ(bot->GetMainWeapon()->_ammo, main->_bulletNum);
    });
    // Then the helmet, never the AR box: an armed bot only picks up its own class.
    ASSERT_TRUE(m.rig.StepUntil([&] { return !helmet; }, 200));
    // Leaves the bot time to go for the AR box, so that its still being there means something.
    m.rig.Step(60);
    EXPECT_TRUE(ar);
    EXPECT_TRUE(far);  // beyond 30 m
    In([&] {
        EXPECT_EQ(bot->GetInventory(INVENTORY::HELMET), 1);
        EXPECT_LT(bot->GetHelmet(), bareHelmet);  // its stats were worked out again
        EXPECT_EQ(bot->GetMainWeaponData()->_name, "Hornet");
    });
}

TEST_F(OneClient, BoxesThatGiveNothingAreStillTakenAway) {
    AIPlayer* bot = Spawn(kTomcat);
    auto food = Box(ITEMBOX_TYPE::FOOD_PLAYER, kAt + glm::vec3(0, 0, 4));
    ASSERT_TRUE(m.rig.StepUntil([&] { return !food; }, 200));
    In([&] {
        EXPECT_EQ(bot->GetMainWeaponData(), nullptr);
        for (const auto& [kind, count] : *bot->GetAllInventory())
            EXPECT_EQ(count, 0) << static_cast<int>(kind);  // nothing gained from food
    });
}

TEST_F(OneClient, TheMastersMountCallPutsAWeaponInTheMainSlot) {
    AIPlayer* bot = Spawn(kTomcat);
    const WeaponData* ranger = In([] { return DataManager::GetWeaponData("Ranger"); });
    // Calls the same mount procedure that the network uses, with 30 rounds. The braces fix both
    // arguments as int32_t.
    In([&] {
        bot->GetView()->RPC(rpc::RpcAIMountWeapon, relay::RpcTarget::All(), int32_t{ranger->_id},
                            int32_t{30});
    });
    m.rig.Step(2);
    In([&] {
        EXPECT_EQ(bot->GetMainWeaponData(), ranger);
        EXPECT_EQ(bot->GetMountWeaponSlot(), Player::MAIN_WEAPON_SLOT);
        EXPECT_EQ(bot->GetMainWeapon()->_ammo, 30);
    });
    // With its own rifle, an SMG box is passed by and a rifle box taken for the rounds.
    auto smg = Box(ITEMBOX_TYPE::SMG, kAt + glm::vec3(0, 0, 3));
    // The SMG box is 3 m away on the straight line to this one at 8 m, so a bot that simply took
    // the nearest would take the SMG first.
    auto ar = Box(ITEMBOX_TYPE::AR, kAt + glm::vec3(0, 0, 8));
    ASSERT_TRUE(m.rig.StepUntil([&] { return !ar; }, 200));
    EXPECT_TRUE(smg);
    In([&] {
        EXPECT_EQ(bot->GetMainWeaponData(), ranger);
        // The 30 rounds from the mount call are kept and the box adds one magazine to them.
        EXPECT_EQ(bot->GetMainWeapon()->_ammo, 30 + ranger->_bulletNum);
    });
}

TEST_F(OneClient, AHurtBotStandsToUseABandageOrADrinkFirstAndAHealKitOnlyWhenLow) {
    // At 0.6 of full health the bot uses a bandage, or a drink if it has no bandage, but leaves
    // the heal kit alone. At 0.4 it does use the kit, and at 0.7 it uses nothing even with all
    // three in hand.
    const struct {
        float hpRate;
        int bandages, drinks, heals;
        std::optional<INVENTORY> used;
    } cases[] = {
        {0.6f, 1, 1, 1, INVENTORY::BANDAGE}, {0.6f, 0, 1, 1, INVENTORY::DRINK},
        {0.6f, 0, 0, 1, std::nullopt},       {0.4f, 0, 0, 1, INVENTORY::HEAL},
        {0.7f, 1, 1, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new room for each row, so no health or items carry over. The fixture's own room gets
        // no bot in this test.
        BotMatch one({.clients = 1});
        one.SpawnBot(0, kAt, kBot, kTomcat, 10.0);
        ASSERT_TRUE(
            one.rig.StepUntil([&] { return one.Bot(0, kBot) && one.Bot(0, kBot)->IsInit(); }));
        AIPlayer* bot = one.Bot(0, kBot);
        one.In(0, [&] {
            bot->AddInventory(INVENTORY::BANDAGE, c.bandages);
            bot->AddInventory(INVENTORY::DRINK, c.drinks);
            bot->AddInventory(INVENTORY::HEAL, c.heals);
            // Set in the same call as the items, so the bot's next frame sees both the wound and
            // what it can treat it with.
            bot->SetCurrentHP(bot->GetMaxHP() * c.hpRate);
        });
        one.rig.Step(2);
        one.In(0, [&] {
            EXPECT_EQ(bot->IsCast(), c.used.has_value()) << c.hpRate;
            if (c.used) {
                EXPECT_FALSE(bot->_agent->enabled());  // it stands to use it
            }
        });
        // Until the first use is over (a second may follow while still hurt).
        if (c.used) {
            ASSERT_TRUE(one.rig.StepUntil([&] { return !bot->IsCast(); }, 150));
        }
        one.rig.Step(1);
        one.In(0, [&] {
            for (INVENTORY kind : {INVENTORY::BANDAGE, INVENTORY::DRINK, INVENTORY::HEAL}) {
                const int held = kind == INVENTORY::BANDAGE ? c.bandages
                                 : kind == INVENTORY::DRINK ? c.drinks
                                                            : c.heals;
                // An empty optional equals no kind, so rows without a use expect every count
                // unchanged. In the second row the drink goes from 1 to 0 while the heal kit stays
                // at 1.
                EXPECT_EQ(bot->GetInventory(kind), held - (c.used == kind ? 1 : 0))
                    << c.hpRate << " kind " << static_cast<int>(kind);
            }
        });
    }
}

TEST_F(OneClient, AnAssassinLurksAtHidingPointsForNinetySeconds) {
    AIPlayer* bot = Spawn(kMarigold);
    m.rig.Step(5);
    In([&] {
        MoveAI* leaf = bot->_bt->GetMoveAI();
        ASSERT_NE(leaf, nullptr);
        // The test does not sit out the 90 seconds. It reads the wait that the leaf has set for
        // itself, and then checks that the target is a hiding point.
        EXPECT_EQ(leaf->GetWaitTime(), 90.0f);
        ASSERT_NE(leaf->GetTarget(), nullptr);
        RegenPoint* point = leaf->GetTarget()->GetComponent<RegenPoint>();
        ASSERT_NE(point, nullptr);
        EXPECT_TRUE(point->IsHide());
    });
}

TEST_F(OneClient, EachKindMovesAtItsOwnSpeed) {
    const struct {
        int record;
        AI_TYPE type;
        float speed;
    } cases[] = {
        {kTomcat, AI_TYPE::DEFAULT, 4.5f},
        {kRosie, AI_TYPE::RUNAWAY, 5.0f},
        {kGrim, AI_TYPE::STOKER, 4.5f},
        {kAce, AI_TYPE::TEAM_PLAYER, 4.5f},
    };
    for (const auto& c : cases) {
        BotMatch one({.clients = 1});
        one.SpawnBot(0, kAt, kBot, c.record, 10.0);
        ASSERT_TRUE(
            one.rig.StepUntil([&] { return one.Bot(0, kBot) && one.Bot(0, kBot)->IsInit(); }));
        AIPlayer* bot = one.Bot(0, kBot);
        one.In(0, [&] {
            EXPECT_EQ(bot->GetAIType(), c.type);
            EXPECT_FLOAT_EQ(bot->GetMoveSpeed(), c.speed);
            // The navigation agent has a speed of its own, so a right value on the bot alone would
            // not prove that it moves at that pace.
            EXPECT_FLOAT_EQ(bot->_agent->speed(), c.speed);
        });
    }
}

}  // namespace

namespace {

TEST(BotHits, TheMasterAppliesHitsThroughHelmetOrArmourUnlessProtected) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row is one hit on a fresh bot. With ago at 2, 8 seconds of protection remain; with 10
    // there are none.
    const struct {
        int record;
        double ago;  // protection = 10 - ago
        float damage;
        bool head;
        bool hurts;
        bool battle;
    } cases[] = {
        {kTomcat, 10.0, 20.0f, false, true, true},   // body: the armour factor
        {kTomcat, 10.0, 20.0f, true, true, true},    // head: the helmet factor
        {kTomcat, 2.0, 20.0f, false, false, false},  // protected
        {kRosie, 10.0, 20.0f, false, true, false},   // a runaway does not turn to fight
        {kTomcat, 10.0, nan, false, false, false},   // not a number: nothing
        {kTomcat, 10.0, -5.0f, false, false, true},  // a negative hit heals no one
    };
    for (const auto& c : cases) {
        BotMatch one({.clients = 1});
        one.SpawnBot(0, kAt, kBot, c.record, c.ago);
        ASSERT_TRUE(
            one.rig.StepUntil([&] { return one.Bot(0, kBot) && one.Bot(0, kBot)->IsInit(); }));
        AIPlayer* bot = one.Bot(0, kBot);
        one.In(0, [&] {
            bot->AddInventory(INVENTORY::HELMET, 2);
            // The helmet only counts once the stats are worked out again from the inventory.
            bot->ResetPlayerStats();
            const float max = bot->GetMaxHP();
            const float factor = c.head ? bot->GetHelmet() : bot->GetArmor();
            // The two factors must differ, or a head hit reduced by the armour factor would pass
            // unnoticed.
            ASSERT_LT(bot->GetHelmet(), bot->GetArmor());
            // Cleared first, so that the flag read below can only come from this hit.
            bot->SetBattle(false);
            bot->Damage(c.damage, c.head, 7, 2101);
            // Rows that do no harm skip the formula: a damage of -5 would put the expected health
            // above the maximum, and a NaN would make it NaN.
            const float expected = c.hurts ? max - c.damage * factor : max;
            EXPECT_FLOAT_EQ(bot->GetCurrentHP(), expected) << c.damage << " head " << c.head;
            // Health and the battle flag are separate results. The runaway loses health without
            // entering battle, while the hit of -5 costs nothing and still sets the flag.
            EXPECT_EQ(bot->IsBattle(), c.battle) << c.record << " " << c.damage;
        });
    }
}

TEST(BotHits, InTheTwoTeamModeNoHitLandsBeforeTheTeamsPlay) {
    BotMatch one({.clients = 1, .mode = PLAY_MODE::TEAM_POINT, .map = "arena"});
    one.SpawnBot(0, {-34, 0, -3}, kBot, kAce, 10.0, 0, 1);
    ASSERT_TRUE(one.rig.StepUntil([&] { return one.Bot(0, kBot) && one.Bot(0, kBot)->IsInit(); }));
    AIPlayer* bot = one.Bot(0, kBot);
    one.In(0, [&] {
        bot->Damage(20.0f, false, 7, 2101);
        EXPECT_EQ(bot->GetCurrentHP(), bot->GetMaxHP());
        // Moves the room clock to the first moment at which hits count. The same hit is given
        // before and after, so only the clock can explain the difference.
        NetworkManager::SetRoomTime(TeamManager::MAX_READY_TIME);
        bot->Damage(20.0f, false, 7, 2101);
        EXPECT_LT(bot->GetCurrentHP(), bot->GetMaxHP());
    });
}

TEST(BotSpawn, InTheBotsOnlyModeEveryBotIsNamedAIAndANumber) {
    BotMatch one({.clients = 1, .mode = PLAY_MODE::AI});
    one.SpawnBot(0, kAt, kBot, kTomcat, 10.0);
    ASSERT_TRUE(one.rig.StepUntil([&] { return one.Bot(0, kBot) && one.Bot(0, kBot)->IsInit(); }));
    const std::string name = one.In(0, [&] { return one.Bot(0, kBot)->GetNickName(); });
    // Makes sure something follows the prefix, since std::stoi throws when it finds no digits. A
    // name such as "AI_42" yields 42.
    ASSERT_GT(name.size(), 3u);
    EXPECT_EQ(name.substr(0, 3), "AI_");
    const int n = std::stoi(name.substr(3));
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 99999);
}

}  // namespace

namespace {

TEST(BotChicken, ATeamPlayerPicksUpTheChickenAndKeepsToOneZoneOfItsTeam) {
    BotMatch one({.clients = 1,
                  .mode = PLAY_MODE::TEAM_POINT,
                  .map = "arena",
                  .chickenZones = {{1, {-30, 0, 20}}, {1, {-20, 0, -26}}}});
    // The box is waiting before the bot spawns and lies 1.2 m from its starting point, so it
    // should be gone within the 30 steps allowed below.
    auto chicken = one.In(0, [&] {
        engine::GameObject* o = engine::GameObject::Create("ChickenBox");
        o->transform()->SetPosition({0, 0, -12});
        auto* box = o->AddComponent<ItemBox>();
        box->_itemType = ITEMBOX_TYPE::CHICKEN;
        return engine::Ref<ItemBox>(box);
    });
    one.SpawnBot(0, {0, 0, -10.8f}, kBot, kAce, 10.0, 0, 1);
    one.SpawnBot(0, {0, 0, 8}, -2, kAce, 10.0, 0, 3);  // a team with no zone
    ASSERT_TRUE(one.rig.StepUntil([&] { return !chicken; }, 30));
    AIPlayer* bot = one.Bot(0, kBot);
    one.In(0, [&] {
        const WeaponData* main = bot->GetMainWeaponData();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->_name, "Chicken");
        EXPECT_TRUE(bot->HaveChicken());
        EXPECT_FLOAT_EQ(bot->GetMoveSpeed(), 4.5f / 2.0f);  // it carries it at half speed

        ChickenRun* run = bot->_bt->GetChickenRun();
        ASSERT_TRUE(run->RunawayChicken());
        ChickenZone* zone = run->GetZone();
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->GetTeam(), 1);
        // Team 1 has two zones to choose from. If every call made a new even draw, the same zone
        // 20 times running would come up about once in a million, so this shows that the first
        // choice is kept.
        for (int i = 0; i < 20; ++i) {
            EXPECT_TRUE(run->RunawayChicken());
            EXPECT_EQ(run->GetZone(), zone);
        }
        // The zone must also be where the agent is really heading, not just what the leaf
        // remembers. The margin of 1 m lets the destination differ slightly from the zone's
        // centre.
        EXPECT_LT(glm::distance(bot->_agent->destination(), zone->transform()->position()), 1.0f);

        ChickenRun* lost = one.Bot(0, -2)->_bt->GetChickenRun();
        EXPECT_FALSE(lost->RunawayChicken());
        EXPECT_EQ(lost->GetZone(), nullptr);
    });
    // It kills itself: the chicken does not vanish with it.
    one.In(0, [&] { NetworkManager::SetRoomTime(TeamManager::MAX_READY_TIME); });
    // The room time has to be set beforehand, because in this mode a hit does nothing until then.
    // The attacker is the bot's own id.
    one.In(0, [&] { bot->Damage(10000.0f, false, kBot, 2101); });
    one.rig.Step(2);
    one.In(0, [&] {
        EXPECT_FALSE(bot->IsLive());
        EXPECT_FALSE(bot->HaveChicken());
    });
}

}  // namespace

namespace {

TEST(BotChicken, ATeamPlayerMeetsAFallingChickenCrateAtTheChickenPointsNotAWaitingOne) {
    BotMatch one({.clients = 1, .mode = PLAY_MODE::TEAM_POINT, .map = "arena"});
    one.SpawnBot(0, {-34, 0, 7}, kBot, kAce, 10.0, 0, 1);
    ASSERT_TRUE(one.rig.StepUntil([&] { return one.Bot(0, kBot) && one.Bot(0, kBot)->IsInit(); }));
    one.In(0, [&] {
        ObjectManager::CreateChickenBox({20, 0, 20});
        DropBox* crate = ObjectManager::GetDropBox(DROPBOX_TYPE::CHICKEN)->GetComponent<DropBox>();
        ASSERT_EQ(crate->GetStatus(), DropBox::DROPBOX_STATUS::WAIT);
        // A leaf of its own, walked by hand within this frame, so the crate
        // stays as it is set.
        AIPlayer* bot = one.Bot(0, kBot);
        MoveAI leaf(bot, 0.0f);
        // Ten seconds' worth of runs. With a frame of 0.05 s that is about 200, and the two extra
        // make up for the cast cutting off a fraction.
        const int frames = static_cast<int>(10.0f / engine::Time::deltaTime()) + 2;
        // No target, or a target without a RegenPoint, counts as not being a chicken point.
        auto isChickenPoint = [&] {
            engine::GameObject* target = leaf.GetTarget();
            RegenPoint* point = target ? target->GetComponent<RegenPoint>() : nullptr;
            return point && point->_type == RegenPoint::TYPE::CHICKEN;
        };
        for (int i = 0; i < frames; ++i) leaf.Run();
        EXPECT_FALSE(isChickenPoint());  // still waiting: the bot wanders on
        crate->SetStatus(DropBox::DROPBOX_STATUS::DROP);
        // As many runs as before, so the new target comes from the change of status and not from a
        // longer walk.
        for (int i = 0; i < frames; ++i) leaf.Run();
        EXPECT_TRUE(isChickenPoint());
    });
}

// The master runs the bots whether or not it plays itself: a bot's delivery
// is checked there even with no player of its own, and scores once on
// every client.
TEST(BotChicken, ABotDeliversTheChickenOnAMasterWithNoPlayerOfItsOwn) {
    const glm::vec3 home{-30, 0, 20};
    BotMatch m(
        {.clients = 2, .mode = PLAY_MODE::TEAM_POINT, .map = "arena", .chickenZones = {{1, home}}});
    m.SpawnPlayer(1, {20, 0, -20});  // the other client plays
    // One metre from the zone's centre, so the delivery does not depend on a long walk.
    m.SpawnBot(0, home + glm::vec3(1, 0, 0), kBot, kAce, 10.0, 0, 1);
    // Both clients must know the bot before it delivers, as the outcome is read on each. Only the
    // master's copy has to be initialised.
    ASSERT_TRUE(m.rig.StepUntil([&] {
        return m.rig.InEach([&] { return ObjectManager::FindAIPlayer(kBot) != nullptr; }) &&
               m.Bot(0, kBot)->IsInit();
    }));
    // Guards the premise of the test: if the master had a player, the case would not be covered.
    ASSERT_EQ(m.In(0, [] { return ObjectManager::GetPlayer(); }), nullptr);
    const auto score = [&](size_t i) {
        return m.In(i, [] { return TeamManager::GetTeamScore(TEAM_TYPE::BLUE_TEAM); });
    };
    // Taken before the pick-up, so that the checks below measure only what the delivery adds.
    const int before[] = {score(0), score(1)};
    m.In(0, [&] {
        const WeaponData* chicken = DataManager::GetWeaponData("Chicken");
        ASSERT_NE(chicken, nullptr);
        // Hands over the chicken directly, without a box, so that only the delivery is under test.
        m.Bot(0, kBot)->PickupWeapon(chicken, chicken->_bulletNum);
    });
    ASSERT_TRUE(m.rig.StepUntil([&] { return m.Bot(0, kBot)->GetCarryCount() == 1; }, 120));
    // Gives the result time to reach the other client, and a second award time to show up if there
    // were one.
    m.rig.Step(30);
    for (size_t i : {0, 1}) {
        m.In(i, [&] {
            AIPlayer* bot = ObjectManager::FindAIPlayer(kBot);
            EXPECT_FALSE(bot->HaveChicken()) << i;
            EXPECT_EQ(bot->GetCarryCount(), 1) << i;
        });
        // One delivery is worth 300. Counting it twice on a client would show as 600.
        EXPECT_EQ(score(i) - before[i], 300) << i;
    }
}

}  // namespace
