/*
 * Opens the purchase offer window on the shipped data and checks its two ends: with a running
 * offer it fills its fields and later closes itself, and without one it hides and logs an error.
 * The offer is shared state in the event manager, so each test sets it before the window is made.
 */
#include "lobby/purchase_event_ui.h"

#include <gtest/gtest.h>

#include "foundation/data/load_game_data.h"
#include "foundation/popups/popup_templates.h"
#include "lobby/lobby_interface.h"
#include "profile/event_manager.h"
#include "profile/user_manager.h"
#include "tests/support/engine_harness.h"

namespace {

class OfferWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadGameData(&error)) << error;
        RegisterPopupTemplates();
        RegisterLobbyInterface();
        UserManager::Initialize(false);
    }
    testsupport::EngineHarness h{{.dataDir = ASHFALLOW_SHIPPED_DATA_DIR}};
};

TEST_F(OfferWindow, ShowsTheRunningOfferAndClosesWhenItEnds) {
    EventManager::SetCurrentData(EventManager::MakeNewEvent(false));
    ASSERT_NE(EventManager::GetCurrentData(), nullptr);
    EventManager::ShowEventPopup();
    auto* ui = engine::FindObjectOfType<PurchaseEventUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->_shopValue->text().empty());
    EXPECT_NE(ui->_shopIcon->sprite(), nullptr);
    // Offer and window may hold different numbers of skins, so only the names present in both are
    // checked.
    size_t skins = EventManager::_skinData->size();
    for (size_t i = 0; i < skins && i < ui->_skinName.size(); ++i)
        EXPECT_FALSE(ui->_skinName[i]->text().empty());
    EXPECT_EQ(ui->_time->text().size(), 5u);  // "mm:ss"

    // The reference turns false once the object is destroyed, where a plain pointer would be left
    // dangling.
    engine::Ref<engine::GameObject> window = ui->gameObject();
    EventManager::SetCurrentData(nullptr);
    h.Step(3);
    EXPECT_FALSE(window);  // closed itself, then the popup manager destroyed it
}

TEST_F(OfferWindow, HidesItselfWithoutAnOffer) {
    testsupport::LogCapture log;
    EventManager::SetCurrentData(nullptr);
    auto* tmpl = engine::Resources::Load<engine::Template>("UI/PurchaseEventUI");
    // Made straight from the template, so that the window meets the absent offer in its own
    // Initialize.
    engine::GameObject* window = engine::Instantiate(tmpl);
    window->GetComponent<PurchaseEventUI>()->Initialize();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(log.Contains("Error : purchase event data 1"));
}

}  // namespace
