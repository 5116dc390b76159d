/*
 * Converts the XML text of a map into a MapData in one pass over the root's children. Load fetches
 * the text and passes it to Parse, which hands each element to a Reader. The Reader's helpers
 * throw BadMap at the first fault, and Parse turns that into an error result, dropping the partly
 * filled map. The Reader only views the XML text, which it needs to work out line numbers, so that
 * text must outlive it.
 */
#include "platform/nav/map/map_loader.h"

#include <cmath>
#include <sstream>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "platform/core/resources.h"

namespace engine {
namespace {

// A node is tested before its children, and its whole subtree before the next sibling: given A
// with a child B, followed by a sibling B, the nested B wins. The result points into the vectors,
// so changing them can invalidate it.
const MapNode* FindIn(const std::vector<MapNode>& nodes, const std::string& name) {
    for (const auto& n : nodes) {
        if (n.name == name) return &n;
        if (const MapNode* d = FindIn(n.children, name)) return d;
    }
    return nullptr;
}

// Thrown inside Parse only, caught there and turned into the result's error.
struct BadMap {
    std::string message;
};

class Reader {
public:
    explicit Reader(std::string_view source) : source_(source) {}

    // Being noreturn lets Flag end on this call without a return value.
    [[noreturn]] void Fail(const pugi::xml_node& at, const std::string& why) const {
        throw BadMap{fmt::format("{}: <{}> (line {}): {}", source_, at.name(), Line(at), why)};
    }
    void SetText(std::string_view text) { text_ = text; }

    std::string Text(const pugi::xml_node& n, const char* attr, bool required = true) const {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) {
            if (required) Fail(n, fmt::format("missing \"{}\"", attr));
            return {};
        }
        return a.value();
    }
    float Number(const pugi::xml_node& n, const char* attr, float fallback) const {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return fallback;
        return ParseFloat(n, attr, a.value());
    }
    int Integer(const pugi::xml_node& n, const char* attr, int fallback) const {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return fallback;
        std::istringstream in(a.value());
        int v;
        std::string rest;
        // The second read catches leftovers: "3" passes, while "3.5" leaves ".5" and "3 4" leaves
        // "4", and both fail. A value too large for int fails the first read.
        if (!(in >> v) || (in >> rest))
            Fail(n, fmt::format("\"{}\" is not a whole number: '{}'", attr, a.value()));
        return v;
    }
    bool Flag(const pugi::xml_node& n, const char* attr) const {
        std::string v = Text(n, attr, false);
        if (v.empty() || v == "false") return false;
        if (v == "true") return true;
        Fail(n, fmt::format("\"{}\" must be true or false, not '{}'", attr, v));
    }
    glm::vec3 Vector(const pugi::xml_node& n, const char* attr, bool required = true) const {
        std::string v = Text(n, attr, required);
        // Text also returns an empty string for a missing optional attribute, which therefore
        // means the origin. As a box size, that zero is refused by Box.
        if (v.empty()) return glm::vec3(0.0f);
        std::istringstream in(v);
        std::string x, y, z, rest;
        // The parts are split as strings so that ParseFloat can judge each one. "1 2" and "1 2 3
        // 4" fail here, while "1 x 3" fails in ParseFloat with a message that quotes only "x".
        if (!(in >> x >> y >> z) || (in >> rest))
            Fail(n, fmt::format("\"{}\" needs three numbers: '{}'", attr, v));
        return {ParseFloat(n, attr, x), ParseFloat(n, attr, y), ParseFloat(n, attr, z)};
    }
    MapBox Box(const pugi::xml_node& n) const {
        MapBox b;
        b.name = Text(n, "name", false);
        b.center = Vector(n, "center");
        b.size = Vector(n, "size");
        b.yaw = Number(n, "yaw", 0.0f);
        // Plain comparisons are enough because ParseFloat has already refused NaN and infinity.
        if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0)
            Fail(n, "every side of \"size\" must be above 0");
        return b;
    }
    MapMarker Marker(const pugi::xml_node& n) const {
        MapMarker m;
        m.element = n.name();
        m.kind = Text(n, "kind", false);
        m.team = Integer(n, "team", 0);
        m.hide = Flag(n, "hide");
        m.position = Vector(n, "position");
        m.yaw = Number(n, "yaw", 0.0f);
        m.line = Line(n);
        return m;
    }
    MapNode Node(const pugi::xml_node& n) const {
        MapNode node;
        node.name = Text(n, "name");
        if (node.name.empty()) Fail(n, "\"name\" is empty");
        node.position = Vector(n, "position");
        node.yaw = Number(n, "yaw", 0.0f);
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            // Inside a node there is no marker fallback, so a misspelt tag stops the load instead
            // of dropping a child unnoticed.
            if (std::string_view(c.name()) != "Child")
                Fail(c, "only <Child> may stand inside a node");
            node.children.push_back(Node(c));
        }
        return node;
    }

    size_t Line(const pugi::xml_node& n) const {
        auto offset = static_cast<size_t>(n.offset_debug());
        size_t line = 1;
        for (size_t i = 0; i < offset && i < text_.size(); ++i) line += text_[i] == '\n';
        return line;
    }

