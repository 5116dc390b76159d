/*
 * Builds the lobby's shop, reward, offer, notice and review windows in code and registers each
 * builder under a resource path. A window builder makes a canvas, a dimmed panel and a window
 * below it, puts the controlling component on the root, fills that component's widget pointers and
 * wires the buttons to it. The builders supply structure and fixed captions; texts created empty
 * are left for the components to fill.
 */
#include "lobby/lobby_interface.h"

#include "foundation/popups/ok_cancel_ui.h"
#include "foundation/strings/string_manager.h"
#include "foundation/ui_kit/ui_kit.h"
#include "lobby/achievement_reward_ui.h"
#include "lobby/notice_ui.h"
#include "lobby/purchase_event_ui.h"
#include "lobby/shop_ui.h"
#include "platform/core/resources.h"

namespace {

// Makes no canvas of its own, unlike the window builders, so a cell has to be placed below an
// existing one. Both the human and the zombie cell path use this layout.
void BuildShopCell(engine::GameObject& root) {
    engine::RectTransform::Of(root)->SetSizeDelta({200, 280});
    root.AddComponent<engine::Image>();
    auto* cell = root.AddComponent<ShopCellUI>();
    cell->_icon = uikit::AddImage(root.transform(), "Icon", {0, 40}, {140, 140});
    cell->_value = uikit::AddText(root.transform(), "Value", "", {0, -60}, {180, 40});
    cell->_bonus = uikit::AddElement(root.transform(), "Bonus", {60, 110}, {100, 40});
    // A child of the bonus element, so hiding that element hides the text with it.
    cell->_bonusText = uikit::AddText(cell->_bonus->transform(), "Text", "", {0, 0}, {100, 40}, 20);
    cell->_skin = uikit::AddElement(root.transform(), "Skin", {0, 40}, {140, 140});
    // The skin element covers the same place and size as the icon, so it starts hidden and has to
    // be switched on for a cell that needs it.
    cell->_skin->SetActive(false);
    uikit::AddButton(root.transform(), "BuyButton", "shop_buy", {0, -110}, {160, 50});
}

// The component sits on the root and the buttons below it, so the raw pointer held by the click
// handlers belongs to the same object tree as the buttons. The other window builders follow the
// same pattern.
void BuildShop(engine::GameObject& root) {
    uikit::MakeScreenCanvas(root);
    engine::GameObject* dim = uikit::AddPanel(root.transform(), "Dim");
    engine::GameObject* window = uikit::AddElement(dim->transform(), "Window", {0, 0}, {1100, 600});
    window->AddComponent<engine::Image>();
    auto* shop = root.AddComponent<ShopUI>();
    // The area is 1060 by 300 and a cell is 200 by 280, so one row holds at most five cells, with
    // 60 units left over for gaps.
    shop->_cellRoot =
        uikit::AddElement(window->transform(), "CellRoot", {0, -20}, {1060, 300})->transform();
    // The two balances share one position and would overlap if both were visible. They are stored
    // as game objects rather than texts, so each can be switched as a whole.
    shop->_humanCoin =
        uikit::AddText(window->transform(), "HumanCoin", "", {-400, 260}, {200, 50})->gameObject();
    shop->_zombieFood =
        uikit::AddText(window->transform(), "ZombieFood", "", {-400, 260}, {200, 50})->gameObject();
    shop->_coin =
        uikit::AddButton(window->transform(), "CoinTab", "shop_tab_coin", {-120, 200}, {200, 60});
    shop->_virus =
        uikit::AddButton(window->transform(), "VirusTab", "shop_tab_zombie", {120, 200}, {200, 60});
    // Both tabs call the same method without an argument, so ChangeTab is not told which one was
    // pressed.
    shop->_coin->onClick.AddListener([shop] { shop->ChangeTab(); });
    shop->_virus->onClick.AddListener([shop] { shop->ChangeTab(); });
    engine::Button* close =
        uikit::AddButton(window->transform(), "CloseButton", "close", {510, 260}, {70, 70});
    close->onClick.AddListener([shop] { shop->Close(); });
}

// AchievementRewardUI holds plain pointers that start as null and skips null ones, so a text not
// assigned here would simply never be filled.
void BuildAchievementReward(engine::GameObject& root) {
    uikit::MakeScreenCanvas(root);
    engine::GameObject* dim = uikit::AddPanel(root.transform(), "Dim");
    engine::GameObject* window = uikit::AddElement(dim->transform(), "Window", {0, 0}, {640, 360});
    window->AddComponent<engine::Image>();
    auto* ui = root.AddComponent<AchievementRewardUI>();
    ui->_title = uikit::AddText(window->transform(), "Title", "", {0, 110}, {580, 60});
    ui->_reward = uikit::AddText(window->transform(), "Reward", "", {0, 10}, {580, 80}, 40);
    engine::Button* ok =
        uikit::AddButton(window->transform(), "OkButton", "ok", {0, -120}, {220, 80});
    ok->onClick.AddListener([ui] { ui->OnClickOK(); });
}

// The offer window; the starter layout is the same window with its own look.
void BuildPurchaseEvent(engine::GameObject& root) {
    uikit::MakeScreenCanvas(root);
    engine::GameObject* dim = uikit::AddPanel(root.transform(), "Dim");
    engine::GameObject* window = uikit::AddElement(dim->transform(), "Window", {0, 0}, {1000, 560});
    window->AddComponent<engine::Image>();
    auto* ui = root.AddComponent<PurchaseEventUI>();
    ui->_shopIcon = uikit::AddImage(window->transform(), "ShopIcon", {-380, 120}, {140, 140});
    ui->_shopValue = uikit::AddText(window->transform(), "ShopValue", "", {-380, 20}, {200, 40});
    // Each pass adds one entry to all six lists, so index i means the same column in each of them.
    // Adding to one list only would shift its later entries against the others.
    for (int i = 0; i < PurchaseEventUI::kPlaces; ++i) {
        // The index is appended to the object names to keep them distinct, as in "SkinIcon0" and
        // "SkinIcon1".
        std::string n = std::to_string(i);
        // Columns stand 160 apart: index 0 at -150, 1 at 10, 2 at 170. The texts are 150 wide,
        // which leaves 10 between neighbours, so a wider text needs a larger step.
        float x = -150.0f + 160.0f * static_cast<float>(i);
        ui->_skinIcon.push_back(
            uikit::AddImage(window->transform(), "SkinIcon" + n, {x, 150}, {110, 110}));
        ui->_skinName.push_back(
            uikit::AddText(window->transform(), "SkinName" + n, "", {x, 80}, {150, 30}, 20));
        ui->_skinValue.push_back(
            uikit::AddText(window->transform(), "SkinValue" + n, "", {x, 50}, {150, 30}, 20));
        ui->_weaponIcon.push_back(
            uikit::AddImage(window->transform(), "WeaponIcon" + n, {x, -40}, {110, 110}));
        ui->_weaponName.push_back(
            uikit::AddText(window->transform(), "WeaponName" + n, "", {x, -110}, {150, 30}, 20));
        ui->_weaponValue.push_back(
            uikit::AddText(window->transform(), "WeaponValue" + n, "", {x, -140}, {150, 30}, 20));
    }
    ui->_time = uikit::AddText(window->transform(), "Time", "", {0, 230}, {200, 40});
    engine::Button* buy =
        uikit::AddButton(window->transform(), "BuyButton", "shop_buy", {0, -220}, {240, 70});
    buy->onClick.AddListener([ui] { ui->Buy(); });
    engine::Button* close =
        uikit::AddButton(window->transform(), "CloseButton", "close", {460, 240}, {70, 70});
    close->onClick.AddListener([ui] { ui->Close(); });
}

// Title and detail are created empty, and closing is the only action wired here.
void BuildNotice(engine::GameObject& root) {
    uikit::MakeScreenCanvas(root);
    engine::GameObject* dim = uikit::AddPanel(root.transform(), "Dim");
    engine::GameObject* window = uikit::AddElement(dim->transform(), "Window", {0, 0}, {800, 520});
    window->AddComponent<engine::Image>();
    auto* ui = root.AddComponent<NoticeUI>();
    ui->_title = uikit::AddText(window->transform(), "Title", "", {0, 200}, {740, 60}, 34);
    ui->_detail = uikit::AddText(window->transform(), "Detail", "", {0, 10}, {740, 300});
    engine::Button* close =
        uikit::AddButton(window->transform(), "CloseButton", "close", {0, -200}, {220, 80});
    close->onClick.AddListener([ui] { ui->Close(); });
}

// The store-review request: a message popup with its own text.
void BuildReview(engine::GameObject& root) {
    uikit::MakeScreenCanvas(root);
    engine::GameObject* dim = uikit::AddPanel(root.transform(), "Dim");
    engine::GameObject* window = uikit::AddElement(dim->transform(), "Window", {0, 0}, {640, 360});
    window->AddComponent<engine::Image>();
    auto* ui = root.AddComponent<OkCancelUI>();
    // The request text is set here and its pointer is not kept, so OkCancelUI cannot replace it.
    // The separate message text below it is the one the component controls.
    uikit::AddText(window->transform(), "Info", StringManager::GetString("review_request"), {0, 50},
                   {580, 200});
    ui->_msgText = uikit::AddText(window->transform(), "Msg", "", {0, -30}, {580, 60});
    engine::Button* ok =
        uikit::AddButton(window->transform(), "OkButton", "ok", {130, -120}, {220, 80});
    // The labels are handed over as well as the click handlers, so the popup can change the
    // captions "ok" and "cancel" given here.
    ui->_okText = uikit::LabelOf(ok);
    ok->onClick.AddListener([ui] { ui->OnClickOK(); });
    // Cancel is on the left and OK on the right. At 220 wide and centred 130 to either side, they
    // leave a gap of 40 between them.
    engine::Button* cancel =
        uikit::AddButton(window->transform(), "CancelButton", "cancel", {-130, -120}, {220, 80});
    ui->_cancelText = uikit::LabelOf(cancel);
    cancel->onClick.AddListener([ui] { ui->OnClickCancel(); });
}

}  // namespace

// Has to run before anything requests one of these paths. The strings must match those used by the
// code that opens the windows; the compiler cannot check that.
void RegisterLobbyInterface() {
    using engine::Resources;
    Resources::RegisterTemplate(ShopUI::kHumanCellPath, BuildShopCell);
    Resources::RegisterTemplate(ShopUI::kZombieCellPath, BuildShopCell);
    Resources::RegisterTemplate("UI/ShopUI", BuildShop);
    Resources::RegisterTemplate("UI/AchievementRewardUI", BuildAchievementReward);
    // Both offer paths get the same builder, so a change to its layout affects the starter window
    // too.
    Resources::RegisterTemplate("UI/StarterEventUI", BuildPurchaseEvent);
    Resources::RegisterTemplate("UI/PurchaseEventUI", BuildPurchaseEvent);
    Resources::RegisterTemplate("UI/NoticeUI", BuildNotice);
    Resources::RegisterTemplate("UI/ReviewUI", BuildReview);
}
