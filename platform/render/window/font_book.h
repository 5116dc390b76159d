#pragma once
// Which fonts draw a label. A label's own font comes first (the game sets
// the font of the player's language on its labels), then the default game
// font, then system fonts that cover Latin, Cyrillic, Greek and the CJK
// scripts (the face of the CJK collection follows the device language), so
// a nickname in another script still shows. A file that is not a usable
// font (a placeholder) is skipped and reported once.

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/device.h"

namespace engine::render {

class Device;

struct FontFile {
    std::string path;
    int face = 0;
};

// The system fonts tried after the game's own, in order.
std::vector<FontFile> SystemFallbackFonts(SystemLanguage language);

class FontBook {
public:
    FontBook(Device& device, std::vector<FontFile> fallbacks)
        : device_(device), fallbacks_(std::move(fallbacks)) {}

    // Open font handles, first choice first, at a pixel size.
    std::vector<int> Chain(const std::string& ownFile, const std::string& defaultFile,
                           int pixelSize);
    // The first font of the chain that has the character (the first font
    // when none has it, so it shows its missing-glyph box).
    int FontFor(const std::vector<int>& chain, char32_t codepoint);

private:
    int Open(const FontFile& f, int pixelSize);

    Device& device_;
    std::vector<FontFile> fallbacks_;
    std::map<std::tuple<std::string, int, int>, int> open_;
    std::set<std::string> unusable_;
    std::map<std::pair<int, char32_t>, bool> glyphs_;
};

}  // namespace engine::render
