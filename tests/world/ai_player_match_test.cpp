// Bots over whole game clients in one room: the spawn every client runs,
// the master's tree and agent, hits, death and credit, and the hand-over
// when the master leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/bot_data.h"
#include "foundation/data/records/emoticon_data.h"
#include "foundation/data/records/weapon_data.h"
#include "match/match_protocol.h"
#include "platform/nav/nav_mesh_agent.h"
#include "tests/world/bot_match.h"
#include "world/battle_player.h"
#include "world/behavior_tree_ai.h"
#include "world/item_box.h"
#include "world/zombie.h"

namespace {

using bottest::BotMatch;
using bottest::BotMatchOptions;

constexpr int kBot = -1;
constexpr int kTomcat = 1;  // a level-1 default bot
constexpr int kHavoc = 10;  // a level-3 default bot: it looks about every second

TEST(BotSpawn, ProtectionIsTenSecondsLessTheRelayTimeSinceCreationAlsoAcrossTheWrap) {
    struct Case {
        uint32_t clockStartMs;
        double ago;
        int zombieKills;
        float protection;
    };
    const Case cases[] = {
        {0, 3.0, 0, 7.0f},
        {0, 12.0, 0, 0.0f},
        // The relay clock started 1 s past its wrap: the bot was made 2 s before it.
        {1000, 3.0, 0, 7.0f},
        // A first-wave bot with zombie kills starts unprotected.
        {0, 0.0, 7, 0.0f},
    };
    for (const Case& c : cases) {
        BotMatch m({.clients = 2, .serverTimeStartMs = c.clockStartMs});
        m.SpawnBot(0, {0, 0, 0}, kBot, kTomcat, c.ago, c.zombieKills);
        ASSERT_TRUE(m.rig.StepUntil([&] {
            AIPlayer* a = m.Bot(0, kBot);
            AIPlayer* b = m.Bot(1, kBot);
            return a && b && a->IsInit() && b->IsInit();
        }));
        for (size_t i : {0, 1}) {
            AIPlayer* bot = m.Bot(i, kBot);
            EXPECT_NEAR(bot->GetInvincibilityTime(), c.protection, 0.3f)
                << c.clockStartMs << " " << c.ago;
            EXPECT_EQ(bot->GetNickName(), "Tomcat");
            EXPECT_EQ(bot->GetKillZombieCount(), c.zombieKills);
            EXPECT_EQ(bot->GetAIType(), AI_TYPE::DEFAULT);
        }
    }
}

}  // namespace

namespace {

// Where the field is open: a straight run north along x = -33.
constexpr glm::vec3 kBotStart{-33, 0, -6};

// One pistol hit on the bot from client `from`'s player, reported to the master.
void Hit(BotMatch& m, size_t from, int botId, float damage = 12.0f) {
    const int32_t actor = m.In(from, [] { return NetworkManager::GetLocalActor(); });
    m.In(from, [&] {
        m.Bot(from, botId)
            ->GetView()
            ->RPC(rpc::RpcDamage, relay::RpcTarget::Master(), damage, false, actor, int32_t{2101});
    });
}

// Pistol hits from client `from` until the master's copy of the bot is dead.
bool KillBy(BotMatch& m, size_t from, int botId) {
    for (int shot = 0; shot < 100; ++shot) {
        if (!m.In(0, [&] { return m.Bot(0, botId)->IsLive(); })) return true;
        Hit(m, from, botId);
        m.rig.Step();
    }
    return false;
}

TEST(BotFight, TheMastersBotFindsChasesAndShootsAnotherClientsPlayer) {
    const size_t A = 0, B = 1, C = 2;
    BotMatch m({.clients = 3});
    Player* b = m.SpawnPlayer(B, kBotStart + glm::vec3(0, 0, 8));
    ASSERT_NE(b, nullptr);
    m.SpawnBot(A, kBotStart, kBot, kHavoc, 10.0);  // protection over
    ASSERT_TRUE(m.rig.StepUntil([&] {
        for (size_t i : {A, B, C})
            if (!m.Bot(i, kBot) || !m.Bot(i, kBot)->IsInit()) return false;
        return m.PlayerOf(A, B) && m.PlayerOf(C, B);
    }));
    AIPlayer* bot = m.Bot(A, kBot);
    Player* target = m.PlayerOf(A, B);
    Player* seenByC = m.PlayerOf(C, B);
    const float full = m.In(B, [&] { return b->GetCurrentHP(); });

    // B's shot hits the bot first: it looks all round and turns on him.
    Hit(m, B, kBot, 1.0f);
    // Every drop of B's HP on his own client is one hit's worth (a body or
    // a head shot), and the copies on the master and on C only ever show
    // what B's HP has been.
    std::vector<float> drops;
    std::set<float> history{full};
    std::map<size_t, bool> followed;  // a copy has shown a hit
    float last = full;
    auto watch = [&] {
        m.rig.Step();
        const float hp = m.In(B, [&] { return b->GetCurrentHP(); });
        if (hp < last) drops.push_back(last - hp);
        last = hp;
        history.insert(hp);
        for (auto [client, copy] : {std::pair{A, target}, std::pair{C, seenByC}}) {
            const float shown = m.In(client, [&] { return copy->GetCurrentHP(); });
            EXPECT_TRUE(history.count(shown)) << client << " shows " << shown;
            followed[client] |= shown < full;
        }
    };
    // A single body hit, or a head shot: the bot's head-shot factor more.
    const float headFactor = m.In(A, [&] { return bot->Stats()._headshotDamage; });
    float body = 0.0f;
    auto oneHit = [&](float d) {
        return std::abs(d - body) < 1e-3f || std::abs(d - body * headFactor) < 1e-2f;
    };
    for (int frame = 0; frame < 300 && drops.size() < 3; ++frame) watch();
    ASSERT_EQ(drops.size(), 3u);
    m.In(A, [&] {
        BattlePlayer* leaf = bot->_bt->GetBattlePlayer();
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->GetTarget(), target);
        EXPECT_TRUE(bot->IsBattle());
    });

