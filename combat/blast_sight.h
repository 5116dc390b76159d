#pragma once
// Whether a blast at `from` reaches `centre`: nothing but units stands on the
// line between them. Shared by exploding projectiles and mines.

#include <glm/glm.hpp>

namespace blast {

// The ray starts this far behind the blast, so a wall it sits on counts.
inline constexpr float SIGHT_OFFSET = 0.05f;

bool InSight(const glm::vec3& from, const glm::vec3& centre);

}  // namespace blast
