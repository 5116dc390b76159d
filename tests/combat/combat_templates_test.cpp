/*
 * Loads the shipped game data and checks that the templates behind the characters are there and
 * complete. LoadGame has to succeed first, since the records that name the body and weapon models
 * come from that data. The first test goes through fixed paths and records, the second
 * instantiates the player, a body and the camera and looks for the parts on them.
 */
#include "combat/combat_templates.h"

#include <gtest/gtest.h>

#include "combat/main_camera.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "hud/hp_bar_ui.h"
#include "hud/nickname_ui.h"
#include "match/network_view.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/layers.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/text_effects.h"
#include "scenes/game_start.h"
#include "tests/support/engine_harness.h"

namespace {

// Every template the characters' code names, and every body and weapon
// model the shipped records name, resolves once the game has loaded.
TEST(CombatTemplates, EveryPathTheCharactersNameResolves) {
    testsupport::EngineHarness h{{.dataDir = ASHFALLOW_SHIPPED_DATA_DIR}};
    std::string error;
    ASSERT_TRUE(LoadGame(&error)) << error;
    // A missing path is reported by name and the loop goes on, so one run lists them all.
    for (const char* path :
         {"Prefab/Player", "Prefab/MainCamera", "Prefab/Zombie/zp", "Prefab/Items/backpan",
          "Prefab/Equipment/Crown", "Prefab/Effect/FX_Shield", "Prefab/Effect/HeadShot",
          "Prefab/Effect/Block", "Prefab/Effect/FX_Hit_Grenade"})
        EXPECT_NE(engine::Resources::Load<engine::Template>(path), nullptr) << path;
    for (const auto& entry : DataManager::GetSkinDic())
        EXPECT_NE(engine::Resources::Load<engine::Template>(entry.value._prefab), nullptr)
            << "skin " << entry.value._id;
    for (const auto& entry : DataManager::GetWeaponDic()) {
        const WeaponData& w = entry.value;
        // A record without a weapon kind or without a prefab path has no model to find, so it is
        // left out instead of failing.
        if (w._detail == WEAPON_DETAIL::NONE || w._prefab.empty()) continue;
        EXPECT_NE(w._prefab.get(), nullptr) << w._name;
    }
}

// The character carries what its code looks up.
TEST(CombatTemplates, ThePlayerTemplateHasItsParts) {
    testsupport::EngineHarness h{{.dataDir = ASHFALLOW_SHIPPED_DATA_DIR}};
    std::string error;
    ASSERT_TRUE(LoadGame(&error)) << error;
    engine::GameObject* o =
        engine::Instantiate(engine::Resources::Load<engine::Template>("Prefab/Player"));
    auto* p = o->GetComponent<Player>();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(o->GetComponent<NetworkView>(), nullptr);
    EXPECT_TRUE(p->_controller);
    EXPECT_TRUE(p->_pointer);
    EXPECT_TRUE(p->_bombArea && p->_bombTarget && p->_redArrow && p->_blueArrow);
    EXPECT_TRUE(p->_shadow && p->_redShadow && p->_blueShadow);
    EXPECT_NE(o->GetComponentInChildren<HPBarUI>(true), nullptr);
    EXPECT_NE(o->GetComponentInChildren<NicknameUI>(true), nullptr);
    EXPECT_EQ(o->layer(), engine::LayerMask::kUnit);

    engine::GameObject* body =
        engine::Instantiate(engine::Resources::Load<engine::Template>("Prefab/Body/Default"));
    // These sockets are looked up on the body, which is a template of its own and not part of the
    // player prefab checked above.
    for (const char* socket : {"Bip001", "R_hand_container", "L_hand_container", "Soc_pan",
                               "Soc_Crown", "Backpack_container"})
        EXPECT_NE(body->transform()->FindDeep(socket), nullptr) << socket;
    auto* rig = engine::Instantiate(engine::Resources::Load<engine::Template>("Prefab/MainCamera"))
                    ->GetComponent<MainCamera>();
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig->GetTransform(), nullptr);
}

}  // namespace
