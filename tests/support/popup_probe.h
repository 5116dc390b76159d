#pragma once
// Finds the message popups a test expects: the shown ones whose text is the
// string-table text of an id (or the id itself when the table lacks it).
// Header-only; for tests that link the game.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/popups/ok_cancel_ui.h"
#include "foundation/strings/string_manager.h"
#include "platform/core/game_object.h"

namespace testsupport {

// The shown message popups, oldest first.
inline std::vector<OkCancelUI*> ShownMessages() {
    std::vector<OkCancelUI*> out;
    for (OkCancelUI* ui : engine::FindObjectsOfType<OkCancelUI>())
        if (ui->gameObject()->activeInHierarchy()) out.push_back(ui);
    return out;
}

// The newest shown popup with the id's text, or null.
inline OkCancelUI* FindMessage(std::string_view textId) {
    const std::string text = StringManager::GetString(textId);
    std::vector<OkCancelUI*> shown = ShownMessages();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if ((*it)->_msgText && (*it)->_msgText->text() == text) return *it;
    return nullptr;
}

}  // namespace testsupport
