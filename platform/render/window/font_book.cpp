/*
 * Builds the ordered list of font handles that a label's text is drawn with, and picks from it the
 * font for each character. Chain opens files through Open, which keeps one handle per path, face
 * and size, and FontFor walks the finished chain, asking the device about a glyph once and
 * remembering the answer. The handles and answers are kept as long as the book itself.
 */
#include "platform/render/window/font_book.h"

#include <filesystem>

#include "platform/core/log.h"
#include "platform/render/window/device.h"

namespace engine::render {

std::vector<FontFile> SystemFallbackFonts(SystemLanguage language) {
    // Faces of the CJK collection: Japanese, Korean, Simplified, Traditional.
    int cjk = 0;
    // Other languages keep face 0, so shared Han characters take their Japanese shapes there.
    switch (language) {
        case SystemLanguage::Korean:
            cjk = 1;
            break;
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            cjk = 2;
            break;
        case SystemLanguage::ChineseTraditional:
            cjk = 3;
            break;
        default:
            break;
    }
    return {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", cjk},
    };
}

// Returns 0 when the font cannot be used, a value callers must treat as no font.
int FontBook::Open(const FontFile& f, int px) {
    if (f.path.empty() || unusable_.count(f.path)) return 0;
    auto key = std::make_tuple(f.path, f.face, px);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    int handle = device_.OpenFont(f.path, f.face, px);
    if (!handle) {
        // Marked by path alone, so one failure rules out the file at every size and face and it is
        // not tried again.
        unusable_.insert(f.path);
        std::error_code ec;
        if (std::filesystem::exists(f.path, ec))
            Log::Debugf("font {} is not a usable font; the next font draws its text", f.path);
        return 0;
    }
    open_.emplace(key, handle);
    return handle;
}

// Files that fail to open are left out, so the chain can be empty. A label whose own font is also
// the default gets the same cached handle twice, and the second is dropped.
std::vector<int> FontBook::Chain(const std::string& own, const std::string& fallback, int px) {
    std::vector<int> chain;
    auto add = [&](const FontFile& f) {
        int h = Open(f, px);
        if (h && std::find(chain.begin(), chain.end(), h) == chain.end()) chain.push_back(h);
    };
    add({own, 0});
    add({fallback, 0});
    for (const auto& f : fallbacks_) add(f);
    return chain;
}

int FontBook::FontFor(const std::vector<int>& chain, char32_t cp) {
    if (chain.empty()) return 0;
    for (int f : chain) {
        auto key = std::make_pair(f, cp);
        auto it = glyphs_.find(key);
        // A negative answer is stored too, so a character that a font lacks costs one device
        // query.
        if (it == glyphs_.end()) it = glyphs_.emplace(key, device_.HasGlyph(f, cp)).first;
        if (it->second) return f;
    }
    return chain.front();
}

}  // namespace engine::render
