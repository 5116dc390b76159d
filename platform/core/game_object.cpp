/*
 * Hands creation, name lookup, activation and destruction to the world that World::Current()
 * returns. The two tag searches run on its walk of active objects, with a visitor whose result
 * says whether to go on. The free destroy functions drop null before the world is asked for.
 */
#include "platform/core/game_object.h"

#include "platform/core/world.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    return World::Current().FindActiveByName(name);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Current().ForEachActiveObject([&](GameObject& go) {
        if (go.tag_ == tag) found = &go;
        // False ends the walk at the first match, so a later object with the same tag can't
        // overwrite found. With no match it stays null.
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Current().ForEachActiveObject([&](GameObject& go) {
        if (go.tag_ == tag) out.push_back(&go);
        return true;
    });
    return out;
}

void GameObject::SetActive(bool active) {
    World::Current().SetActive(*this, active);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    World::Current().Attach(*this, std::move(component));
}

void Destroy(GameObject* object, float delaySeconds) {
    if (object) World::Current().Destroy(object, delaySeconds);
}
void Destroy(Component* component) {
    if (component) World::Current().Destroy(component);
}
void DestroyImmediate(GameObject* object) {
    if (object) World::Current().DestroyImmediate(object);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) World::Current().DontDestroyOnLoad(object);
}

}  // namespace engine
