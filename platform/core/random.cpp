/*
 * Draws random numbers and points from the engine's one source, so the same seed and the same
 * order of calls repeat the results.
 */
#include "platform/core/random.h"

#include <cmath>

#include "platform/core/engine.h"

namespace engine {

RandomSource& Random::source() {
    return Engine::Current().randomSource();
}

void Random::InitState(uint64_t seed) {
    source().Seed(seed);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits so that b - a can't overflow. Range(-2, 3) has span 5, and a draw of 12
    // gives -2 + 2 = 0.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(source().Next() % span));
}

float Random::value() {
    uint64_t k = source().Next() % (uint64_t{kFloatSteps} + 1);
    return static_cast<float>(k) / static_cast<float>(kFloatSteps);
}

float Random::Range(float a, float b) {
    return a + (b - a) * value();
}

glm::vec2 Random::insideUnitCircle() {
    float angle = value() * 6.28318530718f;
    // Area grows with the radius squared, so the root keeps points from crowding the centre.
    float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

glm::vec3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 6.28318530718f;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::vec3 Random::insideUnitSphere() {
    return onUnitSphere() * std::cbrt(value());
}

}  // namespace engine
