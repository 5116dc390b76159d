#pragma once
// The sale-offer window (layouts "UI/StarterEventUI" and "UI/PurchaseEventUI"):
// the offer's shop pack, the skins and weapons of its bundle not yet owned,
// and the time left of its hour. It closes itself once no offer runs.

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class PurchaseEventUI : public engine::Behaviour {
public:
    static constexpr int kPlaces = 3;

    void Initialize();
    void Buy();
    void Close();
    void Update() override;

    engine::Image* _shopIcon = nullptr;
    engine::Text* _shopValue = nullptr;
    std::vector<engine::Image*> _skinIcon;
    std::vector<engine::Text*> _skinName;
    std::vector<engine::Text*> _skinValue;
    std::vector<engine::Image*> _weaponIcon;
    std::vector<engine::Text*> _weaponName;
    std::vector<engine::Text*> _weaponValue;
    engine::Text* _time = nullptr;

private:
    void ShowTime();
};
