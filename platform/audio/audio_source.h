#pragma once
// Plays a clip: once, or looped until stopped. A source that is not looped
// stops by itself when its clip's length has passed. Switching the source or
// its object off stops it. A source is heard straight (music) unless it is
// spatial, then from its object's position.

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"

namespace engine {

class AudioClip;

class AudioSource final : public Behaviour {
public:
    ~AudioSource() override;

    const AudioClip* clip() const { return clip_; }
    // A different clip stops the source.
    void SetClip(const AudioClip* clip);
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    float volume() const { return volume_; }
    // Clamped to [0, 1]; takes effect at once on a playing source.
    void SetVolume(float v);
    bool spatial() const { return spatial_; }
    void SetSpatial(bool on) { spatial_ = on; }

    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }

    // Starts the clip from its beginning (again, when playing). Nothing
    // without a clip or while the source is switched off.
    void Play();
    void Stop();

    void OnDisable() override { Stop(); }

    // Moves playback on by real seconds; stops a finished clip (run by the
    // frame hook).
    void Advance(double seconds);

private:
    const AudioClip* clip_ = nullptr;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool spatial_ = false;
    bool playing_ = false;
    double time_ = 0.0;
    int64_t startFrame_ = 0;
    VoiceId voice_ = 0;
};

}  // namespace engine
