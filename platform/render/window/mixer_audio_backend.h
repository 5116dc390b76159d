#pragma once
// Sound heard through the device's mixer. Music and other straight voices
// play at their volume; positional voices are turned down with distance
// from the listener and panned to the side they are on. Clips are decoded
// once and kept. A clip started as a one-shot more than once in a frame
// sounds once (the first start decides where). The cross-fade between
// music tracks is the volume changes the music code makes.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_backend.h"

namespace engine::render {

class Device;

// Gain and the two channel levels of a sound at a place, heard from a
// listener: full within kNearDistance, fading linearly to nothing at
// kFarDistance; a sound straight to the right is heard on the right only.
struct PositionalMix {
    float gain = 1.0f;
    float left = 1.0f;
    float right = 1.0f;
};
inline constexpr float kNearDistance = 2.0f;
inline constexpr float kFarDistance = 50.0f;
PositionalMix MixAt(const glm::vec3& listener, const glm::quat& listenerRotation,
                    const glm::vec3& source);

class MixerAudioBackend final : public AudioBackend {
public:
    explicit MixerAudioBackend(Device& device) : device_(device) {}

    void Start(VoiceId voice, const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPosition(VoiceId voice, const glm::vec3& position) override;
    void SetListener(const glm::vec3& position, const glm::quat& rotation) override;

    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        int channel;
        float volume;
        bool positional;
        glm::vec3 position;
    };
    void Apply(const Voice& v);

    Device& device_;
    std::map<std::string, int> sounds_;  // file -> device sound (0: unusable)
    std::map<VoiceId, Voice> voices_;
    glm::vec3 listener_{0.0f};
    glm::quat listenerRotation_{1, 0, 0, 0};
    int64_t oneShotFrame_ = -1;
    std::set<std::string> oneShotsThisFrame_;
};

}  // namespace engine::render