    // B steps back to just beyond the pistol's 18 m: the bot comes after him.
    const glm::vec3 away =
        m.In(A, [&] { return bot->transform()->position(); }) + glm::vec3(0, 0, 18.6f);
    m.In(B, [&] { b->Warp(away, b->transform()->rotation()); });
    ASSERT_TRUE(m.rig.StepUntil(
        [&] {
            return m.In(A, [&] {
                return bot->_agent->enabled() &&
                       glm::distance(bot->_agent->destination(), away) < 1.0f;
            });
        },
        60));
    // The other clients' copies follow the master's stream, their agents off.
    for (size_t i : {B, C}) {
        AIPlayer* copy = m.Bot(i, kBot);
        m.In(i, [&] { EXPECT_FALSE(copy->_agent->enabled()) << i; });
        EXPECT_LT(glm::distance(copy->transform()->position(), bot->transform()->position()), 1.0f)
            << i;
    }

    // B comes back within reach and shoots again: the bot keeps facing him
    // while it dodges about, and shoots him dead.
    const glm::vec3 near =
        m.In(A, [&] { return bot->transform()->position(); }) + glm::vec3(0, 0, 6.0f);
    m.In(B, [&] { b->Warp(near, b->transform()->rotation()); });
    Hit(m, B, kBot, 1.0f);
    int facing = 0, frames = 0;
    last = m.In(B, [&] { return b->GetCurrentHP(); });
    while (m.In(B, [&] { return b->IsLive(); }) && frames < 600) {
        watch();
        ++frames;
        m.In(A, [&] {
            glm::vec3 to = target->transform()->position() - bot->transform()->position();
            to.y = 0.0f;
            facing += glm::dot(glm::normalize(to), bot->transform()->forward()) > 0.9f;
        });
    }
    ASSERT_FALSE(m.In(B, [&] { return b->IsLive(); }));
    EXPECT_GT(facing, frames * 8 / 10);
    // The last hit takes what was left.
    ASSERT_GE(drops.size(), 2u);
    body = *std::min_element(drops.begin(), drops.end() - 1);
    for (size_t i = 0; i + 1 < drops.size(); ++i) EXPECT_TRUE(oneHit(drops[i])) << drops[i];
    EXPECT_LE(drops.back(), body * headFactor + 1e-2f);
    EXPECT_TRUE(followed[A]);
    EXPECT_TRUE(followed[C]);
    m.rig.Step(5);
    for (size_t i : {A, B, C}) {
        Player* victim = i == B ? b : m.PlayerOf(i, B);
        m.In(i, [&] {
            EXPECT_FALSE(victim->IsLive()) << i;
            EXPECT_EQ(victim->GetKillerID(), kBot) << i;
            EXPECT_EQ(m.Bot(i, kBot)->GetKillPlayerCount(), 1) << i;
        });
    }
}

}  // namespace

