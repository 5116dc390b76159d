/*
 * Plays one music track on the manager's own source and short effects at a point in the scene. The
 * effect overloads end in the one taking a clip and a position, which drops a clip already in
 * _playedClipList; a hook set up by Initialize empties that list at the end of the frame. Without
 * Initialize, PlayBGM only records its request and effects stay silent.
 */
#include "foundation/sound/sound_manager.h"

#include <algorithm>

#include "foundation/options/option_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/camera.h"

void SoundManager::Initialize() {
    if (_instance) return;
    SoundManager* self = engine::FindObjectOfType<SoundManager>();
    if (!self) {
        engine::GameObject* holder = engine::GameObject::Create("SoundManager");
        engine::DontDestroyOnLoad(holder);
        self = holder->AddComponent<SoundManager>();
        self->_bgmSource = holder->AddComponent<engine::AudioSource>();
        if (engine::Camera* cam = engine::Camera::main())
            _listener = cam->gameObject()->GetComponent<engine::AudioListener>();
    }
    _instance = self;
    // The per-frame once-only list is emptied after every frame.
    self->_endOfFrameHook = engine::Engine::Current().AddHook(
        engine::FramePhase::EndOfFrame, [ref = engine::Ref<SoundManager>(self)] {
            if (SoundManager* s = ref.get()) s->ClearPlayedClips();
        });
}

void SoundManager::OnDestroy() {
    // The engine may already be gone at shutdown, hence the lookup that can give null.
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->RemoveHook(_endOfFrameHook);
}

void SoundManager::PlayBGM(const std::string& path, bool loop) {
    // Stored before the option check, so a request made while music is off can still be read
    // through bgmPath and bgmLoop. StopBGM leaves both values in place.
    _bgmPath = path;
    _bgmLoop = loop;
    if (!OptionManager::GetEnableBGM()) return;
    SoundManager* self = _instance.value().get();
    if (!self || !self->_bgmSource) return;
    engine::AudioSource* source = self->_bgmSource;
    const auto* clip = engine::Resources::Load<engine::AudioClip>(path);
    if (source->isPlaying()) {
        if (clip && source->clip() == clip) return;  // same track goes on
        source->Stop();
    }
    if (!clip) return;  // a missing track leaves the music stopped
    source->SetClip(clip);
    source->SetLoop(loop);
    source->Play();
}

void SoundManager::StopBGM() {
    SoundManager* self = _instance.value().get();
    if (self && self->_bgmSource && self->_bgmSource->isPlaying()) self->_bgmSource->Stop();
}

void SoundManager::PlayEffect(std::string_view path, const glm::vec3& position) {
    if (!OptionManager::GetEnableEffect()) return;
    const engine::AudioClip* clip = nullptr;
    if (auto it = _clipList->find(path); it != _clipList.end()) {
        clip = it->second;
    } else {
        clip = engine::Resources::Load<engine::AudioClip>(path);
        // A clip that was not found is not cached, so its path is looked up again on the next
        // request.
        if (clip) _clipList->emplace(std::string(path), clip);
    }
    PlayEffect(clip, position);
}

void SoundManager::PlayEffect(std::string_view path) {
    engine::AudioListener* l = _listener.value().get();
    if (!l) return;
    PlayEffect(path, l->position());
}

void SoundManager::PlayEffect(const engine::AudioClip* clip, const glm::vec3& position) {
    if (!OptionManager::GetEnableEffect() || !clip) return;
    SoundManager* self = _instance.value().get();
    if (!self) return;
    auto& played = self->_playedClipList;
    // Compared by clip pointer, so requests by path and by clip that reach the same pointer count
    // as one. With three requests for one clip in a frame, the first plays and two return here.
    if (std::find(played.begin(), played.end(), clip) != played.end()) return;
    played.push_back(clip);
    engine::Audio::PlayClipAtPoint(clip, position, 1.0f);
}

void SoundManager::PlayEffect(const engine::AudioClip* clip) {
    engine::AudioListener* l = _listener.value().get();
    if (!l) return;
    PlayEffect(clip, l->position());
}
