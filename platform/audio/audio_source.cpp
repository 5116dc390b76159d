/*
 * Plays one clip as a backend voice and keeps its own clock, which the audio frame hook moves on
 * through Advance. A source is in the shared playing list exactly while playing_ is true; Play and
 * Stop change the two together.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace engine {

AudioSource::~AudioSource() {
    // Ending with its object: silence it, and drop it from the playing list.
    Stop();
}

void AudioSource::SetClip(const AudioClip* clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = clip;
}

void AudioSource::SetVolume(float v) {
    volume_ = audio_detail::ClampVolume(v);
    if (playing_) Audio::backend().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    // Ends the previous voice first, so that a restart neither leaves it sounding nor lists the
    // source twice.
    Stop();
    audio_detail::EnsureFrameHook();
    VoiceStart start;
    start.clip = clip_;
    start.volume = volume_;
    start.loop = loop_;
    start.positional = spatial_;
    start.position = transform()->position();
    voice_ = audio_detail::NewVoice();
    Audio::backend().Start(voice_, start);
    playing_ = true;
    time_ = 0.0;
    startFrame_ = Time::frameCount();
    audio_detail::PlayingSources().push_back(this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    time_ = 0.0;
    std::erase(audio_detail::PlayingSources(), this);
    Audio::backend().Stop(voice_);
}

void AudioSource::Advance(double seconds) {
    // The frame that started the clip does not count towards its time.
    if (!playing_ || startFrame_ == Time::frameCount()) return;
    time_ += seconds;
    double length = clip_ ? clip_->length() : 0.0;
    if (loop_) {
        // Wraps the clock: 2.1 s in a 2 s clip becomes 0.1. Without a known length it simply keeps
        // growing.
        if (length > 0.0) time_ = std::fmod(time_, length);
    } else if (time_ >= length - 1e-6) {
        Stop();
        return;
    }
    if (spatial_) Audio::backend().SetPosition(voice_, transform()->position());
}

}  // namespace engine
