/*
 * Creates popups from templates, stacks them and removes them once closed. Each popup function
 * gets a copy from Show, fills and places it, and hands it to Popup, which gives it the next
 * drawing order and adds it to the list. Closing only switches a popup off; Update then calls
 * CleanUp, which destroys it. The loading overlay is not in that list: it is created once, then
 * switched on and off, and Back checks it separately.
 */
#include "foundation/popups/popup_manager.h"

#include "foundation/popups/ok_cancel_ui.h"
#include "foundation/resources/resource_manager.h"
#include "lobby/achievement_reward_ui.h"
#include "lobby/shop_ui.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

void PopupManager::Initialize() {
    if (_instance) return;
    if (auto* existing = engine::FindObjectOfType<PopupManager>()) {
        _instance = existing;
        return;
    }
    engine::GameObject* holder = engine::GameObject::Create("PopupManager");
    engine::DontDestroyOnLoad(holder);
    _instance = holder->AddComponent<PopupManager>();
}

// Creates the manager on demand, so the static functions work without an earlier Initialize.
PopupManager& PopupManager::Self() {
    Initialize();
    return *_instance;
}

int PopupManager::SortOrderOf(engine::GameObject* go) {
    engine::Canvas* c = go ? go->GetComponent<engine::Canvas>() : nullptr;
    return c ? c->sortingOrder() : 0;
}

void PopupManager::SetSortOrder(engine::GameObject* go, int order) {
    if (engine::Canvas* c = go->GetComponent<engine::Canvas>()) {
        // A canvas nested under another one follows its parent's order unless it overrides
        // sorting.
        c->SetOverrideSorting(true);
        c->SetSortingOrder(order);
    } else {
        engine::Log::Errorf("popup \"{}\" has no canvas at its root", go->name());
    }
}

// Loads the template on first use and keeps it in slot for later copies. A failed load leaves slot
// null, so the next call tries again; the caller gets null and must stop.
engine::GameObject* PopupManager::Show(const engine::Template*& slot, const char* path) {
    if (!slot) slot = dynamic_cast<const engine::Template*>(ResourceManager::LoadObject(path));
    if (!slot) {
        engine::Log::Errorf("Error : object path not found {}", path);
        return nullptr;
    }
    return engine::Instantiate(slot);
}

namespace {
void Place(engine::GameObject* copy) {
    copy->transform()->SetLocalPosition(glm::vec3(0.0f));
    copy->transform()->SetLocalScale(glm::vec3(1.0f));
}
void MessagePopup(engine::GameObject* copy, int id, const std::string& msg,
                  PopupCallback callback) {
    // The callback is handed over only if the copy's root has an OkCancelUI; otherwise the popup
    // is shown without one.
    if (auto* ui = copy->GetComponent<OkCancelUI>()) ui->Initialize(id, msg, std::move(callback));
}
}  // namespace

void PopupManager::OKPopup(int id, const std::string& msg, PopupCallback callback) {
    PopupManager& self = Self();
    engine::GameObject* copy = self.Show(self._okUI, "UI/OkUI");
    if (!copy) return;
    MessagePopup(copy, id, msg, std::move(callback));
    Place(copy);
    Popup(copy);
}

void PopupManager::OKCancelPopup(int id, const std::string& msg, PopupCallback callback) {
    PopupManager& self = Self();
    engine::GameObject* copy = self.Show(self._okcancelUI, "UI/OkCancelUI");
    if (!copy) return;
    MessagePopup(copy, id, msg, std::move(callback));
    Place(copy);
    Popup(copy);
}

void PopupManager::NoCoinPopup() {
    PopupManager& self = Self();
    engine::GameObject* copy = self.Show(self._noCoinUI, "UI/NoCoinUI");
    if (!copy) return;
    // The id and message are placeholders, as this template has its own text. On "ok" the shop
    // opens while the offer is still active, so with the offer at 10000 the shop gets 10001;
    // AnswerPopup then switches the offer off.
    MessagePopup(copy, 0, "", [](int, const std::string& button) {
        if (button == "ok") ShopOpen("human");
    });
    Place(copy);
    Popup(copy);
}

void PopupManager::NoZombieCoinPopup() {
    PopupManager& self = Self();
    engine::GameObject* copy = self.Show(self._noZombieCoinUI, "UI/ZombieNoCoinUI");
    if (!copy) return;
    MessagePopup(copy, 0, "", [](int, const std::string& button) {
        if (button == "ok") ShopOpen("zombie");
    });
    Place(copy);
    Popup(copy);
}

