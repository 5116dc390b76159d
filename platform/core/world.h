#pragma once
// The world owns every game object, keeps the loaded scenes, applies
// activation and destruction with their calls, and runs the Start/Update and
// LateUpdate passes of the frame. One world exists per Engine; game code
// reaches it through GameObject and the free functions, not directly.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/sequence_scheduler.h"

namespace engine {

class GameObject;
class Component;
class Behaviour;
class Transform;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent);
    void SetActive(GameObject& go, bool active);
    void SetEnabled(Behaviour& b, bool enabled);
    void Reparent(Transform& child, Transform* newParent);
    void Attach(GameObject& go, std::unique_ptr<Component> component);
    void Destroy(GameObject* go, float delaySeconds);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* go);
    void DontDestroyOnLoad(GameObject* go);
    void ReorderRoot(Scene& scene, GameObject& go, int index);
    size_t objectCount() const { return objects_.size(); }

    // While a construction is open, new objects and components get their
    // Awake/OnEnable only when the outermost construction closes, in
    // creation order, so builders can finish a whole tree first.
    void BeginConstruction();
    void EndConstruction();

    // Scenes.
    Scene* activeScene() const { return active_; }
    Scene* persistentScene() const { return persistent_.get(); }
    // Replaces the active scene with a new empty one of that name, destroying
    // every object of the old one (persistent objects stay).
    Scene* ReplaceActiveScene(std::string name);

    // Visits active objects of every loaded scene (active scene first, then
    // the persistent one), roots in order, each depth-first. The visitor
    // returns false to stop.
    void ForEachActiveObject(const std::function<bool(GameObject&)>& visit) const;
    GameObject* FindActiveByName(std::string_view name) const;

    // Frame passes.
    void RunStartAndUpdate();
    void RunLateUpdate();
    // Delayed destroys that are due, then every pending destroy.
    void ProcessDestroys(double now);

    SequenceScheduler& sequences() { return sequences_; }

private:
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };

    void AddRoot(GameObject& go, Scene* scene);
    void RemoveRoot(GameObject& go);
    void MoveToScene(GameObject& go, Scene* scene);
    void RefreshActivation(GameObject& root);
    void ApplyLiveState(GameObject& go);
    void ApplyLiveState(Behaviour& b);
    void MarkDestroyPending(GameObject& go);
    void DestroyTree(GameObject& go);
    void DestroyComponentNow(Component& c);
    void CompactUpdateList();
    void DestroyAllOf(Scene& scene);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unique_ptr<Scene> activeOwned_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;

    std::vector<Behaviour*> behaviours_;  // update order; null = removed
    bool updateListDirty_ = false;

    int constructionDepth_ = 0;
    std::vector<Ref<GameObject>> constructed_;

    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::vector<DelayedDestroy> delayed_;
    bool shuttingDown_ = false;

    SequenceScheduler sequences_;
};

// Opens a construction for the scope of a builder.
class ConstructionScope {
public:
    explicit ConstructionScope(World& w) : world_(w) { world_.BeginConstruction(); }
    ~ConstructionScope() { world_.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    World& world_;
};

}  // namespace engine