namespace {

// The boxes lying on client i's map within 2 m of `at`.
size_t BoxesNear(BotMatch& m, size_t i, glm::vec3 at) {
    return m.In(i, [&] {
        size_t n = 0;
        for (ItemBox* box : ObjectManager::GetBoxList())
            n += box && glm::distance(box->transform()->position(), at) < 2.0f;
        return n;
    });
}

TEST(BotDeath, AKillIsCreditedOnceOnEveryClientAndTheBotGoesAfterThreeSeconds) {
    BotMatch m({.clients = 2});
    m.SpawnPlayer(0, {-20, 0, -4});
    m.SpawnPlayer(1, {-33, 0, 40});
    m.SpawnBot(0, kBotStart, kBot, kTomcat, 10.0);
    ASSERT_TRUE(m.rig.StepUntil([&] {
        return m.Bot(1, kBot) && m.Bot(1, kBot)->IsInit() && m.PlayerOf(0, 1) && m.PlayerOf(1, 0);
    }));
    const int32_t actorB = m.In(1, [] { return NetworkManager::GetLocalActor(); });
    ASSERT_EQ(BoxesNear(m, 0, kBotStart), 0u);
    // B's hits kill it; more hits after that change nothing.
    ASSERT_TRUE(KillBy(m, 1, kBot));
    const glm::vec3 fallen = m.In(0, [&] { return m.Bot(0, kBot)->transform()->position(); });
    for (int i = 0; i < 3; ++i) Hit(m, 1, kBot);
    m.rig.Step(3);
    Hit(m, 0, kBot);  // the master's own player hits the dead bot too
    m.rig.Step(3);
    for (size_t i : {0, 1}) {
        AIPlayer* bot = m.Bot(i, kBot);
        ASSERT_NE(bot, nullptr);
        m.In(i, [&] {
            EXPECT_FALSE(bot->IsLive()) << i;
            EXPECT_EQ(bot->GetKillerID(), actorB) << i;
            EXPECT_EQ(m.PlayerOf(i, 1)->GetKillPlayerCount(), 1) << i;
            EXPECT_EQ(m.PlayerOf(i, 0)->GetKillPlayerCount(), 0) << i;
        });
    }
    // Gone everywhere three seconds after death, not before.
    m.rig.Step(80);
    EXPECT_NE(m.Bot(1, kBot), nullptr);
    // Meanwhile the master dropped one item where the bot fell, one box for everyone.
    for (size_t i : {0, 1}) EXPECT_EQ(BoxesNear(m, i, fallen), 1u) << i;
    ASSERT_TRUE(m.rig.StepUntil([&] { return !m.Bot(0, kBot) && !m.Bot(1, kBot); }, 30));
    EXPECT_EQ(m.In(1, [&] { return m.PlayerOf(1, 1)->GetKillPlayerCount(); }), 1);
}

TEST(BotHandOver, WhenTheMasterLeavesTheNextMastersCopyThinksAndTheOthersFollowIt) {
    BotMatch m({.clients = 3});
    m.SpawnBot(0, kBotStart, kBot, kTomcat, 10.0);
    ASSERT_TRUE(m.rig.StepUntil([&] {
        for (size_t i : {0, 1, 2})
            if (!m.Bot(i, kBot) || !m.Bot(i, kBot)->IsInit()) return false;
        return true;
    }));
    m.rig.Step(30);
    for (size_t i : {1, 2})
        EXPECT_FALSE(m.In(i, [&] { return m.Bot(i, kBot)->_bt->IsThinking(); })) << i;
    EXPECT_TRUE(m.In(0, [&] { return m.Bot(0, kBot)->_bt->IsThinking(); }));

    m.In(0, [] { NetworkManager::Disconnect(); });
    ASSERT_TRUE(
        m.rig.StepUntil([&] { return m.In(1, [] { return NetworkManager::IsMasterClient(); }); }));
    AIPlayer* driven = m.Bot(1, kBot);
    AIPlayer* copy = m.Bot(2, kBot);
    ASSERT_NE(driven, nullptr);
    ASSERT_NE(copy, nullptr);
    const glm::vec3 before = driven->transform()->position();
    m.rig.Step(60);
    m.In(1, [&] {
        EXPECT_TRUE(driven->_bt->IsThinking());
        EXPECT_TRUE(driven->_agent->enabled());
    });
    EXPECT_GT(glm::distance(driven->transform()->position(), before), 1.0f);
    m.In(2, [&] {
        EXPECT_FALSE(copy->_bt->IsThinking());
        EXPECT_FALSE(copy->_agent->enabled());
    });
    EXPECT_LT(glm::distance(copy->transform()->position(), driven->transform()->position()), 1.0f);
}

}  // namespace

