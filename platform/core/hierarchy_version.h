#pragma once
// A counter that grows whenever any transform gets or loses a parent, so a
// cache of something found by walking up the hierarchy can tell whether it
// may be stale. One counter for the whole process.

#include <cstdint>

namespace engine {

uint64_t HierarchyVersion();

}  // namespace engine
