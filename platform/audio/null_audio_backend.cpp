/*
 * Makes no sound but records starts, stops and volumes, so that callers can ask afterwards what
 * was played.
 */
#include "platform/audio/null_audio_backend.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"

namespace engine {

void NullAudioBackend::Start(VoiceId voice, const VoiceStart& s) {
    int64_t frame = Engine::CurrentOrNull() ? Time::frameCount() : 0;
    // Stores the clip's path, not its pointer, so PlayCount can compare by name later.
    plays_.push_back({voice, s.clip ? s.clip->path() : std::string(), s.volume, s.loop,
                      s.positional, s.position, s.oneShot, frame});
    sounding_.push_back(voice);
    volumes_.emplace_back(voice, s.volume);
}

void NullAudioBackend::Stop(VoiceId voice) {
    stops_.push_back(voice);
    std::erase(sounding_, voice);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    for (auto& [v, vol] : volumes_)
        if (v == voice) vol = volume;
}

size_t NullAudioBackend::PlayCount(std::string_view clipPath) const {
    return static_cast<size_t>(std::count_if(
        plays_.begin(), plays_.end(), [&](const PlayRecord& r) { return r.clipPath == clipPath; }));
}

// Answers for stopped voices too, since Stop leaves volumes_ alone; an unknown voice gives 0.
float NullAudioBackend::VolumeOf(VoiceId voice) const {
    for (auto& [v, vol] : volumes_)
        if (v == voice) return vol;
    return 0.0f;
}

// Only the history goes: sounding_ and volumes_ still describe the voices.
void NullAudioBackend::Clear() {
    plays_.clear();
    stops_.clear();
}

}  // namespace engine
