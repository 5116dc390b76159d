#pragma once
// Bookkeeping of the sounds that play (internal to platform/audio): the
// sources and one-shots, advanced once per frame at the start of the frame.

#include <vector>

#include "platform/audio/audio_backend.h"

namespace engine {

class AudioSource;

namespace audio_detail {

// Makes sure the current engine advances the sounds every frame.
void EnsureFrameHook();
VoiceId NewVoice();
// Sources that are playing.
std::vector<AudioSource*>& PlayingSources();
// A volume in [0, 1]; not a number counts as 0.
float ClampVolume(float v);

}  // namespace audio_detail
}  // namespace engine
