#pragma once
// Resources that design records name. A path that finds nothing leaves the
// field empty; an empty path is not even asked for.

#include <string>
#include <string_view>

#include "platform/core/resources.h"

// A folder and a name from a table: "Icon/" + "gun" -> "Icon/gun".
inline std::string Prefixed(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + name.size());
    return path.append(folder).append(name);
}

inline const engine::AudioClip* LoadClip(std::string_view path) {
    if (path.empty()) return nullptr;
    return engine::Resources::Load<engine::AudioClip>(path);
}
