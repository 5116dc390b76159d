#pragma once
// Resources that design records name. A path that finds nothing leaves the
// field empty; an empty path is not even asked for.

#include <string_view>

#include "platform/core/resources.h"

inline const engine::AudioClip* LoadClip(std::string_view path) {
    if (path.empty()) return nullptr;
    return engine::Resources::Load<engine::AudioClip>(path);
}
