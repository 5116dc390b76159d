#pragma once
// Lays a label out in its rectangle: rich-text runs cut into pieces of one
// font and style, wrapped at spaces (and between CJK characters) to the
// rectangle's width, broken at newlines, and aligned by the label's anchor.
// Text overflows the rectangle's height rather than being cut.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/window/device.h"
#include "platform/ui/rect.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"

namespace engine::render {

class FontBook;

struct TextPiece {
    int font = 0;
    FontStyle style = FontStyle::Normal;
    std::string text;
    glm::vec4 color{1.0f};
    // In the label's local units: the top-left corner and the size.
    glm::vec2 topLeft{0.0f};
    glm::vec2 size{0.0f};
};

struct TextLayoutRequest {
    std::vector<TextRun> runs;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Rect rect;
    // Screen pixels per local unit, so glyphs are drawn at the size they show.
    float pixelsPerUnit = 1.0f;
    std::string ownFont;      // file of the label's font, or empty
    std::string defaultFont;  // file of the game's default font
};

std::vector<TextPiece> LayoutText(FontBook& fonts, Device& device, const TextLayoutRequest& req);

// The code points of UTF-8 text (malformed bytes are skipped).
std::u32string DecodeUtf8(const std::string& s);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine::render
