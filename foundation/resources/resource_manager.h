#pragma once
// The single door to the resource store for assets used again and again:
// assets and sprites are cached by path, and every template has one pool of
// instances, so effects, projectiles and list cells are reused rather than
// made and destroyed. Take an instance with Load (placed and switched on),
// give it back with Release (parked under the manager, switched off), now or
// later with ReleaseAtTime.
//
// The holder object "ResourceManager" survives scene changes, and so do the
// free instances parked under it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "foundation/resources/scene_object_cache.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/resources.h"
#include "platform/core/sequence.h"

// An object waiting for a delayed release and the time it still waits.
// ResourceManager itself runs each delayed release as a sequence.
struct ResourceReleaseTimer {
    engine::Ref<engine::GameObject> _object;
    float _time = 0.0f;
};

class ResourceManager : public engine::Behaviour {
public:
    static void Initialize();
    static ResourceManager* instance() { return _instance.value().get(); }

    // The asset at the path, looked up once (a missing one is remembered as null).
    static engine::Asset* LoadObject(std::string_view path);
    static engine::Sprite* LoadSprite(std::string_view path);
    // The pool of the path's template; null with "Error : object path not found".
    static SceneObjectCache* LoadCache(std::string_view path);
    static void PreLoad(std::string_view path, int count);

    static engine::GameObject* Load(std::string_view path, engine::Transform* parent,
                                    const glm::vec3& position);
    static engine::GameObject* Load(const engine::Template* target, engine::Transform* parent,
                                    const glm::vec3& position);
    static engine::GameObject* Load(SceneObjectCache* cache, engine::Transform* parent,
                                    const glm::vec3& position);

    static void Release(engine::GameObject* instance);
    // Releases after the delay, but only if the instance has not been lent
    // out again since (released early and taken by someone else).
    static void ReleaseAtTime(engine::GameObject* instance, float seconds);
    static void Clean();

    // Times the instance has been handed out by Load; 0 for one never lent.
    static uint64_t LendingOf(const engine::GameObject* instance);

private:
    engine::Sequence ReleaseLater(engine::Ref<engine::GameObject> instance, uint64_t lending,
                                  float seconds);

    static inline engine::EngineLocal<engine::Ref<ResourceManager>> _instance;
    static inline engine::EngineLocal<std::map<std::string, engine::Asset*, std::less<>>> _objCache;
    static inline engine::EngineLocal<std::map<std::string, engine::Sprite*, std::less<>>>
        _spriteCache;
    static inline std::map<const engine::Template*, std::unique_ptr<SceneObjectCache>>
        _sceneObjCache;
    static inline engine::EngineLocal<std::unordered_map<uint32_t, uint64_t>>
        _lendings;  // by object handle serial
};
