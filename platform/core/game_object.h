#pragma once
// A named node of the scene: a Transform, an ordered list of components, an
// active switch, a tag and a layer. Objects are owned by the engine's world
// and belong to one scene; create them with GameObject::Create and end them
// with Destroy (takes effect at the end of the frame).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active object at the origin, in the active scene, or under parent
    // (and in the parent's scene) when one is given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    // The first active object with this name in any loaded scene, roots
    // first, then depth-first. A name with '/' is a path from a root object.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Switching off stops frame calls and sequences of this object and its
    // children at once and calls OnDisable; switching on calls OnEnable.
    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // True between Destroy() and the end of the frame.
    bool IsBeingDestroyed() const { return destroyPending_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first. Inactive objects
    // are skipped unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const GameObject& go) {
            for (auto& c : go.components_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);

    // Visits this object and its descendants depth-first; the visitor returns
    // false to stop. Inactive subtrees are skipped unless includeInactive.
    template <typename F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(*this)) return false;
        for (Transform* child : transform_->children())
            if (!child->gameObject()->Walk(includeInactive, visit)) return false;
        return true;
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool constructing_ = false;  // built inside an open construction
    bool tornDown_ = false;      // its OnDestroy calls have run
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    size_t worldIndex_ = 0;
    size_t rootIndex_ = 0;  // place in its scene's roots, while it is one
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// Ends an object (with its children) or a component at the end of this frame;
// with a delay, at the end of the first frame at least that many seconds of
// game time later. Null is ignored.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);
// Ends it now. For the engine's own use; game code uses Destroy.
void DestroyImmediate(GameObject* object);
// Moves the object's root into the persistent scene, which scene changes keep.
void DontDestroyOnLoad(GameObject* object);

// Active objects of every loaded scene.
template <typename T>
T* FindObjectOfType();
template <typename T>
std::vector<T*> FindObjectsOfType();

}  // namespace engine

#include "platform/core/world.h"

namespace engine {

template <typename T>
T* FindObjectOfType() {
    T* found = nullptr;
    World::Current().ForEachActiveObject([&](GameObject& go) {
        found = go.GetComponent<T>();
        if (auto* b = dynamic_cast<Behaviour*>(found); b && !b->enabled()) found = nullptr;
        return found == nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    World::Current().ForEachActiveObject([&](GameObject& go) {
        for (T* c : go.GetComponents<T>()) {
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
            out.push_back(c);
        }
        return true;
    });
    return out;
}

}  // namespace engine
