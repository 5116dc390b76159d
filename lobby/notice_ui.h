#pragma once
// The news popup "UI/NoticeUI": the title and the body of one news item,
// closed by its button.

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/ui/text.h"

class NoticeUI : public engine::Behaviour {
public:
    // Shows both texts in the current language's font; none shows nothing.
    void Initialize(const std::optional<std::string>& title,
                    const std::optional<std::string>& detail);
    void Close();

    // Set by the template builder.
    engine::Text* _title = nullptr;
    engine::Text* _detail = nullptr;
};
