#pragma once
// The audio layer's entry: which backend sounds go to, and one-shot sounds.
//
// Sounds run on real (unscaled) time, so a paused game still finishes its
// sounds. A sound that is not looped ends once its clip's length has passed
// (a clip whose length is unknown, 0, ends on the next frame).
//
// The backend is the null backend (it records every play) until another is
// set; it goes back to a fresh null backend when the engine shuts down.
// Main thread only.

#include <memory>

#include <glm/glm.hpp>

#include "platform/audio/audio_backend.h"
#include "platform/audio/null_audio_backend.h"

namespace engine {

class AudioClip;

class Audio {
public:
    static AudioBackend& backend();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The null backend when it is the one in use, else null.
    static NullAudioBackend* nullBackend();

    // Plays the clip once at a world position (volume 0..1); it ends by
    // itself. Nothing plays for a null clip, and 0 is returned.
    static VoiceId PlayClipAtPoint(const AudioClip* clip, const glm::vec3& position,
                                   float volume = 1.0f);
    // One-shot sounds still playing.
    static size_t oneShotCount();
};

}  // namespace engine
