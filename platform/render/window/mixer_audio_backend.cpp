/*
 * Turns the engine's voices into channels of the device's mixer. Start loads and plays a clip and
 * records which channel the voice got; the later calls look the voice up there, change its record
 * and push the result to the device through Apply. Voices without a record are ignored, which
 * covers starts that made no sound and voices whose channel has been taken over.
 */
#include "platform/render/window/mixer_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/render/window/device.h"

namespace engine::render {

PositionalMix MixAt(const glm::vec3& listener, const glm::quat& rotation, const glm::vec3& source) {
    glm::vec3 d = source - listener;
    float dist = glm::length(d);
    PositionalMix m;
    // At a distance of 26 the gain is 1 - 24 / 48 = 0.5.
    m.gain = std::clamp(1.0f - (dist - kNearDistance) / (kFarDistance - kNearDistance), 0.0f, 1.0f);
    // A source on top of the listener has no direction, and dividing by its distance would fail,
    // so both sides stay full.
    if (dist > 1e-4f) {
        // The cosine of the angle to the listener's right: 0 ahead or behind leaves both sides
        // full, and 0.5 gives left 0.5 and right 1.
        float pan = std::clamp(glm::dot(d / dist, rotation * glm::vec3(1, 0, 0)), -1.0f, 1.0f);
        m.left = std::min(1.0f, 1.0f - pan);
        m.right = std::min(1.0f, 1.0f + pan);
    }
    return m;
}

void MixerAudioBackend::Apply(const Voice& v) {
    if (!v.positional) {
        device_.SetChannelVolume(v.channel, v.volume);
        device_.SetChannelPanning(v.channel, 1.0f, 1.0f);
        return;
    }
    PositionalMix m = MixAt(listener_, listenerRotation_, v.position);
    device_.SetChannelVolume(v.channel, v.volume * m.gain);
    device_.SetChannelPanning(v.channel, m.left, m.right);
}

void MixerAudioBackend::Start(VoiceId voice, const VoiceStart& start) {
    if (!start.clip) return;
    std::string file = start.clip->file().string();
    if (start.oneShot) {
        int64_t frame = Time::frameCount();
        // The first one-shot of a new frame empties the set, so no separate end-of-frame call is
        // needed.
        if (frame != oneShotFrame_) {
            oneShotFrame_ = frame;
            oneShotsThisFrame_.clear();
        }
        if (!oneShotsThisFrame_.insert(file).second) return;
    }
    auto it = sounds_.find(file);
    if (it == sounds_.end()) {
        int sound = device_.LoadSound(file);
        if (!sound) Log::Errorf("sound {} could not be read", start.clip->path());
        // A failed load is stored as 0, so the file is neither read nor logged again.
        it = sounds_.emplace(file, sound).first;
    }
    if (!it->second) return;
    int channel = device_.PlaySound(it->second, start.loop);
    if (channel < 0) return;
    // A channel is reused once its last sound ended; that voice is over.
    std::erase_if(voices_, [&](const auto& e) { return e.second.channel == channel; });
    Voice v{channel, start.volume, start.positional, start.position};
    voices_[voice] = v;
    Apply(v);
}

// A voice whose channel was reused is no longer recorded, so stopping it late cannot cut off the
// newer sound.
void MixerAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    device_.StopChannel(it->second.channel);
    voices_.erase(it);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    Apply(it->second);
}

void MixerAudioBackend::SetPosition(VoiceId voice, const glm::vec3& position) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.position = position;
    Apply(it->second);
}

void MixerAudioBackend::SetListener(const glm::vec3& position, const glm::quat& rotation) {
    // An unmoved listener costs no device calls; a moved one changes the mix of every positional
    // voice.
    if (position == listener_ && rotation == listenerRotation_) return;
    listener_ = position;
    listenerRotation_ = rotation;
    for (auto& [id, v] : voices_)
        if (v.positional) Apply(v);
}

}  // namespace engine::render