void PopupManager::ShopOpen(const std::string& tab) {
    PopupManager& self = Self();
    engine::GameObject* copy = self.Show(self._shopUI, "UI/ShopUI");
    if (!copy) return;
    Place(copy);
    if (auto* shop = copy->GetComponent<ShopUI>()) shop->Initialize(tab);
    Popup(copy);
}

void PopupManager::RegisterPopup() {
    PopupManager& self = Self();
    engine::GameObject* copy = self.Show(self._registerUI, "UI/RegisterUI");
    if (!copy) return;
    Place(copy);
    Popup(copy);
}

void PopupManager::AchievementRewardPopup(int id, const std::string& name, int64_t reward,
                                          PopupCallback callback) {
    PopupManager& self = Self();
    engine::GameObject* copy = self.Show(self._achievementRewardUI, "UI/AchievementRewardUI");
    if (!copy) return;
    if (auto* ui = copy->GetComponent<AchievementRewardUI>())
        ui->Initialize(id, name, reward, std::move(callback));
    Place(copy);
    Popup(copy);
}

void PopupManager::Popup(engine::GameObject* ui) {
    if (!ui) return;
    PopupManager& self = Self();
    // The counter moves on after use: the first popup gets 10000, the next 10001. Closing a popup
    // does not give its number back.
    SetSortOrder(ui, self._lastSortIndex++);
    self._popupList.emplace_back(ui);
}

void PopupManager::EnableLoadingUI(const std::string& text) {
    PopupManager& self = Self();
    // The reference reads as null once the overlay has been destroyed, and a new one is then
    // built.
    engine::GameObject* overlay = _loadingUI.value().get();
    if (!overlay) {
        auto* tmpl =
            dynamic_cast<const engine::Template*>(ResourceManager::LoadObject("UI/LoadingUI"));
        if (!tmpl) {
            engine::Log::Error("Error : object path not found UI/LoadingUI");
            return;
        }
        // As a child of the manager, which Initialize keeps across scene loads, the overlay
        // survives a scene change.
        overlay = engine::Instantiate(tmpl, self.transform());
        Place(overlay);
        if (!text.empty())
            if (auto* t = overlay->GetComponentInChildren<engine::Text>(true)) t->SetText(text);
        overlay->SetActive(false);
        _loadingUI = overlay;
    }
    overlay->SetActive(true);
    // A fresh order on each showing puts the overlay above popups that are already open; one
    // opened later is drawn over it.
    SetSortOrder(overlay, self._lastSortIndex++);
}

void PopupManager::DisableLoadingUI() {
    if (engine::GameObject* overlay = _loadingUI.value().get()) overlay->SetActive(false);
}

// Acts on the newest popup only. With an empty list the key counts as used only while the overlay
// is shown.
bool PopupManager::Back() {
    PopupManager& self = Self();
    engine::GameObject* overlay = _loadingUI.value().get();
    bool overlayShown = overlay && overlay->activeInHierarchy();
    if (self._popupList.empty()) return overlayShown;
    engine::GameObject* top = self._popupList.back().get();
    // The newest popup was destroyed elsewhere and CleanUp has not dropped it yet; the key is used
    // up without closing the one below.
    if (!top) return true;
    // The overlay covers the popup, so the key is swallowed: a popup at 10000 under an overlay at
    // 10001 stays open.
    if (overlayShown && SortOrderOf(top) < SortOrderOf(overlay)) return true;
    // Message popups must go through their answer so that the callback runs. A popup with only an
    // OK button also reports "cancel" here.
    if (auto* ui = top->GetComponent<OkCancelUI>())
        ui->OnClickCancel();
    else
        top->SetActive(false);
    return true;
}

void PopupManager::ResetAll() {
    PopupManager& self = Self();
    // Entries already switched off are destroyed now, because CleanUp will not find them once the
    // list is cleared.
    for (auto& ref : self._popupList)
        if (engine::GameObject* go = ref.get(); go && !go->activeSelf()) engine::Destroy(go);
    self._popupList.clear();
}

void PopupManager::CleanUp() {
    // One pass: dead entries are dropped, switched-off popups destroyed and
    // dropped, and the open ones keep their order.
    std::vector<engine::Ref<engine::GameObject>> kept;
    kept.reserve(_popupList.size());
    for (auto& ref : _popupList) {
        engine::GameObject* go = ref.get();
        if (!go) continue;
        // Looks at the whole hierarchy, so a popup under a switched-off parent is destroyed as
        // well.
        if (!go->activeInHierarchy()) {
            engine::Destroy(go);
            continue;
        }
        kept.push_back(ref);
    }
    _popupList = std::move(kept);
}

void PopupManager::Update() {
    CleanUp();
}
