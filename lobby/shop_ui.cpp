/*
 * Builds the shop window's cells for one tab and lets each cell draw its pack. Initialize releases
 * the previous tab's cells, switches the currency objects and tab buttons, then loads a cell for
 * each pack found and keeps it in _uiList; changing tabs runs the same path again.
 */
#include "lobby/shop_ui.h"

#include "foundation/data/data_manager.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/strings/placeholders.h"
#include "foundation/strings/string_manager.h"
#include "foundation/util/util.h"
#include "platform/core/game_object.h"

void ShopCellUI::ResetInfo(const ShopData* data) {
    if (data) _data = data;
    if (!_data) return;
    if (_bonus) {
        if (_data->_bonus > 0) {
            std::string text = StringManager::GetString("shop_bonus");
            ReplacePlaceholder(text, "[a]", std::to_string(_data->_bonus));
            if (_bonusText) {
                _bonusText->SetFont(StringManager::GetFont());
                _bonusText->SetText(text);
            }
            _bonus->SetActive(true);
        } else {
            _bonus->SetActive(false);
        }
    }
    if (_value) _value->SetText(Util::IntToCommaString(_data->_value));
    if (_icon)
        _icon->SetSprite(ResourceManager::LoadSprite("Icon/shop_" + std::to_string(_data->_index)));
    if (_skin) _skin->SetActive(false);
}

void ShopUI::Awake() {
    _instance = this;
}

void ShopUI::Initialize(const std::string& tab) {
    _currentTab = tab;
    // Released before the list is cleared, since the list holds the pointers needed to give the
    // cells back.
    for (ShopCellUI* cell : _uiList) ResourceManager::Release(cell->gameObject());
    _uiList.clear();

    bool zombie = tab == "zombie";
    if (_humanCoin) _humanCoin->SetActive(!zombie);
    if (_zombieFood) _zombieFood->SetActive(zombie);
    if (_coin) _coin->SetInteractable(zombie);
    if (_virus) _virus->SetInteractable(!zombie);
    // Keys 1 to 5 are the human packs and 6 to 10 the zombie packs; a key without data is skipped,
    // so a tab can show fewer than five.
    int first = zombie ? 6 : 1;
    const char* cellPath = zombie ? kZombieCellPath : kHumanCellPath;
    for (int key = first; key < first + 5; ++key) {
        const ShopData* pack = DataManager::GetShopData(key);
        if (!pack) continue;
        engine::GameObject* go = ResourceManager::Load(cellPath, _cellRoot, glm::vec3(0.0f));
        if (!go) continue;
        auto* cell = go->GetComponent<ShopCellUI>();
        if (!cell) continue;
        cell->ResetInfo(pack);
        _uiList.push_back(cell);
    }
}

void ShopUI::Close() {
    gameObject()->SetActive(false);
}
