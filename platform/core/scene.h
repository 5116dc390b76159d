#pragma once
// A loaded scene: a name and its root objects in creation order. The engine
// keeps one persistent scene (objects marked DontDestroyOnLoad) beside the
// active one; a scene change destroys every object of the old active scene.

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    bool isPersistent() const { return persistent_; }
    const std::vector<GameObject*>& rootObjects() const;
    size_t rootCount() const { return roots_.size() - holes_; }

private:
    friend class World;
    Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}
    void AddRoot(GameObject& go);
    // Constant time: the place is left empty and the list closes up later.
    void RemoveRoot(GameObject& go);
    void CloseUp() const;

    std::string name_;
    bool persistent_;
    // Roots in order; removed ones leave an empty place until the list is
    // next read or half of it is empty.
    mutable std::vector<GameObject*> roots_;
    mutable size_t holes_ = 0;
};

}  // namespace engine