private:
    float ParseFloat(const pugi::xml_node& n, const char* attr, const std::string& text) const {
        std::istringstream in(text);
        // Keeps the decimal point a '.' whatever the global locale is. "1,5" reads as 1, leaves
        // ",5" and is refused.
        in.imbue(std::locale::classic());
        float v;
        std::string rest;
        if (!(in >> v) || (in >> rest) || !std::isfinite(v))
            Fail(n, fmt::format("\"{}\" is not a number: '{}'", attr, text));
        return v;
    }
    std::string source_;
    std::string_view text_;
};

}  // namespace

const MapNode* MapNode::FindDeep(const std::string& n) const {
    return FindIn(children, n);
}

MapLoadResult MapLoader::Load(std::string_view name) {
    // The path serves both as the resource key and as the source name that starts each message.
    std::string path = fmt::format("Map/{}", name);
    auto text = Resources::Load<TextAsset>(path);
    if (!text) return {std::nullopt, fmt::format("{}: no such map", path)};
    return Parse(text->text(), path);
}

MapLoadResult MapLoader::Parse(std::string_view xml, std::string_view source) {
    pugi::xml_document doc;
    // The size is passed, so the view needs no terminating null. load_buffer parses its own copy,
    // which leaves xml unchanged for the Reader to count lines in.
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        return {std::nullopt, fmt::format("{}: not readable XML: {} at byte {}", source,
                                          parsed.description(), parsed.offset)};
    pugi::xml_node root = doc.child("Map");
    if (!root) return {std::nullopt, fmt::format("{}: the root element must be <Map>", source)};

    Reader r(source);
    r.SetText(xml);
    MapData map;
    try {
        map.name = r.Text(root, "name");
        map.scene = r.Text(root, "scene");
        for (pugi::xml_node n : root.children()) {
            if (n.type() != pugi::node_element) continue;
            std::string_view tag = n.name();
            if (tag == "Ground") {
                map.ground.push_back(r.Box(n));
            } else if (tag == "Static") {
                map.statics.push_back(r.Box(n));
            } else if (tag == "Water") {
                map.water.push_back(r.Box(n));
            } else if (tag == "LeaveZone") {
                map.leaveZones.push_back(r.Node(n));
            } else if (tag == "Waypoint") {
                map.waypoints.push_back(r.Vector(n, "position"));
            } else if (tag == "ItemBox") {
                MapItemBox b;
                b.item = r.Text(n, "item");
                b.position = r.Vector(n, "position");
                map.itemBoxes.push_back(b);
            } else {
                // An unknown tag is a marker, not an error, so the game can add elements without a
                // change here. A misspelt <Ground> still fails, because it has a "center" but no
                // "position"; a misspelt <Waypoint> has one and becomes a marker.
                map.markers.push_back(r.Marker(n));
            }
        }
    } catch (const BadMap& bad) {
        return {std::nullopt, bad.message};
    }
    return {std::move(map), {}};
}

}  // namespace engine
