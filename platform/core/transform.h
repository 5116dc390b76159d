#pragma once
// Position, rotation and scale in a parent/children hierarchy.
// Axes: y up, x right, z forward; distances in metres. A yaw of θ degrees
// turns forward (0,0,1) into (sin θ, 0, cos θ). Euler angles are degrees,
// applied z first, then x, then y, and read back in [0, 360).
//
// Engine layers that mirror transforms (the collision world, the interface
// layout) learn about changes instead of comparing every transform each
// time they need one:
// - a watcher on a transform is told when its world placement may have
//   changed: it or one of its parents moved, turned, scaled or was
//   reparented;
// - version() grows whenever the transform's local placement, its parent,
//   its children (added, removed, reordered, switched on or off) or its own
//   activity changes, so a pass over a hierarchy can tell whether anything
//   in it changed since it last ran.
// Setting a value a transform already has changes nothing.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace engine {

class Transform;

// Told that the world placement of the watched transform may have changed.
// Called during the change: a watcher notes it and must not change
// transforms itself.
class TransformWatcher {
public:
    virtual void OnTransformChanged() = 0;

protected:
    virtual ~TransformWatcher() = default;
};

class Transform final : public Component {
public:
    // Local placement, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World placement.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    // Turns so that forward points along dir (ignored when dir is zero).
    void SetForward(const glm::vec3& dir);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& delta, bool relativeToSelf = true);
    void Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf = true);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // worldPositionStays keeps the world placement; otherwise the local values
    // are kept and the world placement moves with the new parent. A parent
    // inside this object's own subtree is refused (logged).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;

    // Child by path of names separated by '/', e.g. "Panel/OkButton"; inactive
    // children count. Null when any step is missing.
    Transform* Find(std::string_view path) const;
    // First descendant with this name, depth-first in child order, inactive
    // ones included; not this transform itself.
    Transform* FindDeep(std::string_view name) const;

    // Watchers of this transform's world placement (see the top of the file).
    // A watcher is added once and removed before it goes away.
    void AddWatcher(TransformWatcher* watcher);
    void RemoveWatcher(TransformWatcher* watcher);

    // See the top of the file. Versions come from one counter for the whole
    // process, so a pass can remember CurrentVersion() and later ask whether
    // a transform's version() is above it.
    uint64_t version() const { return version_; }
    static uint64_t CurrentVersion();

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    void AttachToParent(Transform& parent);
    // Local placement changed: a new version, and the watchers of this
    // transform and everything below it hear of it.
    void PlacementChanged();
    // Something that is not placement changed (children, activity).
    void Touch();
    void NotifyWatchers();
    // Adds delta to the watcher count of this transform and its parents.
    void AddWatchedBelow(int64_t delta);

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
    std::vector<TransformWatcher*> watchers_;
    // Watchers on this transform and its descendants: a change below which
    // nothing watches costs no walk.
    uint32_t watchedBelow_ = 0;
};

// Rotation from Euler degrees (z, then x, then y) and back.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
