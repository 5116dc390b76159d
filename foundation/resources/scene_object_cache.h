#pragma once
// One pool of instances of one template. Instances are handed out round
// robin, starting after the slot handed out last; a pool only grows.
//
// An instance is free when it is itself switched off. One that is merely
// under a switched-off parent still belongs to whoever holds it (a cell of a
// hidden panel), so it is not handed out again.

#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/resources.h"

class SceneObjectCache {
public:
    explicit SceneObjectCache(const engine::Template* target) : _targetObj(target) {}

    // A free instance, made fresh when no slot has one.
    engine::GameObject* GetObject();
    // Adds switched-off instances under parent until the pool has count slots.
    void PreLoad(int count, engine::Transform* parent);
    // Destroys every instance that still exists and empties the pool.
    void Clean();

    const engine::Template* target() const { return _targetObj; }
    size_t slotCount() const { return _objList.size(); }
    int currentIndex() const { return _currentIndex; }

    static bool IsFree(const engine::GameObject* instance) { return !instance->activeSelf(); }

private:
    engine::GameObject* MakeInstance() const;

    const engine::Template* _targetObj;
    std::vector<engine::Ref<engine::GameObject>> _objList;
    int32_t _currentIndex = -1;
};
