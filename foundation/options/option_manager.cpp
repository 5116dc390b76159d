/*
 * Reads and writes the option file as XML and keeps the current options in static state. Loading
 * runs in two stages: Parse turns the text into a ParsedOptions, and Load copies that into the
 * static fields only once the entire text has been accepted. In the other direction ToText builds
 * the XML from those fields and Save writes it. The switch setters save at once, while the layout
 * setters change memory only, so a caller must follow them with Save to keep a layout.
 */
#include "foundation/options/option_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <string_view>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "foundation/sound/sound_manager.h"
#include "foundation/util/util.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {

// Seven significant digits, without trailing zeros: 0.5 gives "0.5" and a third gives "0.3333333".
// The decimal sign does not depend on the locale, which ParseFloat relies on.
std::string FloatText(float v) {
    return fmt::format("{:.7g}", v);
}

// Accepts the text only if the number uses all of it, so "0.5x" and " 0.5" fail. A missing
// attribute reads as "" in pugixml and fails here too.
std::optional<float> ParseFloat(const char* text) {
    std::string_view s(text);
    if (s.empty()) return std::nullopt;
    double d = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    // from_chars accepts "inf" and "nan", so they need the isfinite test; a NaN would pass through
    // std::clamp unchanged.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
    return static_cast<float>(d);
}

