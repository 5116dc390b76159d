/*
 * Checks the world templates against the game's shipped data, first by path and then by content.
 * Both tests start an engine harness, run LoadGame and only then touch templates or records,
 * because the lookups depend on what loading sets up. The first gathers fixed paths and paths
 * built from record names and ids, and asks that each one loads. The second instantiates a few of
 * them through Make and looks for the components, ids and child transforms that game code relies
 * on.
 */
#include "world/world_templates.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/item_data.h"
#include "foundation/data/records/zombie_data.h"
#include "foundation/util/animation_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "scenes/game_start.h"
#include "tests/support/engine_harness.h"
#include "world/drop_box.h"
#include "world/item_box.h"
#include "world/treasure_zombie.h"
#include "world/zombie_tree.h"

namespace {

// An unresolved path gives null here instead of reaching Instantiate, so a missing template shows
// up as a null object.
engine::GameObject* Make(const std::string& path) {
    auto* t = engine::Resources::Load<engine::Template>(path);
    return t ? engine::Instantiate(t) : nullptr;
}

// Every template the zombies and field objects name, and every zombie and
// item record's template, resolves once the game has loaded.
TEST(WorldTemplates, EveryPathTheFieldObjectsNameResolves) {
    testsupport::EngineHarness h{{.dataDir = ASHFALLOW_SHIPPED_DATA_DIR}};
    std::string error;
    // This has to stop the test, since the loops below take their paths from the loaded records.
    ASSERT_TRUE(LoadGame(&error)) << error;
    std::vector<std::string> paths{"Prefab/Zombie",
                                   "Prefab/Zombie_Treasure",
                                   "Prefab/Items/DropBox",
                                   "Prefab/Items/ChickenBox",
                                   "UI/ZombieFind",
                                   "Prefab/Effect/FX_Heart_Zombie",
                                   "Prefab/Effect/FX_Heart_Zombie_idle"};
    // Bodies count from 0 and the zero in the name is literal, so body 3 gives zombie_03.
    for (int body = 0; body < Zombie::NORMAL_BODY_COUNT; ++body)
        paths.push_back(fmt::format("Prefab/Zombie/zombie_0{}", body));
    for (ZOMBIE_TYPE type : {ZOMBIE_TYPE::SPECIAL, ZOMBIE_TYPE::TREASURE})
        for (const auto& entry : DataManager::GetZombieDic(type)) {
            const ZombieData* z = &entry.value;
            paths.push_back("Prefab/Zombie/" + z->_name);
            // A special zombie needs a second template, named by id: record 102 adds
            // Prefab/Zombie_Special_102. The treasure zombie's counterpart is already in the fixed
            // list.
            if (type == ZOMBIE_TYPE::SPECIAL)
                paths.push_back(fmt::format("Prefab/Zombie_Special_{}", z->_id));
        }
    // Item ids start at 1 and the count itself is included; an id without a record is skipped, not
    // failed.
    for (int id = 1; id <= DataManager::GetItemCount(); ++id)
        if (const ItemData* item = DataManager::GetItemData(id))
            paths.push_back("Prefab/Items/" + item->_name);
    // EXPECT keeps the loop going, so one run lists all the missing paths.
    for (const std::string& path : paths)
        EXPECT_NE(engine::Resources::Load<engine::Template>(path), nullptr) << path;
}

// The objects carry what their code looks up.
TEST(WorldTemplates, TheObjectsHaveTheirParts) {
    testsupport::EngineHarness h{{.dataDir = ASHFALLOW_SHIPPED_DATA_DIR}};
    std::string error;
    ASSERT_TRUE(LoadGame(&error)) << error;
    engine::GameObject* zombie = Make("Prefab/Zombie_Special_102");
    ASSERT_NE(zombie, nullptr);
    auto* z = zombie->GetComponent<Zombie>();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->_zombieID, 102);
    EXPECT_TRUE(z->_agent && z->_capsule);
    EXPECT_NE(zombie->GetComponent<NetworkView>(), nullptr);
    EXPECT_EQ(zombie->layer(), engine::LayerMask::kUnit);
    auto* treasure = Make("Prefab/Zombie_Treasure");
    EXPECT_NE(treasure->GetComponent<TreasureZombie>(), nullptr);
    EXPECT_NE(treasure->GetComponent<BehaviorTreeZombie>(), nullptr);
    engine::GameObject* body = Make("Prefab/Zombie/zombie_03");
    for (const char* part : {"R_hand_container", "Bip001 HeadNub"})
        EXPECT_NE(body->transform()->FindDeep(part), nullptr) << part;

    // An item's kind is its record's id.
    auto* box = Make("Prefab/Items/minigun")->GetComponent<ItemBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetItemType(), ITEMBOX_TYPE::MINIGUN);
    auto* crate = Make("Prefab/Items/ChickenBox")->GetComponent<DropBox>();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetDropBoxType(), DROPBOX_TYPE::CHICKEN);
    EXPECT_NE(crate->_body->GetComponent<AnimationCallback>(), nullptr);
}

}  // namespace
