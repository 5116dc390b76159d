/*
 * Fades between two copies of the _mixer template, with _currentPlayerMix1 telling which one is
 * current. Start has to run first, since Play does nothing without an idle source. Play starts the
 * clip silently and swaps the roles, and Update then moves the volumes a little each frame.
 */
#include "foundation/sound/audio_mixer.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

engine::AudioSource* AudioMixer::MakeSource() {
    engine::GameObject* copy = engine::Instantiate(_mixer, transform());
    if (!copy) return nullptr;
    copy->transform()->SetLocalPosition(glm::vec3(0.0f));
    copy->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    return copy->GetComponent<engine::AudioSource>();
}

void AudioMixer::Start() {
    _mix1 = MakeSource();
    _mix2 = MakeSource();
}

void AudioMixer::Play(const engine::AudioClip* clip) {
    if (!clip) return;
    engine::AudioSource* cur = current();
    if (cur && cur->clip() == clip) return;
    engine::AudioSource* next = idle();
    if (!next) return;
    next->SetClip(clip);
    next->SetVolume(0.0f);
    next->Play();
    // The swap turns the silent source into the one Update raises; the former one becomes idle and
    // is faded out.
    _currentPlayerMix1 = !_currentPlayerMix1;
}

void AudioMixer::Update() {
    // A frame of 0.02 seconds gives a step of 0.002.
    float step = engine::Time::deltaTime() * VOLUME_SPEED;
    if (engine::AudioSource* cur = current(); cur && cur->isPlaying() && cur->volume() < 1.0f)
        cur->SetVolume(cur->volume() + step);  // the source keeps it within [0, 1]
    if (engine::AudioSource* other = idle();
        other && other->isPlaying() && other->volume() > 0.0f) {
        float v = other->volume() - step;
        if (v <= 0.0f) {
            other->SetVolume(0.0f);
            other->Stop();
        } else {
            other->SetVolume(v);
        }
    }
}

void AudioMixer::Stop() {
    if (_mix1) _mix1->Stop();
    if (_mix2) _mix2->Stop();
}
