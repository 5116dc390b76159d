#include "foundation/popups/ok_cancel_ui.h"

#include "foundation/strings/string_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/input.h"

void OkCancelUI::Initialize(int id, const std::string& msg, PopupCallback callback) {
    SetTarget(id, std::move(callback));
    SetMsg(StringManager::GetString(msg));
}

void OkCancelUI::SetMsg(const std::string& text) {
    if (!_msgText) return;
    _msgText->SetFont(StringManager::GetFont());
    _msgText->SetText(text);
}

void OkCancelUI::SetTarget(int id, PopupCallback callback) {
    _id = id;
    _callback = std::move(callback);
}

void OkCancelUI::Answer(const char* button) {
    // Taken before the call: the popup answers once, and the callback may
    // show another popup or even reuse this one.
    PopupCallback callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback(_id, button);
    gameObject()->SetActive(false);
    // The touch that closed the popup must not reach the controls behind it.
    engine::Input::ResetInputAxes();
}
