/*
 * Reads one language column of an XML table into memory and answers lookups from it. Initialize
 * adopts or makes the manager and calls Load, which picks the column by GetLanguage, copies ids
 * and texts into _texts and indexes them in _stringMap. GetString starts this on first use and
 * falls back to the id, so a failed load shows up as ids on screen and does not stop the program.
 * Texts keep the language chosen at load time, as a lookup does not ask for it again.
 */
#include "foundation/strings/string_manager.h"

#include <cstring>

#include <pugixml.hpp>

#include <fmt/format.h>

#include "foundation/util/attribute_cursor.h"
#include "foundation/util/utf8.h"
#include "foundation/util/util.h"
#include "foundation/util/xml_text.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace {

// Why the last load failed, per client.
engine::EngineLocal<std::string> g_loadError;

std::string& LoadError() {
    return g_loadError;
}

// Copies the text to `out` with each backslash followed by the letter n made
// a line break; the length written (at most the text's).
size_t CopyWithLineBreaks(std::string_view text, char* out) {
    char* start = out;
    for (;;) {
        size_t escape = text.find("\\n");
        // For a, b, backslash, n, c this copies a and b, writes a break, skips 2 characters, then
        // copies c and returns 4. No terminator is added.
        size_t plain = escape == std::string_view::npos ? text.size() : escape;
        if (plain) std::memcpy(out, text.data(), plain);
        out += plain;
        if (escape == std::string_view::npos) return static_cast<size_t>(out - start);
        *out++ = '\n';
        text.remove_prefix(escape + 2);
    }
}

}  // namespace

bool StringManager::Initialize() {
    // A later call only reports how the first load went; it does not try again.
    if (_instance) return LoadError().empty();
    StringManager* manager = engine::FindObjectOfType<StringManager>();
    if (!manager) {
        engine::GameObject* holder = engine::GameObject::Create("StringManager");
        engine::DontDestroyOnLoad(holder);
        manager = holder->AddComponent<StringManager>();
    }
    // Set before Load, because GetLanguage reads _defaultLanguage through _instance in the editor.
    // It stays set after a failed load, so GetString does not start the load again for each
    // lookup.
    _instance = manager;
    LoadError().clear();
    return manager->Load(kTablePath);
}

// The failure returns all come before _stringMap is touched. Load writes the error text but does
// not clear it, which is why Initialize clears it first.
bool StringManager::Load(std::string_view path) {
    engine::Asset* asset = engine::Resources::LoadExpectingText(path);
    if (!asset) {
        // The resource store has logged "Error : file not found <path>".
        LoadError() = fmt::format("{}: file not found", path);
        return false;
    }
    auto* text = dynamic_cast<engine::TextAsset*>(asset);
    if (!text) {
        LoadError() = fmt::format("{}: not a text resource", path);
        engine::Log::Error(LoadError());
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text->text().data(), text->text().size());
    if (!parsed) {
        LoadError() = fmt::format("{}.xml line {}: not well-formed XML ({})", path,
                                  xmltext::LineOf(text->text(), static_cast<size_t>(parsed.offset)),
                                  parsed.description());
        engine::Log::Error(LoadError());
        return false;
    }
    const char* column = ColumnFor(GetLanguage());
    pugi::xml_node root = doc.document_element();
    // Counted first so the map can reserve its room in one step; the comparison adds 1 for an
    // element and 0 for a comment or other node.
    size_t rows = 0;
    for (pugi::xml_node row = root.first_child(); row; row = row.next_sibling())
        rows += row.type() == pugi::node_element;
    _stringMap.Reserve(_stringMap.size() + rows);
    int record = 0;
    for (pugi::xml_node row = root.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element) continue;
        // Counts rejected rows too, so the logged number is the row's position among the elements,
        // starting at 1.
        ++record;
        xmltext::AttributeCursor attributes(row);
        pugi::xml_attribute id = attributes.Find("id");
        pugi::xml_attribute value = attributes.Find(column);
        if (!id || !value) {
            // Left out, so the screen shows the id rather than a blank.
            engine::Log::Errorf(
                "{}.xml line {}: record {} has no \"{}\"", path,
                xmltext::LineOf(text->text(), static_cast<size_t>(row.offset_debug())), record,
                id ? column : "id");
            continue;
        }
        // A later row with the same id replaces the earlier text.
        std::string_view key = _texts.Keep(id.value());
        std::string_view given = value.value();
        // The copy can only be as long as the source or shorter, so room for given.size() is
        // enough, and Commit is told the length really written.
        std::string_view kept = _texts.Commit(CopyWithLineBreaks(given, _texts.Room(given.size())));
        _stringMap.InsertOrAssign(key, kept);
    }
    return true;
}

