/*
 * Turns rich-text runs into placed pieces, and converts between UTF-8 and code points. LayoutText
 * decodes each run, picks a font for every printable code point, cuts atoms where a line may
 * break, measures them through the device, fills lines greedily and then places those lines by the
 * anchor. Measuring and wrapping work in pixels; division by pixels per unit brings results back
 * to the label's local units, where y grows upwards.
 */
#include "platform/render/window/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/window/font_book.h"

namespace engine::render {
namespace {

constexpr int kMaxPixelSize = 256;

// Everything from 0x2E80 up counts, not just ideographs, so all such characters may be split from
// their neighbours without a space.
bool IsCjk(char32_t cp) {
    return cp >= 0x2E80;
}

// One unbreakable stretch of one font and style.
struct Atom {
    int font;
    FontStyle style;
    glm::vec4 color;
    std::string text;
    bool breakAfter;  // a newline follows
    // In pixels, filled in only after all runs have been cut.
    int width = 0, height = 0, ascent = 0;
};

bool SameLook(const Atom& a, const Atom& b) {
    return a.font == b.font && a.style == b.style && a.color == b.color;
}

}  // namespace

// The lead byte gives the length and each following byte adds six bits: E4 B8 AD starts as 4 and
// ends as 0x4E2D. A bad sequence costs one byte, not its whole claimed length, so in E4 41 42 the
// letters A and B survive.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xe  ? 3
                  : (c >> 3) == 0x1e ? 4
                                     : 0;
        // A stray continuation byte, or a sequence running past the end, is stepped over before
        // any byte beyond the string is read.
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((b >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (b & 0x3f);
        }
        i += ok ? static_cast<size_t>(len) : 1;
        if (ok) out.push_back(cp);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

std::vector<TextPiece> LayoutText(FontBook& fonts, Device& device, const TextLayoutRequest& req) {
    float ppu = req.pixelsPerUnit > 0.0f ? req.pixelsPerUnit : 1.0f;
    // Cut the runs into atoms at every break chance.
    std::vector<Atom> atoms;
    int emptyLineHeight = 0;
    for (const TextRun& run : req.runs) {
        int size = run.size > 0 ? run.size : req.fontSize;
        // Rasterise at screen size: font size 14 at 1.5 pixels per unit asks for 21 pixels.
        int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * ppu)), 1,
                            kMaxPixelSize);
        std::vector<int> chain = fonts.Chain(req.ownFont, req.defaultFont, px);
        if (chain.empty()) continue;
        // The first run that has a font sets the height of blank lines for the whole label.
        if (!emptyLineHeight) emptyLineHeight = device.LineHeight(chain.front());
        auto style = static_cast<FontStyle>((run.bold ? 1u : 0u) | (run.italic ? 2u : 0u));
        std::u32string cps = DecodeUtf8(run.text);
        Atom cur{0, style, run.color, {}, false};
        // Text is pushed only if there is some, but a newline is pushed even when empty; otherwise
        // blank lines would vanish.
        auto flush = [&](bool newline) {
            if (!cur.text.empty() || newline) {
                cur.breakAfter = newline;
                atoms.push_back(cur);
            }
            cur.text.clear();
        };
        for (size_t i = 0; i < cps.size(); ++i) {
            char32_t cp = cps[i];
            if (cp == U'\n') {
                flush(true);
                continue;
            }
            if (cp < 0x20) continue;
            int f = fonts.FontFor(chain, cp);
            // An atom is measured and drawn with one font, so a fallback to another font has to
            // start a new one.
            if (!cur.text.empty() && f != cur.font) flush(false);
            cur.font = f;
            AppendUtf8(cur.text, cp);
            bool next = i + 1 < cps.size();
            // The space stays at the end of its word, so it counts towards that line's width.
            if (cp == U' ' || IsCjk(cp) || (next && IsCjk(cps[i + 1]))) flush(false);
        }
        flush(false);
    }
    for (Atom& a : atoms) {
        if (a.text.empty()) {
            // Only newline atoms are empty here. Font 0 means no printable character came before
            // it in its run.
            a.height = a.font ? device.LineHeight(a.font) : emptyLineHeight;
            continue;
        }
        device.MeasureText(a.font, a.text, a.style, &a.width, &a.height);
        a.height = std::max(a.height, device.LineHeight(a.font));
        a.ascent = device.Ascent(a.font);
    }

    // Greedy lines in pixels.
    struct Line {
        std::vector<Atom> atoms;
        int width = 0, height = 0, ascent = 0;
    };
    std::vector<Line> lines(1);
    float maxWidth = req.rect.width * ppu;
    for (const Atom& a : atoms) {
        Line* line = &lines.back();
        // An atom wider than the rectangle still goes on an empty line, so each atom is placed. A
        // width of zero or less turns wrapping off, and half a pixel of excess is tolerated.
        if (!line->atoms.empty() && maxWidth > 0.0f &&
            static_cast<float>(line->width + a.width) > maxWidth + 0.5f) {
            lines.emplace_back();
            line = &lines.back();
        }
        if (!a.text.empty()) {
            if (!line->atoms.empty() && SameLook(line->atoms.back(), a))
                line->atoms.back().text += a.text, line->atoms.back().width += a.width;
            else
                line->atoms.push_back(a);
            line->width += a.width;
            line->ascent = std::max(line->ascent, a.ascent);
        }
        line->height = std::max(line->height, a.height);
        // A newline at the very end leaves one more empty line, which counts in the total height.
        if (a.breakAfter) lines.emplace_back();
    }
    int total = 0;
    for (Line& l : lines) {
        if (!l.height) l.height = emptyLineHeight;
        total += l.height;
    }

    // The anchor is read as row times three plus column: 5 gives column 2 and row 1, right and
    // middle.
    int col = static_cast<int>(req.alignment) % 3;  // left, centre, right
    int row = static_cast<int>(req.alignment) / 3;  // upper, middle, lower
    float top = req.rect.y + req.rect.height;
    // Negative when the text is too tall: 30 units of text in a height of 20 give -10, and the
    // middle row starts 5 above the rectangle.
    float slack = req.rect.height - static_cast<float>(total) / ppu;
    if (row == 1) top -= slack * 0.5f;
    if (row == 2) top -= slack;

    std::vector<TextPiece> pieces;
    float y = top;
    for (const Line& l : lines) {
        float x = req.rect.x;
        float free = req.rect.width - static_cast<float>(l.width) / ppu;
        if (col == 1) x += free * 0.5f;
        if (col == 2) x += free;
        for (const Atom& a : l.atoms) {
            // Measured widths of pieces joined on a line may differ from the
            // sum by kerning; the pieces are measured again when drawn.
            float dy = static_cast<float>(l.ascent - a.ascent) / ppu;
            pieces.push_back(
                {a.font,
                 a.style,
                 a.text,
                 a.color,
                 {x, y - dy},
                 {static_cast<float>(a.width) / ppu, static_cast<float>(a.height) / ppu}});
            x += static_cast<float>(a.width) / ppu;
        }
        y -= static_cast<float>(l.height) / ppu;
    }
    return pieces;
}

}  // namespace engine::render
