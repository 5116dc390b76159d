#pragma once
// Reads a map from its XML text. A map that does not parse, or breaks the
// format, gives no map and one clear message naming the element at fault;
// nothing half-read is handed out.

#include <optional>
#include <string>
#include <string_view>

#include "platform/nav/map/map_data.h"

namespace engine {

struct MapLoadResult {
    std::optional<MapData> map;
    std::string error;
    explicit operator bool() const { return map.has_value(); }
};

class MapLoader {
public:
    // The resource "Map/<name>" (data/Map/<name>.xml).
    static MapLoadResult Load(std::string_view name);
    // source names the text in messages.
    static MapLoadResult Parse(std::string_view xml, std::string_view source);
};

}  // namespace engine
