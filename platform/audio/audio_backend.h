#pragma once
// Where sound goes. The audio layer decides what plays, for how long and at
// what volume; a backend only makes it heard (or, headless, writes it down).
// Every start gets a voice id that later calls refer to.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class AudioClip;

using VoiceId = uint64_t;

struct VoiceStart {
    const AudioClip* clip = nullptr;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    // Positional voices are heard from `position` relative to the listener;
    // the others (music) straight.
    bool positional = false;
    glm::vec3 position{0.0f};
    bool oneShot = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Start(VoiceId voice, const VoiceStart& start) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPosition(VoiceId voice, const glm::vec3& position) = 0;
    virtual void SetListener(const glm::vec3& position, const glm::quat& rotation) = 0;
};

}  // namespace engine
