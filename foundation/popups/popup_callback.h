#pragma once
// Answer of a popup: invoked at most once per popup, with the id it was
// shown with and the button, "ok" or "cancel".

#include <functional>
#include <string>

using PopupCallback = std::function<void(int id, const std::string& button)>;
