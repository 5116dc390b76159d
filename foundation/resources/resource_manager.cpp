/*
 * Turns resource paths and templates into placed, reusable scene objects. A path goes through
 * LoadObject to an asset, the asset as a template selects its pool in _sceneObjCache, and the path
 * and template forms of Load both end in the pool form, which places the object and counts the
 * lending. Release only switches the object off, which is what makes its pool see it as free
 * again.
 */
#include "foundation/resources/resource_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

void ResourceManager::Initialize() {
    if (_instance) return;
    if (auto* existing = engine::FindObjectOfType<ResourceManager>()) {
        _instance = existing;
        return;
    }
    engine::GameObject* holder = engine::GameObject::Create("ResourceManager");
    engine::DontDestroyOnLoad(holder);
    _instance = holder->AddComponent<ResourceManager>();
}

engine::Asset* ResourceManager::LoadObject(std::string_view path) {
    Initialize();
    if (auto it = _objCache->find(path); it != _objCache.end()) return it->second;
    engine::Asset* asset = engine::Resources::Load(path);
    // Clean leaves this cache alone, so a path remembered as null is not looked up again.
    _objCache->emplace(std::string(path), asset);
    return asset;
}

engine::Sprite* ResourceManager::LoadSprite(std::string_view path) {
    Initialize();
    if (auto it = _spriteCache->find(path); it != _spriteCache.end()) return it->second;
    auto* sprite = engine::Resources::Load<engine::Sprite>(path);
    _spriteCache->emplace(std::string(path), sprite);
    return sprite;
}

SceneObjectCache* ResourceManager::LoadCache(std::string_view path) {
    auto* target = dynamic_cast<engine::Template*>(LoadObject(path));
    if (!target) {
        engine::Log::Errorf("Error : object path not found {}", path);
        return nullptr;
    }
    // Pools are keyed by template, not by path, so loading by path and loading by the template
    // itself share one pool.
    auto& pool = _sceneObjCache[target];
    if (!pool) pool = std::make_unique<SceneObjectCache>(target);
    return pool.get();
}

void ResourceManager::PreLoad(std::string_view path, int count) {
    Initialize();
    auto* target = dynamic_cast<engine::Template*>(LoadObject(path));
    if (!target) return;
    SceneObjectCache* pool = LoadCache(path);
    // The count is the wanted pool size, not a number to add: with 3 slots and a count of 5, 2
    // instances are made.
    pool->PreLoad(count, _instance->transform());
}

engine::GameObject* ResourceManager::Load(std::string_view path, engine::Transform* parent,
                                          const glm::vec3& position) {
    SceneObjectCache* pool = LoadCache(path);
    return pool ? Load(pool, parent, position) : nullptr;
}

engine::GameObject* ResourceManager::Load(const engine::Template* target, engine::Transform* parent,
                                          const glm::vec3& position) {
    if (!target) return nullptr;
    Initialize();
    auto& pool = _sceneObjCache[target];
    if (!pool) pool = std::make_unique<SceneObjectCache>(target);
    return Load(pool.get(), parent, position);
}

engine::GameObject* ResourceManager::Load(SceneObjectCache* cache, engine::Transform* parent,
                                          const glm::vec3& position) {
    if (!cache) return nullptr;
    engine::GameObject* go = cache->GetObject();
    engine::Transform* t = go->transform();
    // The local values must be set after the parent, as they are relative to it. A reused object
    // is still switched off here, so it becomes active only once it is in place.
    t->SetParent(parent, true);
    t->SetLocalPosition(position);
    t->SetLocalScale(glm::vec3(1.0f));
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    ++_lendings[go->handleSerial()];
    go->SetActive(true);
    return go;
}

void ResourceManager::Release(engine::GameObject* instance) {
    if (!instance || instance->IsBeingDestroyed()) return;
    if (ResourceManager* self = _instance.value().get())
        instance->transform()->SetParent(self->transform(), true);
    instance->SetActive(false);
}

uint64_t ResourceManager::LendingOf(const engine::GameObject* instance) {
    if (!instance) return 0;
    auto it = _lendings->find(instance->handleSerial());
    return it == _lendings.end() ? 0 : it->second;
}

void ResourceManager::ReleaseAtTime(engine::GameObject* instance, float seconds) {
    ResourceManager* self = _instance.value().get();
    if (!self) {
        engine::Log::Error("ResourceManager::ReleaseAtTime before Initialize");
        return;
    }
    if (!instance) return;
    // With a count of 3 now, an early release and a new lending make it 4, so the timer finds a
    // mismatch and does nothing.
    self->StartSequence(self->ReleaseLater(instance, LendingOf(instance), seconds));
}

engine::Sequence ResourceManager::ReleaseLater(engine::Ref<engine::GameObject> instance,
                                               uint64_t lending, float seconds) {
    co_await engine::WaitSeconds(seconds);
    engine::GameObject* go = instance.get();
    if (go && LendingOf(go) == lending) Release(go);
}

void ResourceManager::Clean() {
    // This destroys lent objects as well as free ones, and pool pointers taken from LoadCache are
    // invalid afterwards.
    for (auto& [target, pool] : _sceneObjCache) pool->Clean();
    _sceneObjCache.clear();
}
