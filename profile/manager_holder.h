#pragma once
// The holder of a process-wide manager: the active instance of T when the
// scene has one, else a new object of that name with T on it, kept across
// scene changes.

#include "platform/core/game_object.h"

template <typename T>
T* FindOrCreateHolder(const char* name) {
    if (T* existing = engine::FindObjectOfType<T>()) return existing;
    engine::GameObject* holder = engine::GameObject::Create(name);
    engine::DontDestroyOnLoad(holder);
    return holder->AddComponent<T>();
}
