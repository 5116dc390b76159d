#include "match/play_manager.h"

#include "foundation/data/data_hooks.h"
#include "foundation/types/enum_names.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/static_reset.h"
#include "profile/play_type_hook.h"

engine::Ref<PlayManager> PlayManager::_instance;

void PlayManager::ResetStatics() {
    _instance.reset();
}

void PlayManager::Initialize() {
    engine::StaticReset::Register(&PlayManager::ResetStatics);
    DataHooks::SetCurrentMode(&PlayManager::GetMode);
    PlayTypeHook::Set(&PlayManager::GetPlayType);
    if (_instance) return;
    PlayManager* manager = engine::FindObjectOfType<PlayManager>();
    if (!manager) {
        engine::GameObject* holder = engine::GameObject::Create("PlayManager");
        engine::DontDestroyOnLoad(holder);
        manager = holder->AddComponent<PlayManager>();
    }
    _instance = manager;
}

void PlayManager::SetMode(PLAY_MODE mode) {
    PlayManager* self = _instance.get();
    if (!self) {
        engine::Log::Errorf("PlayManager::SetMode({}) before Initialize", ToString(mode));
        return;
    }
    self->_currentMode = mode;
    engine::Log::Debug(ToString(mode));
}

PLAY_MODE PlayManager::GetMode() {
    PlayManager* self = _instance.get();
    return self ? self->_currentMode : PLAY_MODE::DEFAULT;
}

PLAY_TYPE PlayManager::GetPlayType() {
    PlayManager* self = _instance.get();
    return self ? self->_currentType : PLAY_TYPE::HUMAN;
}
