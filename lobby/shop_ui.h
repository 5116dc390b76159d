#pragma once
// The shop window: five packs of one currency per tab ("human" coins,
// "zombie" coins), one cell each, taken from the cell pools.

#include <string>
#include <vector>

#include "foundation/data/records/shop_data.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class ShopCellUI : public engine::Behaviour {
public:
    // Shows a pack; null shows the pack already held.
    void ResetInfo(const ShopData* data);
    const ShopData* data() const { return _data; }

    engine::GameObject* _skin = nullptr;
    engine::Text* _value = nullptr;
    engine::GameObject* _bonus = nullptr;
    engine::Text* _bonusText = nullptr;
    engine::Image* _icon = nullptr;

private:
    const ShopData* _data = nullptr;
};

class ShopUI : public engine::Behaviour {
public:
    static constexpr const char* kHumanCellPath = "UI/ShopCellUI";
    static constexpr const char* kZombieCellPath = "UI/ShopVirusCellUI";

    void Initialize(const std::string& tab);
    void ChangeTab() { Initialize(_currentTab == "zombie" ? "human" : "zombie"); }
    void Close();

    const std::string& currentTab() const { return _currentTab; }
    const std::vector<ShopCellUI*>& cells() const { return _uiList; }
    // The window made last.
    static ShopUI* instance() { return _instance.value().get(); }

    void Awake() override;

    engine::Transform* _cellRoot = nullptr;
    engine::GameObject* _humanCoin = nullptr;
    engine::GameObject* _zombieFood = nullptr;
    engine::Button* _coin = nullptr;
    engine::Button* _virus = nullptr;

private:
    static inline engine::EngineLocal<engine::Ref<ShopUI>> _instance;
    std::vector<ShopCellUI*> _uiList;
    std::string _currentTab;
};
