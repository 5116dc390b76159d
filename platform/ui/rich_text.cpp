/*
 * Scans a label's text once, left to right, and cuts it into styled runs. ReadTag decides whether
 * a '<' begins a valid tag; ParseRichText then closes the current run and updates its style state,
 * or copies the character as text. Colours and sizes are kept on stacks, bold and italic as
 * counters, so each kind nests independently of the others. ParseColor serves the colour tag and
 * outside callers alike, and StripRichText reuses the parser so that both agree on what counts as
 * markup.
 */
#include "platform/ui/rich_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

// Names are compared exactly, so "Red" with a capital is not found.
constexpr std::array<NamedColor, 22> kNamed = {{
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"white", 0xffffff},   {"yellow", 0xffff00},
}};

glm::vec4 FromHex(unsigned v, unsigned alpha) {
    // The masks drop anything above the low 24 bits. 0xffa500 becomes red 1, green 165/255 (about
    // 0.65) and blue 0.
    return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f,
            alpha / 255.0f};
}

bool ParseHex(std::string_view s, unsigned& out) {
    if (s.empty()) return false;
    // The cast is needed because isxdigit is undefined for negative char values, which bytes
    // outside ASCII can be.
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // A value too large for unsigned is reported as an error here, so overlong digit strings fail
    // instead of wrapping.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

enum class TagKind { Color, Bold, Italic, Size };

struct Tag {
    TagKind kind;
    bool closing = false;
    glm::vec4 color{};
    int size = 0;
};

// A recognised tag at the start of s ('<' included), and its length.
std::optional<std::pair<Tag, size_t>> ReadTag(std::string_view s) {
    // Takes the first '>' whatever lies between. In "<a <b>" the body is "a <b", which is no tag;
    // the caller then moves on by one character and later finds "<b>" by itself.
    size_t end = s.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view body = s.substr(1, end - 1);
    Tag tag{};
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (body == "color")
            tag.kind = TagKind::Color;
        else if (body == "b")
            tag.kind = TagKind::Bold;
        else if (body == "i")
            tag.kind = TagKind::Italic;
        else if (body == "size")
            tag.kind = TagKind::Size;
        else
            return std::nullopt;
        // The length covers both brackets: in "</b>" the '>' is at index 3, so 4 characters are
        // skipped.
        return std::pair{tag, end + 1};
    }
    if (body == "b") {
        tag.kind = TagKind::Bold;
    } else if (body == "i") {
        tag.kind = TagKind::Italic;
    } else if (body.starts_with("color=")) {
        auto c = ParseColor(body.substr(6));
        if (!c) return std::nullopt;
        tag.kind = TagKind::Color;
        tag.color = *c;
    } else if (body.starts_with("size=")) {
        std::string_view v = body.substr(5);
        int n = 0;
        auto r = std::from_chars(v.data(), v.data() + v.size(), n);
        // The number must fill the whole value and be positive, so "12px", "+12", "0" and
        // out-of-range numbers leave the tag as plain text.
        if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n <= 0) return std::nullopt;
        tag.kind = TagKind::Size;
        tag.size = n;
    } else {
        return std::nullopt;
    }
    return std::pair{tag, end + 1};
}

}  // namespace

std::optional<glm::vec4> ParseColor(std::string_view v) {
    // The length check keeps a lone quote from matching itself as both the opening and the closing
    // one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        std::string_view hex = v.substr(1);
        unsigned n = 0;
        if (!ParseHex(hex, n)) return std::nullopt;
        if (hex.size() == 6) return FromHex(n, 255);
        // The last two digits are alpha: ff000080 splits into the colour ff0000 and alpha 128/255,
        // about 0.5. Other lengths, such as "#fff", are rejected.
        if (hex.size() == 8) return FromHex(n >> 8, n & 0xff);
        return std::nullopt;
    }
    for (auto& c : kNamed)
        if (c.name == v) return FromHex(c.rgb, 255);
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, const glm::vec4& baseColor) {
    std::vector<TextRun> runs;
    // The bottom entries are the label's own style and are never popped, so back() is valid
    // throughout.
    std::vector<glm::vec4> colors{baseColor};
    std::vector<int> sizes{0};
    // Counters rather than flags: after "<b><b>x</b>" the text is still bold until the second
    // closing tag.
    int bold = 0, italic = 0;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({std::move(current), colors.back(), bold > 0, italic > 0, sizes.back()});
        // A moved-from string has unspecified content, so it must be cleared before the next run
        // is collected.
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            if (auto tag = ReadTag(text.substr(i))) {
                auto [t, len] = *tag;
                // A closing tag with nothing open is plain text.
                bool applies = true;
                if (t.closing) {
                    switch (t.kind) {
                        case TagKind::Color:
                            applies = colors.size() > 1;
                            break;
                        case TagKind::Size:
                            applies = sizes.size() > 1;
                            break;
                        case TagKind::Bold:
                            applies = bold > 0;
                            break;
                        case TagKind::Italic:
                            applies = italic > 0;
                            break;
                    }
                }
                if (applies) {
                    // The text gathered so far belongs to the old style, so it has to be emitted
                    // before the style changes. "a<b>c</b>" gives a plain "a" and a bold "c".
                    // Neighbouring runs may still share a style, as in "a<b></b>c".
                    flush();
                    switch (t.kind) {
                        case TagKind::Color:
                            if (t.closing)
                                colors.pop_back();
                            else
                                colors.push_back(t.color);
                            break;
                        case TagKind::Size:
                            if (t.closing)
                                sizes.pop_back();
                            else
                                sizes.push_back(t.size);
                            break;
                        case TagKind::Bold:
                            bold += t.closing ? -1 : 1;
                            break;
                        case TagKind::Italic:
                            italic += t.closing ? -1 : 1;
                            break;
                    }
                    i += len;
                    continue;
                }
            }
        }
        // Also reached for a '<' that starts no applicable tag; only that one character is
        // consumed, and the rest is scanned again.
        current += text[i++];
    }
    // Emits the text after the last tag; tags left open simply last to the end.
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // The base colour is arbitrary here, as only the run texts are used.
    for (auto& r : ParseRichText(text, glm::vec4(1.0f))) out += r.text;
    return out;
}

}  // namespace engine
