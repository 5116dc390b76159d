#pragma once
// Every user-visible text by its string id, in the device language, read once
// from the string table "Data/string"; the font that can draw that language;
// shop price texts, weapon class names and struck-through text.
//
// One holder object "StringManager" kept across scenes. GetString starts the
// manager on first use; a missing id gives the id itself.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/data/ordered_map.h"
#include "foundation/strings/text_store.h"
#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/device.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"

namespace engine {
class Font;
}

class StringManager : public engine::Behaviour {
public:
    static constexpr const char* kTablePath = "Data/string";

    // Finds or creates the manager and loads the string table, once per
    // process. True when the table is loaded; a table that is missing or not
    // well-formed leaves every text showing its id and is reported by
    // GetLoadError.
    static bool Initialize();
    // Reads a string table into this instance. On failure nothing already
    // stored changes.
    bool Load(std::string_view path);

    // The device language the texts are chosen for: Korean, Japanese,
    // Chinese, Chinese Simplified and Chinese Traditional as they are, any
    // other language English; Korean in the editor on Windows.
    static engine::SystemLanguage GetLanguage();
    // The text of the id in the loaded language, or the id itself.
    static std::string GetString(std::string_view id);
    // The font of the current language, loaded on first use; null (and tried
    // again next time) when the font resource is missing.
    static const engine::Font* GetFont();
    // Price text of a shop price tier: "1,100원" for tier 1 in Korean,
    // "USD 0.99" in every other language.
    static std::string GetShopString(int cost);
    // Localised weapon class name; NONE and unknown values give the pistol's.
    static std::string GetWeaponTypeString(WEAPON_DETAIL detail);
    // The text with the combining long stroke overlay (U+0336) first and
    // after every character (per code point).
    static std::string StrikeThrough(std::string_view text);

    // The language table.
    static const char* ColumnFor(engine::SystemLanguage language);
    static std::string FontPathFor(engine::SystemLanguage language);

    // Why the string table did not load; empty when it did.
    static const std::string& GetLoadError();
    // Texts held for the loaded language.
    static size_t GetStringCount();

private:
    static inline engine::EngineLocal<engine::Ref<StringManager>> _instance;
    static inline engine::EngineLocal<const engine::Font*> _font{nullptr};

    engine::SystemLanguage _defaultLanguage = engine::SystemLanguage::Korean;
    static constexpr const char* kKrFontName = "SDSwagger";
    static constexpr const char* kJpFontName = "NotoSansJP-Regular";
    static constexpr const char* kCnFontName = "NotoSansSC-Regular";
    static constexpr const char* kTwFontName = "NotoSansTC-Regular";
    std::string _krFontName = kKrFontName;
    std::string _jpFontName = kJpFontName;
    std::string _cnFontName = kCnFontName;
    std::string _twFontName = kTwFontName;
    // Ids and texts live in _texts; the map holds views of them.
    TextStore _texts;
    OrderedMap<std::string_view, std::string_view> _stringMap;
};
