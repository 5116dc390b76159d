#pragma once
// The backend of headless runs and tests: nothing is heard, every start,
// stop and volume change is written down with the frame it happened in.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace engine {

struct PlayRecord {
    VoiceId voice;
    std::string clipPath;
    float volume;
    bool loop;
    bool positional;
    glm::vec3 position;
    bool oneShot;
    int64_t frame;
};

class NullAudioBackend final : public AudioBackend {
public:
    void Start(VoiceId voice, const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPosition(VoiceId, const glm::vec3&) override {}
    void SetListener(const glm::vec3& position, const glm::quat&) override { listener_ = position; }

    // Every start, oldest first.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    // Starts of the clip at a resource path.
    size_t PlayCount(std::string_view clipPath) const;
    const std::vector<VoiceId>& stops() const { return stops_; }
    // Voices started and not stopped.
    const std::vector<VoiceId>& sounding() const { return sounding_; }
    // The last volume given to a voice (its start volume if never changed).
    float VolumeOf(VoiceId voice) const;
    const glm::vec3& listenerPosition() const { return listener_; }
    // Forgets the starts and stops written so far; sounding voices stay.
    void Clear();

private:
    std::vector<PlayRecord> plays_;
    std::vector<VoiceId> stops_;
    std::vector<VoiceId> sounding_;
    std::vector<std::pair<VoiceId, float>> volumes_;
    glm::vec3 listener_{0.0f};
};

}  // namespace engine
