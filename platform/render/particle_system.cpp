/*
 * Moves, expires and emits particles once a frame. Play resets the clock and emits the burst;
 * LateUpdate then turns the rate into whole particles, and both go through Emit, which holds the
 * cap.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0.0f;
    owed_ = 0.0;
    Emit(burst_);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake_) Play();
}

void ParticleSystem::Emit(int count) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Transform* t = transform();
    glm::vec3 origin = t->position();
    glm::vec3 up = t->up(), right = t->right(), forward = t->forward();
    float cosMax = std::cos(glm::radians(std::clamp(spread_, 0.0f, 180.0f)));
    // At the cap the rest of the count is dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < max_; ++i) {
        // Uniform over the spherical cap around the up axis.
        float c = 1.0f - unit(random_) * (1.0f - cosMax);
        float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
        float a = unit(random_) * glm::two_pi<float>();
        glm::vec3 dir = up * c + right * (s * std::cos(a)) + forward * (s * std::sin(a));
        // Lifetimes vary from 75% to 125%, so 0.5 s gives 0.375 to 0.625 s and a burst does not
        // vanish at once.
        particles_.push_back(
            {origin, dir * speed_, 0.0f, lifetime_ * (0.75f + 0.5f * unit(random_))});
    }
}

void ParticleSystem::LateUpdate() {
    float dt = Time::deltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    // Expiring before emitting frees room under the cap.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    time_ += dt;
    if (!loop_ && time_ >= duration_) {
        playing_ = false;
        return;
    }
    // Fractions carry over: 20 per second at 0.016 s adds 0.32 a frame, so the fourth frame
    // reaches 1.28, emits one and keeps 0.28.
    owed_ += static_cast<double>(rate_) * dt;
    auto due = static_cast<int>(owed_);
    owed_ -= due;
    Emit(due);
}

}  // namespace engine
