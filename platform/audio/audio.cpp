/*
 * Holds each engine's audio backend, voice numbering and lists of playing sounds, and ages those
 * sounds once per frame in the input phase. Sources move themselves on through
 * AudioSource::Advance, while one-shots are counted down and stopped here. The frame hook has to
 * be in place before a sound starts, or nothing would end it.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace engine {
namespace {

// Sums of frame steps fall a hair short of the clip length.
constexpr double kEndSlack = 1e-6;

struct OneShot {
    VoiceId voice;
    double remaining;
    int64_t startFrame;
};

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    // Numbering starts at 1 because PlayClipAtPoint returns 0 when nothing plays.
    VoiceId nextVoice = 1;
    std::vector<AudioSource*> playing;
    std::vector<OneShot> oneShots;
};

// Each engine has its own sounds and backend.
State& S() {
    return Engine::Current().State<State>();
}

int64_t Frame() {
    return Engine::CurrentOrNull() ? Time::frameCount() : 0;
}

void AdvanceAll() {
    State& s = S();
    double dt = Time::unscaledDeltaTime();
    // Advance may stop a source and so erase it from s.playing, hence the copy. Each pointer is
    // looked up in the live list before use, because a source that has been stopped or destroyed
    // is no longer there.
    auto sources = s.playing;
    for (AudioSource* src : sources)
        if (std::find(s.playing.begin(), s.playing.end(), src) != s.playing.end()) src->Advance(dt);
    int64_t frame = Frame();
    std::erase_if(s.oneShots, [&](OneShot& o) {
        // A sound started in this frame is not aged yet, so the frame's step does not shorten it.
        if (o.startFrame == frame) return false;
        o.remaining -= dt;
        // A 0.5 s clip at 0.25 s per frame reaches 0 on the second counted frame and is stopped. A
        // clip of length 0 ends on the first.
        if (o.remaining > kEndSlack) return false;
        s.backend->Stop(o.voice);
        return true;
    });
    if (AudioListener* l = AudioListener::active())
        s.backend->SetListener(l->position(), l->transform()->rotation());
}

}  // namespace

namespace audio_detail {

namespace {
struct AudioFrameHook {
    explicit AudioFrameHook(Engine& e) { e.AddHook(FramePhase::Input, &AdvanceAll); }
};
}  // namespace

void EnsureFrameHook() {
    if (Engine* e = Engine::CurrentOrNull()) e->State<AudioFrameHook>();
}

VoiceId NewVoice() {
    return S().nextVoice++;
}

std::vector<AudioSource*>& PlayingSources() {
    return S().playing;
}

float ClampVolume(float v) {
    // std::clamp would hand a NaN back unchanged, so it is caught first.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace audio_detail

AudioBackend& Audio::backend() {
    return *S().backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Null is replaced by a null backend, so callers can use backend() without a check.
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    S().backend = std::move(backend);
}

NullAudioBackend* Audio::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(S().backend.get());
}

VoiceId Audio::PlayClipAtPoint(const AudioClip* clip, const glm::vec3& position, float volume) {
    if (!clip) return 0;
    audio_detail::EnsureFrameHook();
    VoiceStart start;
    start.clip = clip;
    start.volume = audio_detail::ClampVolume(volume);
    start.positional = true;
    start.position = position;
    start.oneShot = true;
    VoiceId voice = audio_detail::NewVoice();
    S().backend->Start(voice, start);
    S().oneShots.push_back({voice, std::max(0.0, static_cast<double>(clip->length())), Frame()});
    return voice;
}

size_t Audio::oneShotCount() {
    return S().oneShots.size();
}

}  // namespace engine
