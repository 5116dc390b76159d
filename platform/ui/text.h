#pragma once
// A label: UTF-8 text in a font, size, colour and alignment inside its
// rectangle. With rich text on (the default), colour, bold, italic and size
// tags in the text style parts of it (see rich_text.h). Outline and drop
// shadow are separate components on the same object (text_effects.h).

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text final : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    // May be null: the default font.
    const Font* font() const { return font_; }
    void SetFont(const Font* f) { font_ = f; }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on) { richText_ = on; }

    // The text as shown, markup removed when rich text is on.
    std::string shownText() const;
    // The shown text in runs of one style (one run when rich text is off).
    std::vector<TextRun> runs() const;

private:
    std::string text_;
    const Font* font_ = nullptr;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
};

}  // namespace engine