// As strict as ParseFloat: "3.0" fails because parsing stops at the point, and a number too large
// for int fails through ec.
std::optional<int> ParseInt(const char* text) {
    std::string_view s(text);
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Ignores case, so the "True" and "False" that ToText writes are accepted; "1" or "" is not.
std::optional<bool> ParseBool(const char* text) {
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

// Everything a file holds, read before any of it is applied.
struct ParsedOptions {
    bool bgm, effect, graphic;
    // Stays empty when the file has no "push" attribute, and Load then leaves the current switch
    // alone.
    std::optional<bool> push;
    float touch;
    std::vector<std::pair<CHANGEABLE_UI, glm::vec3>> offsets, sizes;
};

// Appends the valid entries of one layout list to out. A malformed entry fails the whole file,
// while an unknown control number or a repeated control is only skipped.
bool ReadList(const pugi::xml_node& list, bool sizes,
              std::vector<std::pair<CHANGEABLE_UI, glm::vec3>>& out, std::string& error) {
    for (pugi::xml_node entry = list.first_child(); entry; entry = entry.next_sibling()) {
        // pugixml's default parsing drops comments and whitespace between elements, so indentation
        // does not end up here, but stray text does.
        if (entry.type() != pugi::node_element) {
            error = std::string(list.name()) + " holds something that is not an element";
            return false;
        }
        auto t = ParseInt(entry.attribute("t").value());
        auto x = ParseFloat(entry.attribute("x").value());
        auto y = ParseFloat(entry.attribute("y").value());
        if (!t || !x || !y) {
            error = std::string(list.name()) + " entry without a valid t, x and y";
            return false;
        }
        // Tested after the numbers, so an entry with t 13 and a broken x still fails the file. The
        // range also keeps the cast below to known controls.
        if (*t < 0 || *t > 12) continue;  // not a control
        auto type = static_cast<CHANGEABLE_UI>(*t);
        // The first entry for a control wins, which keeps the one-entry-per-control rule that
        // Store follows.
        if (std::any_of(out.begin(), out.end(), [&](auto& e) { return e.first == type; })) continue;
        glm::vec3 v(*x, *y, 0.0f);
        if (sizes) {
            // A size of 2.0 becomes 1.5 and 0.1 becomes 0.5, on each axis separately.
            v.x = std::clamp(v.x, OptionManager::kMinSize, OptionManager::kMaxSize);
            v.y = std::clamp(v.y, OptionManager::kMinSize, OptionManager::kMaxSize);
        } else {
            // The x bound is 720 * 32 / 9 = 2560, so an offset of (3000, -900) loads as (2560,
            // -720).
            v.x = std::clamp(v.x, -OptionManager::kMaxOffsetX, OptionManager::kMaxOffsetX);
            v.y = std::clamp(v.y, -OptionManager::kMaxOffsetY, OptionManager::kMaxOffsetY);
        }
        out.emplace_back(type, v);
    }
    return true;
}

// Returns nothing and sets error at the first problem found. It touches no static state, so a
// failure halfway leaves the options as they were.
std::optional<ParsedOptions> Parse(const std::string& text, std::string& error) {
    pugi::xml_document doc;
    if (!doc.load_string(text.c_str())) {
        error = "not an XML document";
        return std::nullopt;
    }
    pugi::xml_node sound = doc.child("sound");
    if (!sound) {
        error = "no sound element";
        return std::nullopt;
    }
    ParsedOptions p{};
    // Fills one required switch and reports whether it could. The && and || chain below stops at
    // the first failure, so error names the first bad attribute.
    auto flag = [&](const char* name, bool& out) {
        auto v = ParseBool(sound.attribute(name).value());
        if (!v)
            error = std::string("\"") + name + "\" missing or not True/False";
        else
            out = *v;
        return v.has_value();
    };
    if (!flag("bgm", p.bgm) || !flag("effect", p.effect) || !flag("graphic", p.graphic))
        return std::nullopt;
    if (pugi::xml_attribute push = sound.attribute("push")) {
        p.push = ParseBool(push.value());
        if (!p.push) {
            error = "\"push\" not True/False";
            return std::nullopt;
        }
    }
    auto touch = ParseFloat(sound.attribute("touch").value());
    if (!touch) {
        error = "\"touch\" missing or not a number";
        return std::nullopt;
    }
    p.touch = std::clamp(*touch, 0.0f, 1.0f);
    // A missing list is valid and leaves its vector empty, which after loading means that all
    // controls have their default offset or size.
    if (auto list = sound.child("offset_list"); list && !ReadList(list, false, p.offsets, error))
        return std::nullopt;
    if (auto list = sound.child("size_list"); list && !ReadList(list, true, p.sizes, error))
        return std::nullopt;
    return p;
}

}  // namespace

// Makes sure one instance exists, then loads the file. Once an instance is held, further calls
// return before Load and do not reread the file over changed values.
void OptionManager::Initialize() {
    if (_instance) return;
    if (auto* existing = engine::FindObjectOfType<OptionManager>()) {
        _instance = existing;
    } else {
        engine::GameObject* holder = engine::GameObject::Create("OptionManager");
        engine::DontDestroyOnLoad(holder);
        _instance = holder->AddComponent<OptionManager>();
    }
    Load();
}

void OptionManager::Load() {
    StoredFileRead read = Util::ReadStoredFile(kFileName);
    // Without a file, or with an empty one, the layouts return to their defaults, but the switches
    // and the sensitivity keep their current values.
    if (read.status == StoredFileRead::Status::Missing ||
        read.status == StoredFileRead::Status::Empty) {
        _offset->clear();
        _size->clear();
        return;
    }
    // Other read failures change nothing, layouts included, unlike the missing file above.
    if (!read.ok()) {
        engine::Log::Errorf("{} not loaded: {}", kFileName, read.error);
        return;
    }
    std::string error;
    std::optional<ParsedOptions> p = Parse(read.text, error);
    if (!p) {
        engine::Log::Errorf("{} not loaded: {}", kFileName, error);
        return;
    }
    // Parsing has succeeded by now, so no check can stop the assignments halfway.
    _enableBGM = p->bgm;
    _enableEffect = p->effect;
    _enableGraphic = p->graphic;
    if (p->push) _enablePush = *p->push;
    _touchSensitivity = p->touch;
    _offset = std::move(p->offsets);
    _size = std::move(p->sizes);
}

// Must stay in step with Parse: element and attribute names, "True"/"False" and the number format
// are read back there. Values are written as they stand; the bounds are applied on loading.
std::string OptionManager::ToText() {
    pugi::xml_document doc;
    pugi::xml_node sound = doc.append_child("sound");
    auto b = [](bool v) { return v ? "True" : "False"; };
    sound.append_attribute("bgm") = b(_enableBGM);
    sound.append_attribute("effect") = b(_enableEffect);
    sound.append_attribute("graphic") = b(_enableGraphic);
    sound.append_attribute("push") = b(_enablePush);
    sound.append_attribute("touch") = FloatText(_touchSensitivity).c_str();
    auto list = [&](const char* listName, const char* entryName, const Layout& layout) {
        pugi::xml_node node = sound.append_child(listName);
        for (auto& [type, v] : layout) {
            pugi::xml_node e = node.append_child(entryName);
            // The enum's number is what the file stores, so renumbering CHANGEABLE_UI would attach
            // saved layouts to other controls.
            e.append_attribute("t") = static_cast<int>(type);
            e.append_attribute("x") = FloatText(v.x).c_str();
            e.append_attribute("y") = FloatText(v.y).c_str();
        }
    };
    list("offset_list", "offset", _offset);
    list("size_list", "size", _size);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

void OptionManager::Save() {
    Util::WriteStringToFile(ToText(), kFileName);
}

// Switching on restarts the track SoundManager remembers, with its loop setting. The flag is set
// before SoundManager is called, so the getter already gives the new value during that call.
void OptionManager::EnableBGM(bool on) {
    _enableBGM = on;
    if (on)
        SoundManager::PlayBGM(SoundManager::bgmPath(), SoundManager::bgmLoop());
    else
        SoundManager::StopBGM();
    Save();
}

void OptionManager::EnableEffect(bool on) {
    _enableEffect = on;
    Save();
}

void OptionManager::EnableGraphic(bool on) {
    _enableGraphic = on;
    Save();
}

void OptionManager::EnablePush(bool on) {
    _enablePush = on;
    Save();
}

// With save false the value changes in memory only, which suits a run of small changes; a later
// Save must follow for the last one to be kept.
void OptionManager::SetTouchSensitivity(float value, bool save) {
    _touchSensitivity = value;
    if (save) Save();
}

// Replaces the control's entry in place or appends a new one, so a layout holds at most one entry
// per control and keeps its order.
void OptionManager::Store(Layout& layout, CHANGEABLE_UI type, const glm::vec3& v) {
    for (auto& e : layout)
        if (e.first == type) {
            e.second = v;
            return;
        }
    layout.emplace_back(type, v);
}

void OptionManager::SetOffset(CHANGEABLE_UI type, float x, float y, float z) {
    Store(_offset, type, {x, y, z});
}
void OptionManager::SetSize(CHANGEABLE_UI type, float x, float y, float z) {
    Store(_size, type, {x, y, z});
}

// A control without an entry has no offset, so it stays at its designed place.
glm::vec3 OptionManager::GetOffset(CHANGEABLE_UI type) {
    for (auto& [t, v] : _offset)
        if (t == type) return v;
    return glm::vec3(0.0f);
}

// The default is 1, not 0, so a control without an entry keeps its normal scale.
glm::vec3 OptionManager::GetSize(CHANGEABLE_UI type) {
    for (auto& [t, v] : _size)
        if (t == type) return v;
    return glm::vec3(1.0f);
}
