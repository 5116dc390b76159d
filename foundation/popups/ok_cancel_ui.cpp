/*
 * Fills a message popup and passes its button press to the callback through AnswerPopup.
 */
#include "foundation/popups/ok_cancel_ui.h"

#include "foundation/strings/string_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/input.h"

void OkCancelUI::Initialize(int id, const std::string& msg, PopupCallback callback) {
    SetTarget(id, std::move(callback));
    SetMsg(StringManager::GetString(msg));
}

void OkCancelUI::SetMsg(const std::string& text) {
    // The currency offers have no message text, so this does nothing for them.
    if (!_msgText) return;
    _msgText->SetFont(StringManager::GetFont());
    _msgText->SetText(text);
}

void OkCancelUI::SetTarget(int id, PopupCallback callback) {
    _id = id;
    _callback = std::move(callback);
}

void AnswerPopup(PopupCallback& callback, int id, const char* button, engine::GameObject& popup) {
    PopupCallback taken = std::move(callback);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly to stop a
    // second answer.
    callback = nullptr;
    if (taken) taken(id, button);
    popup.SetActive(false);
    engine::Input::ResetInputAxes();
}

void OkCancelUI::Answer(const char* button) {
    AnswerPopup(_callback, _id, button, *gameObject());
}