namespace {

constexpr int kAce = 15;  // a team player

TEST(BotDeath, InTheTwoTeamModeItRevivesAfterFiveSecondsWithThreeSecondsOfProtection) {
    BotMatch m({.clients = 2, .mode = PLAY_MODE::TEAM_POINT, .map = "arena"});
    for (size_t i : {0, 1})
        m.In(i, [] { NetworkManager::SetRoomTime(TeamManager::MAX_READY_TIME); });
    m.SpawnPlayer(1, {0, 0, 8});
    m.SpawnBot(0, {-34, 0, -3}, kBot, kAce, 0.0, 0, 1);
    ASSERT_TRUE(m.rig.StepUntil([&] {
        return m.Bot(0, kBot) && m.Bot(1, kBot) && m.Bot(1, kBot)->IsInit() && m.PlayerOf(0, 1);
    }));
    AIPlayer* bot = m.Bot(0, kBot);
    const Node* oldLeaf = m.In(0, [&] { return bot->_bt->GetBattlePlayer(); });
    EXPECT_EQ(m.In(0, [&] { return bot->GetInvincibilityTime(); }), 0.0f);  // none in this mode
    m.rig.Step(15);  // it walks off its spawn point
    ASSERT_TRUE(KillBy(m, 1, kBot));
    ASSERT_TRUE(m.rig.StepUntil([&] { return !m.Bot(1, kBot)->IsLive(); }, 10));
    m.rig.Step(140);  // 4.7 s: still down
    EXPECT_FALSE(m.In(1, [&] { return m.Bot(1, kBot)->IsLive(); }));
    ASSERT_TRUE(m.rig.StepUntil([&] { return bot->IsLive() && m.Bot(1, kBot)->IsLive(); }, 20));
    for (size_t i : {0, 1}) {
        AIPlayer* copy = m.Bot(i, kBot);
        m.In(i, [&] {
            EXPECT_NEAR(copy->GetInvincibilityTime(), 3.0f, 0.1f) << i;
            EXPECT_EQ(copy->GetTeamNumber(), 1) << i;
        });
    }
    m.In(0, [&] {
        EXPECT_EQ(bot->GetCurrentHP(), bot->GetMaxHP());
        EXPECT_NEAR(bot->transform()->position().x, -34.0f, 0.5f);  // a team-1 base point
        EXPECT_NE(bot->_bt->GetBattlePlayer(), oldLeaf);  // a new tree: nothing remembered
    });
    m.rig.Step(10);
    EXPECT_NEAR(m.Bot(1, kBot)->transform()->position().x, -34.0f, 1.0f);
}

}  // namespace

namespace {

constexpr int kGrim = 13;  // a stoker

TEST(BotStoker, OnlyAPlayingStokerHoldsTheFlagAndEveryClientClearsItWhenItDiesOrGoes) {
    BotMatch m({.clients = 2});
    auto spawned = [&](int id) {
        return m.rig.StepUntil([&] { return m.Bot(1, id) && m.Bot(1, id)->IsInit(); });
    };
    auto flag = [&](size_t i) { return m.In(i, [] { return ObjectManager::IsStoker(); }); };
    m.SpawnBot(0, kBotStart, -1, kGrim, 10.0);
    ASSERT_TRUE(spawned(-1));
    EXPECT_TRUE(flag(0));
    EXPECT_TRUE(flag(1));
    ASSERT_TRUE(KillBy(m, 1, -1));
    ASSERT_TRUE(m.rig.StepUntil([&] { return !flag(0) && !flag(1); }, 10));

    // A second stoker, removed alive.
    m.SpawnBot(0, kBotStart, -2, kGrim, 10.0);
    ASSERT_TRUE(spawned(-2));
    EXPECT_TRUE(flag(1));
    m.In(0, [&] { NetworkManager::Destroy(m.Bot(0, -2)->GetView()); });
    ASSERT_TRUE(m.rig.StepUntil([&] { return !m.Bot(1, -2); }, 10));
    EXPECT_FALSE(flag(0));
    EXPECT_FALSE(flag(1));

    // A stoker whose skin is missing never plays, and holds no flag.
    for (size_t i : {0, 1})
        m.In(i, [] { const_cast<BotData*>(DataManager::GetBotData(kGrim))->_skinID = 9999; });
    m.SpawnBot(0, kBotStart, -3, kGrim, 10.0);
    ASSERT_TRUE(m.rig.StepUntil([&] { return m.Bot(1, -3) != nullptr; }, 10));
    m.rig.Step(5);
    EXPECT_FALSE(m.In(1, [&] { return m.Bot(1, -3)->IsInit(); }));
    EXPECT_FALSE(flag(0));
    EXPECT_FALSE(flag(1));
}

}  // namespace

