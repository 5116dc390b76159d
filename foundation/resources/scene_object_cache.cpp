/*
 * Hands out one template's instances by scanning the slots once, starting after _currentIndex and
 * wrapping at the end. An instance that has been destroyed is replaced in its slot during the
 * scan, and the pool grows by one when the scan finds nothing free. There is no release call here:
 * switching an object off is what returns it.
 */
#include "foundation/resources/scene_object_cache.h"

engine::GameObject* SceneObjectCache::MakeInstance() const {
    return engine::Instantiate(_targetObj);
}

engine::GameObject* SceneObjectCache::GetObject() {
    for (size_t tries = 0; tries < _objList.size(); ++tries) {
        if (++_currentIndex >= static_cast<int32_t>(_objList.size())) _currentIndex = 0;
        engine::Ref<engine::GameObject>& slot = _objList[static_cast<size_t>(_currentIndex)];
        if (!slot) {
            // Destroyed since (with a scene, or by its user): refill the slot.
            engine::GameObject* fresh = MakeInstance();
            fresh->SetActive(false);
            slot = fresh;
        }
        if (IsFree(slot.get())) return slot.get();
    }
    engine::GameObject* extra = MakeInstance();
    _objList.emplace_back(extra);
    // After growing, the next search starts at slot 0.
    _currentIndex = -1;
    return extra;
}

void SceneObjectCache::PreLoad(int count, engine::Transform* parent) {
    while (static_cast<int>(_objList.size()) < count) {
        engine::GameObject* go = MakeInstance();
        go->transform()->SetParent(parent, false);
        go->SetActive(false);
        _objList.emplace_back(go);
    }
}

void SceneObjectCache::Clean() {
    for (auto& ref : _objList)
        if (engine::GameObject* go = ref.get()) engine::Destroy(go);
    _objList.clear();
    _currentIndex = -1;
}
