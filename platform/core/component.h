#pragma once
// Components hang off a GameObject. `Component` is the bare kind (Transform
// and other engine parts); `Behaviour` adds the enabled switch, the frame
// calls and timed sequences, and is what game code derives from.
//
// Life of a Behaviour:
//   Awake      once, when its object is first active in the hierarchy (also
//              when the behaviour itself is disabled)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update
//   Update, LateUpdate   every frame while active and enabled
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, at the end of the frame it was destroyed in (only if it
//              was ever awoken)
// Objects built by a template or a scene builder get Awake/OnEnable after the
// whole tree is built, so they see their siblings and children.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Sequence;
class SequenceTask;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    template <typename T>
    T* GetComponent() const;

    // True between Destroy() and the end of the frame.
    bool IsBeingDestroyed() const { return destroyPending_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    template <typename T>
    friend T* ComponentCast(Component* c);
    GameObject* gameObject_ = nullptr;
    bool destroyPending_ = false;
    uint32_t typeIndex_ = UINT32_MAX;  // dense id of its most derived class, once attached
};

// A dense index for each component class, handed out on first sight. Every
// attached component carries its class's index, so lookups can test it in
// place of a full dynamic_cast.
uint32_t ComponentTypeIndex(const std::type_info& type);

namespace component_detail {
// Per target type T and per component class: 0 not yet known, 1 not a T,
// otherwise (offset << 2) | 2, the pointer adjustment from the Component to
// its T. The answer of dynamic_cast only depends on the most derived class,
// so it is worked out once per pair. Relaxed atomics: threads that race
// store the same value.
inline constexpr uint32_t kCastSlots = 512;
template <typename T>
struct CastSlots {
    static inline std::atomic<int32_t> slots[kCastSlots];
};
}  // namespace component_detail

// dynamic_cast<T*>(c) with the same answer, remembered per component class.
template <typename T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const uint32_t type = c->typeIndex_;
        if (type >= component_detail::kCastSlots) return dynamic_cast<T*>(c);
        std::atomic<int32_t>& slot = component_detail::CastSlots<std::remove_cv_t<T>>::slots[type];
        int32_t known = slot.load(std::memory_order_relaxed);
        if (known == 0) {
            T* cast = dynamic_cast<T*>(c);
            const auto offset =
                cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(c) : 0;
            known = cast ? static_cast<int32_t>(offset * 4) | 2 : 1;
            slot.store(known, std::memory_order_relaxed);
            return cast;
        }
        if (known == 1) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + (known >> 2));
    }
}

// Handle to a running sequence, for StopSequence. Null handles are fine.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Active in the hierarchy and enabled.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Runs the sequence at once up to its first wait. It stops by itself when
    // this object is deactivated or destroyed. Starting on an inactive object
    // does nothing and returns a null handle.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    // Sequences started on this behaviour that have not finished.
    size_t RunningSequenceCount() const;

private:
    friend class World;
    friend class GameObject;
    friend class SequenceScheduler;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered, OnDisable not yet
    bool started_ = false;
    bool destroyCalled_ = false;
    int32_t updateIndex_ = -1;
    uint32_t runningSequences_ = 0;
};

}  // namespace engine