namespace {

// A two-team bot standing in for player 42, who left.
void SpawnSubstitute(BotMatch& m, const std::string& nickname, int team) {
    m.In(0, [&] {
        NetworkManager::InstantiateRoomObject(
            "Prefab/AIPlayer", {-34, 0, 2}, glm::quat(1, 0, 0, 0), 0,
            {NetworkManager::GetServerTime(), int32_t{42}, nickname, int32_t{0}, int32_t{team}});
    });
}

TEST(BotSubstitute, GoesOnWithTheRecordOfThePlayerWhoLeftOrStartsFreshWithout) {
    for (bool record : {true, false}) {
        BotMatch m({.clients = 2, .mode = PLAY_MODE::TEAM_POINT, .map = "arena"});
        const WeaponData* ranger = m.In(0, [] { return DataManager::GetWeaponData("Ranger"); });
        if (record)
            for (size_t i : {0, 1})
                m.In(i, [&] {
                    TeamManager::SavePlayer(42, "Walt", 5, 3, 4, 1, 2, 2,
                                            WeaponInventory{ranger, 7, 0.0f});
                });
        SpawnSubstitute(m, "Walt", 2);
        ASSERT_TRUE(m.rig.StepUntil([&] {
            return m.Bot(0, 42) && m.Bot(1, 42) && m.Bot(0, 42)->IsInit() && m.Bot(1, 42)->IsInit();
        })) << record;
        for (size_t i : {0, 1}) {
            AIPlayer* bot = m.Bot(i, 42);
            m.In(i, [&] {
                EXPECT_EQ(bot->GetNickName(), "Walt");
                EXPECT_EQ(bot->GetAIType(), AI_TYPE::TEAM_PLAYER);
                EXPECT_EQ(bot->GetBotData(), nullptr);
                EXPECT_EQ(bot->GetTeamNumber(), 2);
                EXPECT_EQ(bot->GetSkinID(), record ? 5 : 1);
                EXPECT_EQ(bot->GetKillPlayerCount(), record ? 3 : 0);
                EXPECT_EQ(bot->GetKillZombieCount(), record ? 4 : 0);
                EXPECT_EQ(bot->GetKillSpecialCount(), record ? 1 : 0);
                EXPECT_EQ(bot->GetCarryCount(), record ? 2 : 0);
                EXPECT_EQ(bot->GetMainWeaponData(), record ? ranger : nullptr);
                if (record) {
                    EXPECT_EQ(bot->GetMainWeapon()->_ammo, ranger->_bulletNum);
                    // Kept for the player's return.
                    EXPECT_NE(TeamManager::HasPlayerData(42), nullptr);
                }
            });
        }
    }
}

TEST(BotSubstitute, ABotResumedAfterARejoinTakesItsTeamFromTheMasterAlone) {
    BotMatch m({.clients = 2, .mode = PLAY_MODE::TEAM_POINT, .map = "arena"});
    for (size_t i : {0, 1})
        m.In(i, [&] { TeamManager::SavePlayer(-1, "Ace", 10, 2, 0, 0, 0, 1, std::nullopt); });
    testsupport::LogCapture log;
    m.SpawnBot(0, {0, 0, 22}, -1, kAce, 0.0, 0, 0);
    ASSERT_TRUE(m.rig.StepUntil([&] {
        return m.Bot(1, -1) && m.Bot(1, -1)->IsInit() &&
               m.In(1, [&] { return m.Bot(1, -1)->GetTeamNumber(); }) == 1;
    }));
    EXPECT_EQ(m.In(0, [&] { return m.Bot(0, -1)->GetTeamNumber(); }), 1);
    EXPECT_EQ(m.In(1, [&] { return m.Bot(1, -1)->GetKillPlayerCount(); }), 2);
    EXPECT_FALSE(log.Contains("who may not send it"));
}

}  // namespace

