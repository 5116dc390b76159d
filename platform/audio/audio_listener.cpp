#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/static_reset.h"
#include "platform/core/transform.h"

namespace engine {
namespace {

std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> all;
    return all;
}

void ResetListeners() {
    Enabled().clear();
}
const bool kRegistered = StaticReset::Register(&ResetListeners);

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
    std::erase(all, this);
    all.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Enabled(), this);
}

}  // namespace engine
