#pragma once
// Cross-fades music between two audio sources: Play(clip) starts the clip on
// the idle source at volume 0 and fades it in while the other fades out, at
// VOLUME_SPEED per second (a full fade takes 10 seconds).

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/resources.h"

class AudioMixer : public engine::Behaviour {
public:
    static constexpr float VOLUME_SPEED = 0.1f;

    // Template of an object that carries an audio source; set by the builder.
    const engine::Template* _mixer = nullptr;

    void Play(const engine::AudioClip* clip);
    void Stop();

    void Start() override;
    void Update() override;

    engine::AudioSource* current() const { return _currentPlayerMix1 ? _mix1 : _mix2; }
    engine::AudioSource* idle() const { return _currentPlayerMix1 ? _mix2 : _mix1; }

private:
    engine::AudioSource* MakeSource();

    engine::AudioSource* _mix1 = nullptr;
    engine::AudioSource* _mix2 = nullptr;
    bool _currentPlayerMix1 = false;
};