engine::SystemLanguage StringManager::GetLanguage() {
    using engine::SystemLanguage;
    // In the editor the manager's own setting decides, with Korean before a manager exists, and
    // the device is not asked for its language.
    if (engine::Device::isEditor())
        return _instance ? _instance->_defaultLanguage : SystemLanguage::Korean;
    switch (engine::Device::language()) {
        case SystemLanguage::Korean:
        case SystemLanguage::Japanese:
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return engine::Device::language();
        case SystemLanguage::English:
        case SystemLanguage::Other:
            break;
    }
    return SystemLanguage::English;
}

const char* StringManager::ColumnFor(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    // A language newly passed through by GetLanguage needs a case here and in FontPathFor, or it
    // gets the en column and the SDSwagger font.
    switch (language) {
        case SystemLanguage::Korean:
            return "kr";
        case SystemLanguage::Japanese:
            return "jp";
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return "cn";
        case SystemLanguage::ChineseTraditional:
            return "tw";
        case SystemLanguage::English:
        case SystemLanguage::Other:
            break;
    }
    return "en";
}

std::string StringManager::FontPathFor(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    const StringManager* self = _instance.value().get();
    switch (language) {
        case SystemLanguage::Korean:
            return fmt::format("Font/{}", self ? self->_krFontName : kKrFontName);
        case SystemLanguage::Japanese:
            return fmt::format("Font/{}", self ? self->_jpFontName : kJpFontName);
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return fmt::format("Font/{}", self ? self->_cnFontName : kCnFontName);
        case SystemLanguage::ChineseTraditional:
            return fmt::format("Font/{}", self ? self->_twFontName : kTwFontName);
        case SystemLanguage::English:
        case SystemLanguage::Other:
            break;
    }
    return "Font/SDSwagger";
}

std::string StringManager::GetString(std::string_view id) {
    if (!_instance) Initialize();
    if (StringManager* self = _instance.value().get()) {
        if (const std::string_view* text = self->_stringMap.Find(id)) return std::string(*text);
    }
    return std::string(id);
}

const engine::Font* StringManager::GetFont() {
    // Once found, the font is kept without asking for the language again.
    if (_font) return _font;
    _font = engine::Resources::Load<engine::Font>(FontPathFor(GetLanguage()));
    return _font;
}

std::string StringManager::GetShopString(int cost) {
    // Tier 5 gives 5 times 1100, so 5,500원, or USD 4.99 elsewhere. Widening to 64 bits comes
    // before the product, since a cost of 2,000,000 would already pass the limit of a 32-bit int.
    if (GetLanguage() == engine::SystemLanguage::Korean)
        return fmt::format("{}원", Util::IntToCommaString(static_cast<int64_t>(cost) * 1100));
    return fmt::format("USD {}.99", static_cast<int64_t>(cost) - 1);
}

std::string StringManager::GetWeaponTypeString(WEAPON_DETAIL detail) {
    switch (detail) {
        case WEAPON_DETAIL::SMG:
            return GetString("weapon_type_smg");
        case WEAPON_DETAIL::SG:
            return GetString("weapon_type_sg");
        case WEAPON_DETAIL::AR:
            return GetString("weapon_type_ar");
        case WEAPON_DETAIL::SR:
            return GetString("weapon_type_sr");
        case WEAPON_DETAIL::GRENADE:
            return GetString("weapon_type_grenade");
        case WEAPON_DETAIL::RPG:
            return GetString("weapon_type_rpg");
        case WEAPON_DETAIL::MINIGUN:
            return GetString("weapon_type_minigun");
        case WEAPON_DETAIL::HG:
        case WEAPON_DETAIL::NONE:
            break;
    }
    return GetString("weapon_type_hg");
}

std::string StringManager::StrikeThrough(std::string_view text) {
    // The stroke is a combining mark that joins the character before it. AB becomes stroke, A,
    // stroke, B, stroke, and an empty text gives a single stroke.
    static const std::string kStroke = utf8::Encode(0x0336);
    std::string out = kStroke;
    for (const std::string& ch : utf8::SplitCodePoints(text)) {
        out += ch;
        out += kStroke;
    }
    return out;
}

const std::string& StringManager::GetLoadError() {
    return LoadError();
}

size_t StringManager::GetStringCount() {
    // Rows that share an id count once, as the later one replaces the earlier.
    return _instance ? _instance->_stringMap.size() : 0;
}
