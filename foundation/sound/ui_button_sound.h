#pragma once
// Plays its clip when a pointer goes down on its control.

#include "foundation/sound/sound_manager.h"
#include "platform/ui/pointer_event.h"

class UIButtonSound : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    const engine::AudioClip* _clip = nullptr;
    void OnPointerDown(engine::PointerEventData&) override { SoundManager::PlayEffect(_clip); }
};
