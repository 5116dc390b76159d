#pragma once
// Answer of a popup: invoked at most once per popup, with the id it was
// shown with and the button, "ok" or "cancel".

#include <functional>
#include <string>

using PopupCallback = std::function<void(int id, const std::string& button)>;

namespace engine {
class GameObject;
}

// What every popup button does: answers once (the callback is taken first,
// so it may show another popup or reuse this one), switches the popup off and
// clears the input axes, so the touch that closed it does not reach the
// controls behind it.
void AnswerPopup(PopupCallback& callback, int id, const char* button, engine::GameObject& popup);
