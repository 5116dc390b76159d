/*
 * Registers the builders for the popup templates that PopupManager loads by path, so the paths
 * here must match the ones it uses. The four message popups share BuildMessage, which puts an
 * OkCancelUI on the root and connects the buttons to it; the registration form and the loading
 * overlay are built in place.
 */
#include "foundation/popups/popup_templates.h"

#include "foundation/popups/ok_cancel_ui.h"
#include "foundation/ui_kit/ui_kit.h"
#include "platform/core/resources.h"

namespace {

// A dimmed screen with a window holding the message and one or two buttons.
void BuildMessage(engine::GameObject& root, bool withCancel, const std::string& fixedText) {
    // The canvas has to be on the root, where PopupManager::SetSortOrder looks for it.
    uikit::MakeScreenCanvas(root);
    engine::GameObject* dim = uikit::AddPanel(root.transform(), "Dim");
    engine::GameObject* window = uikit::AddElement(dim->transform(), "Window", {0, 0}, {640, 360});
    window->AddComponent<engine::Image>();
    // On the root too, so that the manager finds it on the copy and an answer switches off the
    // entire popup, not just the window.
    auto* ui = root.AddComponent<OkCancelUI>();
    if (fixedText.empty()) {
        ui->_msgText = uikit::AddText(window->transform(), "Msg", "", {0, 50}, {580, 200});
    } else {
        // The currency offers carry their own text and no message.
        uikit::AddText(window->transform(), "Info", fixedText, {0, 50}, {580, 200});
        ui->_icon = uikit::AddImage(window->transform(), "Icon", {0, 120}, {96, 96});
    }
    // A single OK sits in the middle. With two buttons the centres are 260 apart and each is 220
    // wide, which leaves a gap of 40.
    glm::vec2 okAt = withCancel ? glm::vec2(130, -120) : glm::vec2(0, -120);
    engine::Button* ok = uikit::AddButton(window->transform(), "OkButton", "ok", okAt, {220, 80});
    ui->_okText = uikit::LabelOf(ok);
    ok->onClick.AddListener([ui] { ui->OnClickOK(); });
    if (withCancel) {
        engine::Button* cancel = uikit::AddButton(window->transform(), "CancelButton", "cancel",
                                                  {-130, -120}, {220, 80});
        ui->_cancelText = uikit::LabelOf(cancel);
        cancel->onClick.AddListener([ui] { ui->OnClickCancel(); });
    }
}

}  // namespace

void RegisterPopupTemplates() {
    using engine::Resources;
    // An empty fixed text selects the variant with a message field, which OkCancelUI::Initialize
    // fills.
    Resources::RegisterTemplate("UI/OkUI",
                                [](engine::GameObject& r) { BuildMessage(r, false, ""); });
    Resources::RegisterTemplate("UI/OkCancelUI",
                                [](engine::GameObject& r) { BuildMessage(r, true, ""); });
    Resources::RegisterTemplate(
        "UI/NoCoinUI", [](engine::GameObject& r) { BuildMessage(r, true, "no_coin_msg"); });
    Resources::RegisterTemplate("UI/ZombieNoCoinUI", [](engine::GameObject& r) {
        BuildMessage(r, true, "no_zombie_coin_msg");
    });
    // The registration form's fields and behaviour belong to the login window.
    Resources::RegisterTemplate("UI/RegisterUI", [](engine::GameObject& r) {
        uikit::MakeScreenCanvas(r);
        engine::GameObject* dim = uikit::AddPanel(r.transform(), "Dim");
        engine::GameObject* window =
            uikit::AddElement(dim->transform(), "Window", {0, 0}, {800, 520});
        window->AddComponent<engine::Image>();
        engine::Button* close =
            uikit::AddButton(window->transform(), "CloseButton", "close", {340, 220}, {80, 80});
        engine::GameObject* root = &r;
        // There is no callback to answer, so switching the root off is enough; the manager's next
        // pass destroys the form.
        close->onClick.AddListener([root] { root->SetActive(false); });
    });
    Resources::RegisterTemplate("UI/LoadingUI", [](engine::GameObject& r) {
        uikit::MakeScreenCanvas(r);
        uikit::AddPanel(r.transform(), "Block");  // takes every touch while shown
        // Starts blank; EnableLoadingUI looks for a text among the children and puts its caption
        // there.
        uikit::AddText(r.transform(), "Text", "", {0, -80}, {600, 60});
        uikit::AddImage(r.transform(), "Spinner", {0, 20}, {96, 96});
    });
}
