/*
 * Fills a notice's title and body in the current font, skipping a text that is not wired, and
 * hides the window on close.
 */
#include "lobby/notice_ui.h"

#include "foundation/strings/string_manager.h"
#include "platform/core/game_object.h"

void NoticeUI::Initialize(const std::optional<std::string>& title,
                          const std::optional<std::string>& detail) {
    for (auto [text, value] : {std::pair{_title, &title}, std::pair{_detail, &detail}}) {
        if (!text) continue;
        text->SetFont(StringManager::GetFont());
        text->SetText(value->value_or(""));
    }
}

void NoticeUI::Close() {
    gameObject()->SetActive(false);
}