namespace {

TEST(BotEmotes, AKillerBotAndAFallenBotEachTauntOnceWhenTheRollFalls) {
    BotMatch m({.clients = 2});
    m.SpawnBot(0, kBotStart, -1, kTomcat, 10.0);
    m.SpawnBot(0, kBotStart + glm::vec3(6, 0, 0), -2, kTomcat, 10.0);
    ASSERT_TRUE(m.rig.StepUntil([&] {
        return m.Bot(1, -1) && m.Bot(1, -2) && m.Bot(1, -1)->IsInit() && m.Bot(1, -2)->IsInit();
    }));
    std::map<int, std::vector<int32_t>> emotes;  // bot id -> emoticon ids, as B sees them
    for (int id : {-1, -2})
        m.In(1, [&] {
            m.Bot(1, id)->GetView()->RegisterRpc<int32_t>(
                rpc::RpcEmoticon,
                [&emotes, id](int32_t e, const RpcInfo&) { emotes[id].push_back(e); });
        });
    // Every roll on the master falls within the 5 %.
    m.rig[0].engine().randomSource().OverrideForTests([] { return uint64_t{0}; });
    m.In(0, [&] { m.Bot(0, -1)->Damage(10000.0f, false, -2, 2101); });
    m.rig.Step(10);  // a third of a second: not yet
    EXPECT_TRUE(emotes.empty());
    m.rig.Step(60);
    const std::vector<int32_t> records = m.In(1, [] {
        std::vector<int32_t> ids;
        for (const EmoticonData* e : DataManager::GetEmoticonList(EMOTICON_TYPE::DEFAULT))
            ids.push_back(e->_id);
        return ids;
    });
    for (int id : {-1, -2}) {
        ASSERT_EQ(emotes[id].size(), 1u) << id;
        EXPECT_NE(std::find(records.begin(), records.end(), emotes[id][0]), records.end()) << id;
    }
    EXPECT_EQ(m.In(1, [&] { return m.Bot(1, -2)->GetKillPlayerCount(); }), 1);
}

}  // namespace

namespace {

TEST(BotWeapons, AWeaponTheMastersBotPicksUpShowsInItsHandOnEveryClient) {
    BotMatch m({.clients = 2});
    m.In(0, [&] {
        engine::GameObject* o = engine::GameObject::Create("Box");
        o->transform()->SetPosition(kBotStart + glm::vec3(0, 0, 4));
        o->AddComponent<ItemBox>()->_itemType = ITEMBOX_TYPE::SMG;
    });
    m.SpawnBot(0, kBotStart, kBot, kTomcat, 10.0);
    ASSERT_TRUE(m.rig.StepUntil(
        [&] {
            AIPlayer* copy = m.Bot(1, kBot);
            return copy && m.In(1, [&] {
                const WeaponData* w = copy->GetWeaponData();
                return w && w->_name == "Hornet";
            });
        },
        200));
    EXPECT_EQ(m.In(0, [&] { return m.Bot(0, kBot)->GetMainWeaponData()->_name; }), "Hornet");
}

}  // namespace

