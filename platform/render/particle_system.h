#pragma once
// Simple particles for effects (hits, explosions, trails, sparks): while
// playing it emits a burst at the start and then a steady rate of points that
// fly out from its object and fade over their lifetime. A system that does
// not loop stops playing once its duration has passed. Stopping ends the
// emission; particles already out live their lifetime. A system that plays
// on awake starts each time it is switched on (pooled effects).
//
// The particles move on game time in the late update, headless too, with a
// generator of their own so effects never change the game's random draws.

#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class ParticleSystem final : public Behaviour {
public:
    struct Particle {
        glm::vec3 position;  // world
        glm::vec3 velocity;  // world units per second
        float age;
        float lifetime;
    };

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Forgets the particles that are out.
    void Clear() { particles_.clear(); }
    // Seconds since Play.
    float time() const { return time_; }

    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    float duration() const { return duration_; }
    void SetDuration(float s) { duration_ = s > 0.0f ? s : 0.0f; }
    // Particles at Play and per second afterwards.
    int burstCount() const { return burst_; }
    void SetBurstCount(int n) { burst_ = n > 0 ? n : 0; }
    float emissionRate() const { return rate_; }
    void SetEmissionRate(float perSecond) { rate_ = perSecond > 0.0f ? perSecond : 0.0f; }
    float lifetime() const { return lifetime_; }
    void SetLifetime(float s) { lifetime_ = s > 0.0f ? s : 0.0f; }
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    // Half-angle in degrees of the cone around the object's up axis that
    // particles fly out in; 180 is every direction.
    float spreadAngle() const { return spread_; }
    void SetSpreadAngle(float degrees) { spread_ = degrees; }
    // World units across.
    float size() const { return size_; }
    void SetSize(float s) { size_ = s > 0.0f ? s : 0.0f; }
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    // At most this many particles are out at once.
    int maxParticles() const { return max_; }
    void SetMaxParticles(int n) { max_ = n > 0 ? n : 0; }

    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Emit(int count);

    std::vector<Particle> particles_;
    std::minstd_rand random_{0x5eed};
    bool playing_ = false;
    float time_ = 0.0f;
    double owed_ = 0.0;  // particles due from the rate but not yet emitted
    bool playOnAwake_ = true;
    bool loop_ = false;
    float duration_ = 0.5f;
    int burst_ = 8;
    float rate_ = 0.0f;
    float lifetime_ = 0.5f;
    float speed_ = 2.0f;
    float spread_ = 180.0f;
    float size_ = 0.15f;
    glm::vec4 color_{1.0f, 0.9f, 0.6f, 1.0f};
    int max_ = 64;
};

}  // namespace engine
