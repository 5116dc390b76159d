#pragma once
// Markup inside label texts: <color=red>..</color>, <color=#rrggbb> or
// <color=#rrggbbaa>, <b>, <i> and <size=N>. Colour tags nest. A tag that is
// not one of these, or is malformed, or closes nothing, is ordinary text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct TextRun {
    std::string text;
    glm::vec4 color;
    bool bold = false;
    bool italic = false;
    int size = 0;  // 0: the label's own size
};

// The text cut into runs of equal style; empty runs are left out.
std::vector<TextRun> ParseRichText(std::string_view text, const glm::vec4& baseColor);
// The text as shown, without the markup.
std::string StripRichText(std::string_view text);
// "red", "#ff0000", "#ff000080" ... (names as in the colour tag).
std::optional<glm::vec4> ParseColor(std::string_view value);

}  // namespace engine
