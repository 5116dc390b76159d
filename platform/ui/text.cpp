/*
 * Plain text bypasses the markup functions, so tags stay literal; when empty it yields no runs.
 */
#include "platform/ui/text.h"

namespace engine {

std::string Text::shownText() const {
    return richText_ ? StripRichText(text_) : text_;
}

std::vector<TextRun> Text::runs() const {
    if (richText_) return ParseRichText(text_, color());
    if (text_.empty()) return {};
    return {TextRun{text_, color()}};
}

}  // namespace engine
