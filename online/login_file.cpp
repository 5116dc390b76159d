/*
 * Writes and reads the small XML text holding a login id and a registration flag. Build writes
 * both attributes; Parse lets either be missing without a fault and reports malformed text through
 * the fault field, keeping what it had already read.
 */
#include "online/login_file.h"

#include <cctype>
#include <sstream>

#include <pugixml.hpp>

namespace loginfile {

namespace {

// Case is ignored but nothing is trimmed: "TRUE" gives true, " true" gives nullopt. The words
// passed to same must be lower-case, because only v is lowered.
std::optional<bool> ParseFlag(std::string_view v) {
    auto same = [v](std::string_view word) {
        if (v.size() != word.size()) return false;
        for (size_t i = 0; i < v.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(v[i])) != word[i]) return false;
        return true;
    };
    if (same("true")) return true;
    if (same("false")) return false;
    return std::nullopt;
}

}  // namespace

std::string Build(std::string_view uid, bool reg) {
    pugi::xml_document doc;
    pugi::xml_node info = doc.append_child("save").append_child("info");
    // The view need not end in a null character, which set_value relies on, hence the copy.
    info.append_attribute("uid").set_value(std::string(uid).c_str());
    info.append_attribute("reg").set_value(reg ? "True" : "False");
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

Contents Parse(std::string_view text) {
    Contents out;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        out.fault = parsed.description();
        return out;
    }
    // A missing "save" yields a null node whose child is null too, so one check covers both
    // levels.
    pugi::xml_node info = doc.child("save").child("info");
    if (!info) {
        out.fault = doc.child("save") ? "no element info" : "no element save";
        return out;
    }
    if (pugi::xml_attribute uid = info.attribute("uid")) out.uid = uid.value();
    if (pugi::xml_attribute reg = info.attribute("reg")) {
        out.reg = ParseFlag(reg.value());
        if (!out.reg) out.fault = "reg is neither True nor False";
    }
    return out;
}

}  // namespace loginfile
