/*
 * Tracks the enabled listeners of each engine in the order they were enabled, so that the last one
 * is in use and the one before it takes over when it goes.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace engine {
namespace {

struct EnabledListeners {
    std::vector<AudioListener*> all;
};

// The engine's enabled listeners, the newest last.
std::vector<AudioListener*>& Enabled() {
    return Engine::Current().State<EnabledListeners>().all;
}

}  // namespace

AudioListener::~AudioListener() {
    std::erase(Enabled(), this);
}

AudioListener* AudioListener::active() {
    auto& all = Enabled();
    return all.empty() ? nullptr : all.back();
}

glm::vec3 AudioListener::position() const {
    return transform()->position();
}

void AudioListener::OnEnable() {
    audio_detail::EnsureFrameHook();
    auto& all = Enabled();
    // Erasing first avoids duplicates and moves the listener to the end: enabling A in [A, B]
    // gives [B, A].
    std::erase(all, this);
    all.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Enabled(), this);
}

}  // namespace engine
