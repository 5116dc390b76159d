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
    const std::vector<GameObject*>& rootObjects() const { return roots_; }

private:
    friend class World;
    Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}
    std::string name_;
    bool persistent_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
