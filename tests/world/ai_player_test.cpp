/*
 * Checks two sides of a bot: that it is listed while it is in the match, and that its network
 * receivers fit the protocol. The first test adds bots by hand and reads both the object manager's
 * list and the random draw of bot records, before and after one bot is destroyed. The second
 * builds the bot from its prefab and compares each receiver's argument types with the protocol
 * table.
 */
#include "world/ai_player.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "combat/combat_templates.h"
#include "foundation/data/data_manager.h"
#include "match/match_protocol.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "tests/foundation/data/design_fixture.h"
#include "world/bot_templates.h"

namespace {

// A bot that has been given its record, as its spawn does.
class SpawnedBot : public AIPlayer {
public:
    // Writes the record straight into the inherited field. Null is a valid argument here and gives
    // a bot without a record.
    explicit SpawnedBot(const BotData* data) { _data = data; }
};

constexpr const char* kTeamBots = R"(<root>
  <bot id="1" name="Mate1" lv="1" type="teamplayer"><ability_list/></bot>
  <bot id="2" name="Mate2" lv="1" type="teamplayer"><ability_list/></bot>
  <bot id="3" name="Mate3" lv="1" type="teamplayer"><ability_list/></bot>
</root>)";

// Forces the random source to 0, 1 and 2 in turn and gathers the distinct ids that come up,
// skipping a draw that returns null. Sorting makes the result comparable with a plain list,
// whatever order the draws gave.
std::vector<int> Drawable(testsupport::EngineHarness& h) {
    std::vector<int> ids;
    for (uint64_t i = 0; i < 3; ++i) {
        h.engine().randomSource().OverrideForTests([i] { return i; });
        if (const BotData* b = DataManager::GetRandomBot({}, 3))
            if (std::find(ids.begin(), ids.end(), b->_id) == ids.end()) ids.push_back(b->_id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(AIPlayer, RegistersAndTeamDrawsLeaveOutBotsInTheMatch) {
    testsupport::EngineHarness h;
    designtest::WriteTables(h, {{"bot", kTeamBots}});
    ASSERT_TRUE(DataManager::Initialize());
    PlayManager::Initialize();
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);

    auto* one = engine::GameObject::Create("AIPlayer(Clone)");
    one->AddComponent<SpawnedBot>(DataManager::GetBotData(1));
    auto* substitute = engine::GameObject::Create("AIPlayer(Clone)");
    substitute->AddComponent<SpawnedBot>(nullptr);
    EXPECT_EQ(ObjectManager::GetAIList().size(), 2u);
    // Both bots are listed, but only record 1 is out of the draw: the substitute has no record and
    // so blocks none.
    EXPECT_EQ(Drawable(h), (std::vector<int>{2, 3}));

    // A bot stays in the match until its destruction takes effect.
    engine::Destroy(one);
    EXPECT_EQ(Drawable(h), (std::vector<int>{2, 3}));
    h.Step();
    EXPECT_EQ(ObjectManager::GetAIList().size(), 1u);
    EXPECT_EQ(Drawable(h), (std::vector<int>{1, 2, 3}));
}

}  // namespace

namespace {

TEST(AIPlayer, ItsReceiversTakeTheProtocolsArguments) {
    testsupport::EngineHarness h;
    RegisterCombatTemplates();
    RegisterBotTemplates();
    engine::GameObject* o =
        engine::Instantiate(engine::Resources::Load<engine::Template>("Prefab/AIPlayer"));
    ASSERT_NE(o, nullptr);
    auto receivers = o->GetComponent<NetworkView>()->Receivers();
    // The loop passes silently over a receiver that is absent, so this flag proves that the mount
    // call is among them.
    bool mount = false;
    for (const auto& [method, types] : receivers) {
        std::optional<RpcSpec> spec = MatchProtocol::Find(method);
        ASSERT_TRUE(spec) << method << " is not in the protocol table";
        EXPECT_EQ(types, std::vector<relay::ValueType>(spec->args.begin(), spec->args.end()))
            << method;
        mount |= method == rpc::RpcAIMountWeapon;
    }
    EXPECT_TRUE(mount);
}

}  // namespace