namespace {

// A box the master lays on the map for everyone, as a drop does.
void DropItem(BotMatch& m, const char* item, glm::vec3 at) {
    m.In(0, [&] { ObjectManager::ItemDrop(DataManager::GetItemData(item), at, {}); });
}

TEST(BotItems, TwoBotsAtOneBoxOnlyOneTakesItAndItGoesOnEveryClient) {
    BotMatch m({.clients = 2});
    m.SpawnPlayer(0, {-20, 0, -4});
    m.SpawnBot(0, kBotStart + glm::vec3(-0.6f, 0, 0), -1, kTomcat, 10.0);
    m.SpawnBot(0, kBotStart + glm::vec3(0.6f, 0, 0), -2, kTomcat, 10.0);
    ASSERT_TRUE(m.rig.StepUntil([&] {
        return m.Bot(0, -1) && m.Bot(0, -1)->IsInit() && m.Bot(0, -2) && m.Bot(0, -2)->IsInit();
    }));
    DropItem(m, "bandage", kBotStart + glm::vec3(0, 0, 0.5f));
    ASSERT_TRUE(m.rig.StepUntil([&] { return BoxesNear(m, 1, kBotStart) == 1; }, 30));
    ASSERT_TRUE(m.rig.StepUntil(
        [&] { return BoxesNear(m, 0, kBotStart) == 0 && BoxesNear(m, 1, kBotStart) == 0; }, 60));
    m.rig.Step(30);
    const int taken = m.In(0, [&] {
        return m.Bot(0, -1)->GetInventory(INVENTORY::BANDAGE) +
               m.Bot(0, -2)->GetInventory(INVENTORY::BANDAGE);
    });
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(m.In(0, [] { return ObjectManager::GetPlayer()->GetInventory(INVENTORY::BANDAGE); }),
              0);
}

TEST(BotChicken, ATeamPlayerTakesTheChickenBoxAndItsDeliveryScoresOnceOnEveryClient) {
    BotMatch m({.clients = 2, .mode = PLAY_MODE::TEAM_POINT, .map = "arena"});
    m.SpawnPlayer(0, {34, 0, 7});  // the other team's base, out of the bot's sight
    m.SpawnPlayer(1, {34, 0, 2});
    m.SpawnBot(0, {0, 0, -9}, kBot, kAce, 0.0, 0, 1);
    ASSERT_TRUE(m.rig.StepUntil([&] { return m.Bot(1, kBot) && m.Bot(1, kBot)->IsInit(); }));
    const int before = m.In(1, [] { return TeamManager::GetTeamScore(TEAM_TYPE::BLUE_TEAM); });
    DropItem(m, "chicken", {0, 0, -12});
    // It picks the chicken up, and every client sees it carried.
    ASSERT_TRUE(m.rig.StepUntil(
        [&] {
            return m.rig.InEach([&] {
                AIPlayer* bot = ObjectManager::FindAIPlayer(kBot);
                return bot && bot->HaveChicken() && !ObjectManager::ChickenBox();
            });
        },
        300));
    // It brings the chicken to its team's zone, which scores it once.
    ASSERT_TRUE(m.rig.StepUntil(
        [&] { return m.In(0, [&] { return !m.Bot(0, kBot)->HaveChicken(); }); }, 1200));
    const glm::vec3 zone{-30, 0, -22};
    EXPECT_LT(glm::distance(m.In(0, [&] { return m.Bot(0, kBot)->transform()->position(); }), zone),
              6.0f);
    m.rig.Step(60);
    for (size_t i : {0, 1}) {
        m.In(i, [&] {
            AIPlayer* bot = ObjectManager::FindAIPlayer(kBot);
            EXPECT_FALSE(bot->HaveChicken()) << i;
            EXPECT_EQ(bot->GetCarryCount(), 1) << i;
            EXPECT_EQ(TeamManager::GetTeamScore(TEAM_TYPE::BLUE_TEAM) - before, 300) << i;
        });
    }
}

}  // namespace

namespace {

TEST(BotFight, TheMastersBotShootsAZombieDeadAndEveryClientCreditsIt) {
    BotMatch m({.clients = 2});
    m.SpawnPlayer(0, {-20, 0, 40});  // players far off: the zombie stays the master's
    m.SpawnPlayer(1, {-24, 0, 40});
    m.SpawnBot(0, kBotStart, kBot, kHavoc, 10.0);
    ASSERT_TRUE(m.rig.StepUntil([&] { return m.Bot(1, kBot) && m.Bot(1, kBot)->IsInit(); }));
    engine::Ref<Zombie> zombie = m.In(0, [&] {
        engine::GameObject* o = NetworkManager::InstantiateRoomObject(
            "Prefab/Zombie", kBotStart + glm::vec3(0, 0, 7), glm::quat(1, 0, 0, 0), 0,
            Zombie::MakeSpawnData(ZOMBIE_TYPE::NORMAL, 1));
        return engine::Ref<Zombie>(o ? o->GetComponent<Zombie>() : nullptr);
    });
    ASSERT_TRUE(zombie);
    ASSERT_TRUE(m.rig.StepUntil([&] { return m.In(0, [&] { return !zombie->IsLive(); }); }, 900));
    m.rig.Step(10);
    for (size_t i : {0, 1})
        EXPECT_EQ(m.In(i, [&] { return m.Bot(i, kBot)->GetKillZombieCount(); }), 1) << i;
}

}  // namespace
