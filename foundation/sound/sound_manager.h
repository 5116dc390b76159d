#pragma once
// The background music (one track at a time, remembered while music is
// switched off) and one-shot effects with a clip cache by path. A clip
// sounds at most once per frame however many objects ask for it; the first
// request of the frame decides where. The options decide whether music and
// effects play at all.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/resources.h"

class SoundManager : public engine::Behaviour {
public:
    static void Initialize();
    static SoundManager* instance() { return _instance.value().get(); }

    static void PlayBGM(const std::string& path, bool loop);
    static void StopBGM();
    static void PlayEffect(std::string_view path, const glm::vec3& position);
    static void PlayEffect(std::string_view path);
    static void PlayEffect(const engine::AudioClip* clip, const glm::vec3& position);
    static void PlayEffect(const engine::AudioClip* clip);

    static const std::string& bgmPath() { return _bgmPath; }
    static bool bgmLoop() { return _bgmLoop; }
    engine::AudioSource* bgmSource() const { return _bgmSource; }

    // The listener effects without a position are played at; the start-up,
    // lobby and match scenes set it when they start.
    static inline engine::EngineLocal<engine::Ref<engine::AudioListener>> _listener;

    void OnDestroy() override;

private:
    void ClearPlayedClips() { _playedClipList.clear(); }

    static inline engine::EngineLocal<engine::Ref<SoundManager>> _instance;
    engine::AudioSource* _bgmSource = nullptr;
    static inline engine::EngineLocal<std::string> _bgmPath;
    static inline engine::EngineLocal<bool> _bgmLoop{true};
    static inline engine::EngineLocal<std::map<std::string, const engine::AudioClip*, std::less<>>>
        _clipList;
    std::vector<const engine::AudioClip*> _playedClipList;
    int _endOfFrameHook = 0;
};
