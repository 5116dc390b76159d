/*
 * Drives the popup manager through its static calls and checks stacking order, the back key,
 * clean-up and the answers callers get. The fixture registers the popup and lobby templates before
 * it initializes the manager, so popups can be built by the tests. A test opens a popup, picks it
 * up through Top, then answers it by a direct click call, the back key or an injected tap. Answers
 * arrive in one shared list as "id button", which lets a test check both what was answered and how
 * often.
 */
#include "foundation/popups/popup_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/popups/ok_cancel_ui.h"
#include "foundation/popups/popup_templates.h"
#include "foundation/resources/resource_manager.h"
#include "lobby/lobby_interface.h"
#include "lobby/shop_ui.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::GameObject;

class Popups : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPopupTemplates();
        RegisterLobbyInterface();
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        PopupManager::Initialize();
    }
    // The newest popup registered.
    GameObject* Top() { return Shown().empty() ? nullptr : Shown().back(); }
    // Collects canvases whose object has no parent and sorts them by sorting order, lowest first.
    // The loading overlay hangs under the manager, so it is left out and Top still returns a popup
    // while loading is on.
    std::vector<GameObject*> Shown() {
        std::vector<GameObject*> out;
        for (auto* c : engine::FindObjectsOfType<engine::Canvas>())
            if (c->gameObject()->transform()->parent() == nullptr) out.push_back(c->gameObject());
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) {
            return a->template GetComponent<engine::Canvas>()->sortingOrder() <
                   b->template GetComponent<engine::Canvas>()->sortingOrder();
        });
        return out;
    }
    static int Order(GameObject* go) { return go->GetComponent<engine::Canvas>()->sortingOrder(); }

    testsupport::EngineHarness h;
    std::vector<std::string> answers;
    // Writes each answer as one string, so popup 7 closed with cancel adds "7 cancel".
    PopupCallback record = [this](int id, const std::string& button) {
        answers.push_back(std::to_string(id) + " " + button);
    };
};

TEST_F(Popups, EachPopupStacksOneAboveTheLastAndTheOverlayTakesItsTurn) {
    PopupManager::OKPopup(1, "first", record);
    GameObject* first = Top();
    PopupManager::OKCancelPopup(2, "second", record);
    GameObject* second = Top();
    EXPECT_EQ(Order(first), 10000);
    EXPECT_EQ(Order(second), 10001);
    // The overlay draws from the same counter as the popups: with 10000 and 10001 in use it gets
    // 10002, and the next popup gets 10003.
    PopupManager::EnableLoadingUI();
    GameObject* overlay = PopupManager::loadingUI();
    EXPECT_EQ(Order(overlay), 10002);
    EXPECT_EQ(overlay->transform()->parent(), PopupManager::instance()->transform());
    PopupManager::OKPopup(3, "third", record);
    EXPECT_EQ(Order(Top()), 10003);
    EXPECT_EQ(first->GetComponent<OkCancelUI>()->_msgText->text(),
              "first");  // not an id: shown as given
}

TEST_F(Popups, BackKey) {
    EXPECT_FALSE(PopupManager::Back());  // nothing shown
    PopupManager::EnableLoadingUI();
    EXPECT_TRUE(PopupManager::Back());  // swallowed while loading
    // The overlay must go first, or it would swallow the next back key before the popup could
    // answer.
    PopupManager::DisableLoadingUI();

    PopupManager::OKPopup(7, "msg", record);  // one-button popups answer "cancel" too
    EXPECT_TRUE(PopupManager::Back());
    EXPECT_EQ(answers, (std::vector<std::string>{"7 cancel"}));
    // The answered popup is gone after this frame, so the back key finds nothing to close and
    // reports false.
    h.Step();
    EXPECT_FALSE(PopupManager::Back());

    PopupManager::AchievementRewardPopup(9, "title", 1500, record);
    GameObject* reward = Top();
    EXPECT_TRUE(PopupManager::Back());
    // Read before any further frame runs, because a switched-off popup is later destroyed and this
    // raw pointer would dangle.
    EXPECT_FALSE(reward->activeSelf());
    EXPECT_EQ(answers.size(), 1u);  // closed without its callback

    PopupManager::OKCancelPopup(8, "msg", record);
    GameObject* below = Top();
    PopupManager::EnableLoadingUI();  // the overlay now lies above the popup
    EXPECT_TRUE(PopupManager::Back());
    // The count is still 1 from popup 7: the overlay took the key, so popup 8 neither answered nor
    // closed.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(below->activeSelf());
}

TEST_F(Popups, SwitchedOffPopupsAreDestroyedByTheNextPass) {
    PopupManager::OKPopup(1, "msg", record);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<GameObject> popup = Top();
    popup->SetActive(false);  // closed by its own screen
    h.Step(2);
    EXPECT_FALSE(popup);
    EXPECT_EQ(PopupManager::instance()->GetCount(), 0);
}

TEST_F(Popups, NoCoinOkOpensTheHumanShopAndCancelJustCloses) {
    PopupManager::NoCoinPopup();
    Top()->GetComponent<OkCancelUI>()->OnClickCancel();
    EXPECT_EQ(ShopUI::instance(), nullptr);
    PopupManager::NoZombieCoinPopup();
    Top()->GetComponent<OkCancelUI>()->OnClickOK();
    ASSERT_NE(ShopUI::instance(), nullptr);
    EXPECT_EQ(ShopUI::instance()->currentTab(), "zombie");
    // The shop is already open on the zombie tab here, so this also checks that OK switches the
    // tab of an open shop.
    PopupManager::NoCoinPopup();
    Top()->GetComponent<OkCancelUI>()->OnClickOK();
    EXPECT_EQ(ShopUI::instance()->currentTab(), "human");
}

TEST_F(Popups, ATapOnTheOkButtonAnswersOnce) {
    PopupManager::OKCancelPopup(4, "msg", record);
    engine::Ref<GameObject> popup = Top();
    // The button's corners are read below, so layout has to run first.
    h.Step();  // laid out
    engine::Transform* ok = popup->transform()->FindDeep("OkButton");
    ASSERT_NE(ok, nullptr);
    auto corners = engine::RectTransform::Of(*ok->gameObject())->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the button.
    glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    engine::Input::InjectTap(centre);
    h.Step(3);
    EXPECT_EQ(answers, (std::vector<std::string>{"4 ok"}));
    EXPECT_FALSE(popup);  // closed, then destroyed by the manager
}

}  // namespace
