#pragma once
// The message popups' component: shows a message (a string id or ready
// text) and reports the pressed button to its callback, once.

#include <string>

#include "foundation/popups/popup_callback.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class OkCancelUI : public engine::Behaviour {
public:
    void Initialize(int id, const std::string& msg, PopupCallback callback);
    void SetMsg(const std::string& text);
    void SetTarget(int id, PopupCallback callback);
    void OnClickOK() { Answer("ok"); }
    void OnClickCancel() { Answer("cancel"); }

    int id() const { return _id; }

    // Set by the template builder; any may be absent.
    engine::Text* _okText = nullptr;
    engine::Text* _cancelText = nullptr;
    engine::Text* _msgText = nullptr;
    engine::Image* _icon = nullptr;

private:
    void Answer(const char* button);

    int _id = 0;
    PopupCallback _callback;
};
