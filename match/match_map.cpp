/*
 * Turns the generic markers of a loaded map into typed spawn points and chicken zones.
 * LoadMatchMap fetches the map by name and hands it to ReadMatchMap, which goes through the
 * markers in file order and gives up at the first bad one. A result holds either a map or an error
 * text.
 */
#include "match/match_map.h"

#include <fmt/format.h>

#include "platform/nav/map/map_loader.h"

namespace {

// ParseKind tries only the kinds listed here, so a new kind must be added to this array as well as
// to SpawnKindName.
constexpr SpawnKind kKinds[] = {SpawnKind::ALL, SpawnKind::WAIT, SpawnKind::TEAM,
                                SpawnKind::CHICKEN};

// The match is exact: "TEAM" is found, "team" is not.
std::optional<SpawnKind> ParseKind(std::string_view word) {
    for (SpawnKind k : kKinds)
        if (word == SpawnKindName(k)) return k;
    return std::nullopt;
}

}  // namespace

const char* SpawnKindName(SpawnKind kind) {
    switch (kind) {
        case SpawnKind::ALL:
            return "ALL";
        case SpawnKind::WAIT:
            return "WAIT";
        case SpawnKind::TEAM:
            return "TEAM";
        case SpawnKind::CHICKEN:
            return "CHICKEN";
    }
    return "?";
}

MatchMapResult ReadMatchMap(engine::MapData map, std::string_view source) {
    MatchMap out;
    for (const engine::MapMarker& m : map.markers) {
        auto fail = [&](const std::string& why) {
            return MatchMapResult{std::nullopt, fmt::format("{}: <{}> (line {}): {}", source,
                                                            m.element, m.line, why)};
        };
        if (m.element == "SpawnPoint") {
            std::optional<SpawnKind> kind = ParseKind(m.kind);
            if (!kind)
                return fail(
                    fmt::format("unknown spawn kind '{}' (ALL, WAIT, TEAM or CHICKEN)", m.kind));
            // Only TEAM points are held to this; other kinds keep whatever team the marker
            // carries.
            if (*kind == SpawnKind::TEAM && m.team <= 0)
                return fail("a TEAM point needs a team above 0");
            out.spawnPoints.push_back({*kind, m.team, m.hide, m.position, m.yaw});
        } else if (m.element == "ChickenZone") {
            if (m.team <= 0) return fail("a chicken zone needs a team above 0");
            out.chickenZones.push_back({m.team, m.position});
        } else {
            return fail("unknown element");
        }
    }
    // Moved only after the loop, which reads the markers by reference out of map.
    out.map = std::move(map);
    return {std::move(out), {}};
}

MatchMapResult LoadMatchMap(std::string_view name) {
    engine::MapLoadResult loaded = engine::MapLoader::Load(name);
    if (!loaded) return {std::nullopt, loaded.error};
    return ReadMatchMap(std::move(*loaded.map), fmt::format("Map/{}", name));
}
