#pragma once
// The modal popups: messages with OK or OK/cancel, the two offers shown when
// a currency runs short, the shop, the registration form, the achievement
// reward, and a loading overlay. Each shown popup gets a drawing order one
// above the last (from 10000, never lowered); a popup is closed by switching
// it off and destroyed by the manager's next pass. Back() answers the
// device's back key.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/popups/popup_callback.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"

class PopupManager : public engine::Behaviour {
public:
    static constexpr int kFirstSortIndex = 10000;

    static void Initialize();
    static PopupManager* instance() { return _instance.value().get(); }

    static void OKPopup(int id, const std::string& msg, PopupCallback callback);
    static void OKCancelPopup(int id, const std::string& msg, PopupCallback callback);
    static void NoCoinPopup();
    static void NoZombieCoinPopup();
    static void ShopOpen(const std::string& tab);
    static void RegisterPopup();
    static void AchievementRewardPopup(int id, const std::string& name, int64_t reward,
                                       PopupCallback callback);

    // Registers a shown popup (also the screens' own) for stacking and clean-up.
    static void Popup(engine::GameObject* ui);
    static void EnableLoadingUI(const std::string& text = "");
    static void DisableLoadingUI();
    static engine::GameObject* loadingUI() { return _loadingUI.value().get(); }
    // The back key; true when it was used up here.
    static bool Back();
    static void ResetAll();
    int GetCount() const { return static_cast<int>(_popupList.size()); }
    int lastSortIndex() const { return _lastSortIndex; }

    void Update() override;

private:
    static PopupManager& Self();
    engine::GameObject* Show(const engine::Template*& slot, const char* path);
    void CleanUp();
    static int SortOrderOf(engine::GameObject* go);
    static void SetSortOrder(engine::GameObject* go, int order);

    static inline engine::EngineLocal<engine::Ref<PopupManager>> _instance;
    const engine::Template* _okUI = nullptr;
    const engine::Template* _okcancelUI = nullptr;
    const engine::Template* _noCoinUI = nullptr;
    const engine::Template* _shopUI = nullptr;
    const engine::Template* _registerUI = nullptr;
    const engine::Template* _achievementRewardUI = nullptr;
    const engine::Template* _noZombieCoinUI = nullptr;
    static inline engine::EngineLocal<engine::Ref<engine::GameObject>> _loadingUI;
    std::vector<engine::Ref<engine::GameObject>> _popupList;
    int _lastSortIndex = kFirstSortIndex;
};
