/*
 * Fills the sale window from the offer EventManager holds and counts its remaining time down.
 * Initialize needs both a running offer and its shop pack, and hides the window when either is
 * missing; otherwise it writes the pack, the skins and the weapons, then the clock. Update repeats
 * only the clock step and closes the window once no current offer is reported.
 */
#include "lobby/purchase_event_ui.h"

#include <algorithm>

#include "foundation/data/records/shop_data.h"
#include "foundation/data/records/skin_data.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/strings/placeholders.h"
#include "foundation/strings/string_manager.h"
#include "foundation/util/util.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "profile/event_manager.h"

namespace {

std::string CostText(int64_t amount) {
    std::string text = StringManager::GetString("time_event_skin_cost");
    ReplacePlaceholder(text, "[a]", Util::IntToCommaString(amount));
    return text;
}

void SetText(engine::Text* t, const std::string& s) {
    if (!t) return;
    t->SetFont(StringManager::GetFont());
    t->SetText(s);
}

// Gives null past the end, so a bundle with more entries than the layout has places drops the
// surplus instead of reading out of bounds.
template <typename T>
T* At(const std::vector<T*>& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

}  // namespace

void PurchaseEventUI::Initialize() {
    if (!EventManager::GetCurrentData()) {
        engine::Log::Error("Error : purchase event data 1");
        gameObject()->SetActive(false);
        return;
    }
    const ShopData* pack = EventManager::_shopData;
    if (!pack) {
        engine::Log::Error("Error : purchase event data 2");
        gameObject()->SetActive(false);
        return;
    }
    SetText(_shopValue, Util::IntToCommaString(pack->_value));
    if (_shopIcon)
        _shopIcon->SetSprite(
            ResourceManager::LoadSprite("Icon/shop_" + std::to_string(pack->_index)));
    // Only as many places as there are skins get written; the remaining ones keep their previous
    // content.
    for (size_t i = 0; i < EventManager::_skinData->size(); ++i) {
        const SkinData* skin = EventManager::_skinData[i];
        SetText(At(_skinName, i), StringManager::GetString("skin_" + std::to_string(skin->_id)));
        if (auto* icon = At(_skinIcon, i))
            icon->SetSprite(ResourceManager::LoadSprite(skin->_icon));
        SetText(At(_skinValue, i), CostText(skin->_cost));
    }
    for (size_t i = 0; i < EventManager::_weaponData->size(); ++i) {
        const WeaponData* weapon = EventManager::_weaponData[i];
        SetText(At(_weaponName, i), StringManager::GetString(weapon->_name));
        if (auto* icon = At(_weaponIcon, i))
            icon->SetSprite(ResourceManager::LoadSprite(weapon->_icon));
        SetText(At(_weaponValue, i), CostText(weapon->_value));
    }
    ShowTime();
}

void PurchaseEventUI::ShowTime() {
    // The clamp keeps the shown time between zero and the full offer: a negative gap shows all of
    // kOfferSeconds, a gap past the end shows 0.
    int64_t elapsed =
        std::clamp<int64_t>(EventManager::GetGapTime(), 0, EventManager::kOfferSeconds);
    SetText(_time, Util::TimeToStringMS(EventManager::kOfferSeconds - elapsed));
}

void PurchaseEventUI::Update() {
    if (!EventManager::GetCurrentData()) {
        Close();
        return;
    }
    ShowTime();
}

// Granting the offer's pack belongs to the shop's pack grant, which is not
// built yet; until then the button does nothing.
void PurchaseEventUI::Buy() {}

void PurchaseEventUI::Close() {
    gameObject()->SetActive(false);
}
