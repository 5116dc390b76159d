/*
 * Supplies the builder that lays out a dimmed full-screen canvas with an icon, a message and an OK
 * button, and hands those parts to the OkCancelUI that SkinManager::SkinReward fills in.
 */
#include "profile/profile_templates.h"

#include "foundation/popups/ok_cancel_ui.h"
#include "foundation/ui_kit/ui_kit.h"
#include "platform/core/resources.h"
#include "profile/skin_manager.h"

void RegisterProfileTemplates() {
    engine::Resources::RegisterTemplate(SkinManager::kRewardPopup, [](engine::GameObject& root) {
        uikit::MakeScreenCanvas(root);
        engine::GameObject* dim = uikit::AddPanel(root.transform(), "Dim");
        engine::GameObject* window =
            uikit::AddElement(dim->transform(), "Window", {0, 0}, {640, 420});
        window->AddComponent<engine::Image>();
        // Sits on the root because SkinReward looks for OkCancelUI on the instantiated popup
        // object itself.
        auto* ui = root.AddComponent<OkCancelUI>();
        ui->_icon = uikit::AddImage(window->transform(), "Icon", {0, 90}, {160, 160});
        ui->_msgText = uikit::AddText(window->transform(), "Msg", "", {0, -40}, {580, 90});
        engine::Button* ok =
            uikit::AddButton(window->transform(), "OkButton", "ok", {0, -150}, {220, 80});
        ui->_okText = uikit::LabelOf(ok);
        ok->onClick.AddListener([ui] { ui->OnClickOK(); });
    });
}
