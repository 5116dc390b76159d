#pragma once
// Component-wise closeness of vectors, for tests.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace testsupport {

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace testsupport
