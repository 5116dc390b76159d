#pragma once
// The one seedable random generator of the game.
//   Range(a, b) for ints: uniform in [a, b); gives a when b <= a.
//   value() and Range(a, b) for floats: uniform in [a, b], both ends included.

#include <cstdint>
#include <functional>
#include <random>

#include <glm/glm.hpp>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }
    uint64_t Next() { return override_ ? override_() : engine_(); }
    // Test hook: every draw comes from this function until cleared.
    void OverrideForTests(std::function<uint64_t()> f) { override_ = std::move(f); }

private:
    std::mt19937_64 engine_;
    std::function<uint64_t()> override_;
};

class Random {
public:
    // Steps of the [0, 1] float grid; both 0 and kFloatSteps map to the ends.
    static constexpr uint32_t kFloatSteps = 1u << 24;

    static void InitState(uint64_t seed);
    static int Range(int a, int b);
    static float Range(float a, float b);
    static float value();
    static glm::vec2 insideUnitCircle();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();

    static RandomSource& source();
};

}  // namespace engine
