/*
 * Opens the shop through the popup manager on the shipped data and checks its tabs and cells.
 * Switching tabs replaces the five cells, swaps the tab buttons and moves the old cells back to a
 * pool, where they stay alive but inactive.
 */
#include "lobby/shop_ui.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/data/load_game_data.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_templates.h"
#include "lobby/lobby_interface.h"
#include "tests/support/engine_harness.h"

namespace {

class Shop : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadGameData(&error)) << error;
        RegisterPopupTemplates();
        RegisterLobbyInterface();
    }
    testsupport::EngineHarness h{{.dataDir = ASHFALLOW_SHIPPED_DATA_DIR}};
};

TEST_F(Shop, EachTabShowsItsFivePacksAndTheTabButtonsFollow) {
    PopupManager::ShopOpen("human");
    ShopUI* shop = ShopUI::instance();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->cells().size(), 5u);
    // The first tab holds packs 1 to 5 in order, so the other tab has to begin at 6.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(shop->cells()[i]->data()->_index, static_cast<int>(i) + 1);
    EXPECT_FALSE(shop->_virus->interactable() == false && shop->_coin->interactable());
    EXPECT_TRUE(shop->_humanCoin->activeSelf());

    shop->ChangeTab();
    EXPECT_EQ(shop->currentTab(), "zombie");
    ASSERT_EQ(shop->cells().size(), 5u);
    EXPECT_EQ(shop->cells().front()->data()->_index, 6);
    EXPECT_TRUE(shop->_coin->interactable());
    EXPECT_FALSE(shop->_virus->interactable());
    EXPECT_TRUE(shop->_zombieFood->activeSelf());

    // The objects are noted before the switch, since the cell list is refilled by it. They can
    // still be read afterwards because pooled cells are hidden, not destroyed.
    std::set<engine::GameObject*> zombieCells;
    for (auto* c : shop->cells()) zombieCells.insert(c->gameObject());
    shop->ChangeTab();
    EXPECT_EQ(shop->currentTab(), "human");
    ASSERT_EQ(shop->cells().size(), 5u);
    size_t active = 0;
    for (auto* c : shop->cells()) active += c->gameObject()->activeSelf();
    EXPECT_EQ(active, 5u);
    for (engine::GameObject* go : zombieCells)
        EXPECT_FALSE(go->activeSelf());  // back in their pool
}

TEST_F(Shop, CellsShowValueIconAndBonus) {
    PopupManager::ShopOpen("human");
    ShopCellUI* second = ShopUI::instance()->cells()[1];
    const ShopData* pack = second->data();
    EXPECT_FALSE(second->_value->text().empty());
    // The bonus mark depends on the pack's own data, so a pack with no bonus must not show it.
    EXPECT_EQ(second->_bonus->activeSelf(), pack->_bonus > 0);
    EXPECT_NE(second->_icon->sprite(), nullptr);  // "Icon/shop_2" ships
}

}  // namespace
