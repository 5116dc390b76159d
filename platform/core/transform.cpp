/*
 * Stores placement relative to the parent and derives world values by walking up the parent chain
 * on each call, with nothing cached. World setters convert their input into the parent's space and
 * store the local result. A placement setter that finds a real difference ends in
 * PlacementChanged, which takes a new version and tells the watchers at or below the transform.
 * Parent links change in DetachFromParent and AttachToParent, which also keep the watcher counts
 * of the ancestors right; World::Reparent calls them in that order.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {
namespace {

uint64_t g_version = 0;
// Counts attaches and detaches, so a move from one parent to another raises it by two, while a
// placement change leaves it alone.
uint64_t g_hierarchyVersion = 1;

float Wrap360(float deg) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 on the next line, and 450
    // becomes 90.
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Round-off can leave 360 itself; that is 0.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    glm::vec3 r = q * glm::vec3(1, 0, 0);
    glm::vec3 u = q * glm::vec3(0, 1, 0);
    // With the z, x, y order, forward.y is minus the sine of the pitch. Round-off can push it just
    // past 1, where asin would return NaN, hence the clamp.
    float sx = std::clamp(-f.y, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The limit is reached about 0.26 degrees from vertical; nearer than that, forward.x and
    // forward.z are too small to give a dependable yaw.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    } else {
        // Looking straight up or down: roll and yaw share one axis.
        z = 0.0f;
        // With roll set to 0 the right vector is (cos yaw, 0, -sin yaw), which gives the yaw back.
        // Angles (90, 30, 20) therefore return as (90, 10, 0), the same rotation written
        // differently.
        y = std::atan2(-r.z, r.x);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

uint64_t HierarchyVersion() {
    return g_hierarchyVersion;
}

uint64_t Transform::CurrentVersion() {
    return g_version;
}

void Transform::Touch() {
    version_ = ++g_version;
}

void Transform::PlacementChanged() {
    version_ = ++g_version;
    if (watchedBelow_ > 0) NotifyWatchers();
}

// Visits this transform's watchers, then just those children whose subtree holds a watcher. The
// loop runs over watchers_ itself, so a watcher must not add or remove watchers here while it is
// being called.
void Transform::NotifyWatchers() {
    for (TransformWatcher* w : watchers_) w->OnTransformChanged();
    for (Transform* child : children_)
        if (child->watchedBelow_ > 0) child->NotifyWatchers();
}

void Transform::AddWatcher(TransformWatcher* watcher) {
    watchers_.push_back(watcher);
    AddWatchedBelow(1);
}

void Transform::RemoveWatcher(TransformWatcher* watcher) {
    auto it = std::find(watchers_.begin(), watchers_.end(), watcher);
    // An unknown watcher must leave before the count below is lowered, or the ancestors would
    // count one too few and stop passing changes down.
    if (it == watchers_.end()) return;
    watchers_.erase(it);
    AddWatchedBelow(-1);
}

void Transform::AddWatchedBelow(int64_t delta) {
    // Starts at this transform and goes up to the root, because each level holds the total for its
    // own subtree.
    for (Transform* t = this; t; t = t->parent_)
        t->watchedBelow_ = static_cast<uint32_t>(static_cast<int64_t>(t->watchedBelow_) + delta);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    PlacementChanged();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalizing before the comparison makes a scaled copy of the current rotation count as no
    // change, and keeps the stored value at unit length.
    glm::quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    PlacementChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    PlacementChanged();
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    glm::quat q = EulerToQuat(d);  // already unit length
    if (q == localRotation_) return;
    localRotation_ = q;
    PlacementChanged();
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Read from right to left: scale, then rotate, then move. With scale 2 and position (5,0,0),
    // the local point (1,0,0) lands on (7,0,0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    // Undoes rotation alone, so the length of the direction is kept whatever the scale.
    return glm::inverse(rotation()) * d;
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
    // For a parent at (10,0,0) with scale 2 and no rotation, world (14,0,0) is stored as local
    // (2,0,0).
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    glm::quat n = glm::normalize(q);
    // Putting the parent's inverse on the left cancels its share: under a parent yawed 90 degrees,
    // a world yaw of 120 is stored as 30.
    glm::quat local = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n;
    if (local == localRotation_) return;
    localRotation_ = local;
    PlacementChanged();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(EulerToQuat(d));
}

glm::vec3 Transform::lossyScale() const {
    // Multiplies the scales axis by axis and ignores rotations between levels, so it can differ
    // from the true world matrix when a rotated child sits under an unevenly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetForward(const glm::vec3& dir) {
    LookAt(position() + dir);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target within about a millionth of a metre gives no usable direction, so the rotation
    // stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    glm::vec3 f = glm::normalize(dir);
    glm::vec3 up = worldUp;
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-10f) {
        // Looking along the up axis: any right vector will do.
        up = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        r = glm::cross(up, f);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    // The columns are the images of the x, y and z axes, so the resulting rotation turns (0,0,1)
    // into f. Since r and f are perpendicular unit vectors, u needs no normalizing.
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::Translate(const glm::vec3& delta, bool relativeToSelf) {
    // The relative form rotates delta but does not scale it: (0,0,2) at a yaw of 90 degrees moves
    // 2 metres along world x.
    SetPosition(position() + (relativeToSelf ? rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf) {
    glm::quat q = EulerToQuat(eulerDegrees);
    // A factor on the right turns about the object's own axes, one on the left about the world
    // axes.
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The world values depend on the current parent, so they must be read before Reparent changes
    // it.
    glm::vec3 p = position();
    glm::quat q = rotation();
    glm::vec3 s = lossyScale();
    Transform* before = parent_;
    World::Current().Reparent(*this, newParent);
    // An unchanged parent here means that Reparent refused the move, so there is nothing to
    // restore.
    if (parent_ == before || !worldPositionStays) return;
    SetPosition(p);
    SetRotation(q);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    glm::vec3 scale;
    // A world scale of 6 under a parent scale of 2 becomes 3. Where the parent's scale is 0 the
    // world value is kept, which avoids dividing by zero.
    for (int i = 0; i < 3; ++i) scale[i] = ps[i] != 0.0f ? s[i] / ps[i] : s[i];
    SetLocalScale(scale);
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // Takes the whole subtree's watchers off the old ancestors, which must happen while parent_
    // still leads to them.
    if (watchedBelow_ > 0) parent_->AddWatchedBelow(-static_cast<int64_t>(watchedBelow_));
    std::erase(parent_->children_, this);
    parent_->Touch();
    parent_ = nullptr;
    ++g_hierarchyVersion;
}

void Transform::AttachToParent(Transform& parent) {
    parent.children_.push_back(this);
    parent_ = &parent;
    if (watchedBelow_ > 0) parent.AddWatchedBelow(watchedBelow_);
    parent.Touch();
    ++g_hierarchyVersion;
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = &children_;
    std::vector<Transform*> roots;
    if (parent_) {
        list = &parent_->children_;
    } else if (Scene* scene = gameObject()->scene()) {
        for (GameObject* go : scene->rootObjects()) roots.push_back(go->transform());
        list = &roots;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The limit is the list size after removal, so moving A to index 2 in [A, B, C] gives [B,
        // C, A], and SetAsLastSibling may pass the full size.
        int at = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + at, item);
    };
    if (parent_) {
        move(parent_->children_, this);
        parent_->Touch();
    } else if (Scene* scene = gameObject()->scene()) {
        World::Current().ReorderRoot(*scene, *gameObject(), index);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size())
                            : static_cast<int>(gameObject()->scene()->rootObjects().size()));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself; a null ancestor gives
    // false.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        // "A/B" leaves step "A" and path "B". A trailing slash adds no step, while a leading one
        // asks for a child with an empty name.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // The first child with the name is taken for good: if a later step fails below it, a
        // sibling of the same name is not tried.
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject()->name() == step) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->gameObject()->name() == name) return child;
        if (Transform* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

}  // namespace engine
