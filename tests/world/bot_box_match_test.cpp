// A box that a bot on the master and another client's player take at once:
// whoever the master hears from first gets it, and nobody else.

#include <gtest/gtest.h>

#include <string>

#include "combat/player.h"
#include "foundation/data/records/weapon_data.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "tests/world/bot_match.h"
#include "world/ai_player.h"
#include "world/chicken_run.h"
#include "world/find_item_box.h"
#include "world/item_box.h"

namespace {

using bottest::BotMatch;

constexpr int kBot = -1;
constexpr int kTomcat = 1;
constexpr size_t kMaster = 0, kB = 1;
const glm::vec3 kBox{-36.0f, 0.0f, 28.0f};  // open ground on the field
const glm::vec3 kBotHome{-52.0f, 0.0f, -52.0f};

bool Carries(const Player* p, const char* weapon) {
    const WeaponData* main = p->GetMainWeaponData();
    return main && main->_name == weapon;
}

struct BoxCase {
    std::string item;
    // The bot's pick-up on the master, by the leaf that does it.
    void (*botTakes)(AIPlayer& bot);
    // Whether a unit has what the box gives.
    bool (*got)(const Player& unit);
};

const BoxCase kCases[] = {
    {"heal",
     [](AIPlayer& bot) {
         FindItemBox leaf(&bot);
         for (int i = 0; i < 60; ++i) leaf.Run();
     },
     [](const Player& u) { return u.GetInventory(INVENTORY::HEAL) > 0; }},
    {"chicken",
     [](AIPlayer& bot) {
         ChickenRun leaf(&bot);
         leaf.FindChicken();
     },
     [](const Player& u) { return Carries(&u, "Chicken"); }},
};

// The master hears B's request and the bot's take in either order, each
// before the removal of the box has come back from the relay.
TEST(BotBoxMatch, ABoxIsGrantedOnceBetweenTheMastersBotAndAnotherClientsPlayer) {
    for (const BoxCase& c : kCases) {
        for (const bool playerFirst : {true, false}) {
            SCOPED_TRACE(c.item + (playerFirst ? ", player first" : ", bot first"));
            BotMatch m({.clients = 2});
            Player* b = m.SpawnPlayer(kB, kBox + glm::vec3(3, 0, 0));  // near, not on it
            m.SpawnBot(kMaster, kBotHome, kBot, kTomcat, 10.0);
            const int32_t box = m.In(kMaster, [&] {
                engine::GameObject* o = NetworkManager::InstantiateRoomObject(
                    "Prefab/Items/" + c.item, kBox, glm::quat(1, 0, 0, 0), 0, {});
                return o ? o->GetComponent<NetworkView>()->GetViewID() : 0;
            });
            ASSERT_NE(box, 0);
            const auto boxOn = [&](size_t i) {
                return m.In(i, [&]() -> ItemBox* {
                    NetworkView* v = NetworkManager::FindView(box);
                    return v ? v->GetComponent<ItemBox>() : nullptr;
                });
            };
            // Everyone has the box, the bot is ready and the master sees B by it.
            ASSERT_TRUE(m.rig.StepUntil([&] {
                AIPlayer* bot = m.Bot(kMaster, kBot);
                Player* bAtMaster = m.PlayerOf(kMaster, kB);
                return boxOn(kMaster) && boxOn(kB) && bot && bot->IsInit() && bAtMaster &&
                       glm::distance(bAtMaster->transform()->position(), kBox) < 4.0f;
            }));

            // B asks for the box from the pick-up list; the bot, put on
            // the box, takes it.
            const auto playerAsks = [&] {
                m.In(kB, [&] { boxOn(kB)->PickUp(); });
                m.rig[kB].Step();
                m.rig[kMaster].Step();
            };
            const auto botTakes = [&] {
                m.In(kMaster, [&] {
                    AIPlayer* bot = m.Bot(kMaster, kBot);
                    bot->transform()->SetPosition(kBox);
                    c.botTakes(*bot);
                });
            };
            if (playerFirst) {
                playerAsks();
                botTakes();
            } else {
                botTakes();
                playerAsks();
            }
            ASSERT_TRUE(m.rig.StepUntil([&] {
                return m.rig.InEach([&] { return NetworkManager::FindView(box) == nullptr; });
            }));
            m.rig.Step(10);

            EXPECT_EQ(m.In(kMaster, [&] { return c.got(*m.Bot(kMaster, kBot)); }), !playerFirst);
            EXPECT_EQ(m.In(kB, [&] { return c.got(*b); }), playerFirst);
        }
    }
}

}  // namespace
