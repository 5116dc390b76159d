/*
 * Owns the game objects and carries them from creation through their callbacks to removal. Changes
 * of activity, enabling or parent settle the flags first and then reach ApplyLiveState, which
 * decides whether a behaviour gets Awake, OnEnable or OnDisable. Destroy only queues;
 * ProcessDestroys later empties the queues through DestroyTree and DestroyComponentNow. The
 * object, root and behaviour lists store each entry's index in the entry itself, so removal needs
 * no search, and whatever moves an entry must rewrite that index. Removed roots and behaviours
 * leave null holes that are closed up later.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {
namespace {

// Children before parents, so a parent's OnDestroy still sees nothing of its
// children half-gone and every object is visited once.
void PostOrder(GameObject& go, std::vector<GameObject*>& out) {
    for (Transform* child : go.transform()->children()) PostOrder(*child->gameObject(), out);
    out.push_back(&go);
}

}  // namespace

World::World()
    : activeOwned_(new Scene("Untitled", false)),
      persistent_(new Scene("DontDestroyOnLoad", true)),
      active_(activeOwned_.get()) {}

World::~World() {
    shuttingDown_ = true;
    DestroyAllOf(*active_);
    DestroyAllOf(*persistent_);
    // OnDestroy calls in the persistent scene may create parentless objects, and CreateObject puts
    // those into the active scene, so it is emptied a second time.
    DestroyAllOf(*active_);
}

World& World::Current() {
    return Engine::Current().world();
}

World* World::CurrentOrNull() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->worldOrNull() : nullptr;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // The index must be taken before the push, as it is the slot the object is about to fill;
    // DestroyTree uses it to remove the object without a search.
    go->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));

    std::unique_ptr<Transform> t(new Transform());
    t->gameObject_ = go;
    t->typeIndex_ = ComponentTypeIndex(typeid(Transform));
    go->transform_ = t.get();
    // The transform is the first component, so DestroyTree, which pops components from the back,
    // destroys it last.
    go->components_.push_back(std::move(t));

    if (parent) {
        GameObject* p = parent->gameObject();
        go->scene_ = p->scene_;
        go->transform_->AttachToParent(*parent);
        go->activeInHierarchy_ = p->activeInHierarchy_;
    } else {
        AddRoot(*go, active_);
    }
    // While construction is open, ApplyLiveState skips the object, and EndConstruction makes up
    // for the missed callbacks.
    if (constructionDepth_ > 0) {
        go->constructing_ = true;
        constructed_.push_back(go);
    }
    return go;
}

void World::Attach(GameObject& go, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = &go;
    // typeid of the dereferenced pointer gives the most derived type, not Component.
    c->typeIndex_ = ComponentTypeIndex(typeid(*c));
    go.components_.push_back(std::move(component));
    if (auto* b = ComponentCast<Behaviour>(c)) {
        b->updateIndex_ = static_cast<int32_t>(behaviours_.size());
        behaviours_.push_back(b);
        // Awake and OnEnable can run inside this call, so the component must already be in both
        // lists by now.
        ApplyLiveState(*b);
    }
}

void World::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    RefreshActivation(go);
}

void World::SetEnabled(Behaviour& b, bool enabled) {
    if (b.enabled_ == enabled) return;
    b.enabled_ = enabled;
    ApplyLiveState(b);
}

// Works in three passes: settle the activity flags of the subtree, raise the versions, then send
// callbacks. A callback thus sees the final flags throughout the subtree instead of a
// half-switched one.
void World::RefreshActivation(GameObject& root) {
    Transform* parent = root.transform_->parent_;
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
    std::vector<Ref<GameObject>> changed;
    auto recurse = [&](auto& self, GameObject& go, bool above) -> void {
        bool now = above && go.activeSelf_;
        // An object switched off by itself under an inactive parent stops the walk here, since its
        // effective state was off before and still is.
        if (now == go.activeInHierarchy_) return;  // nothing below changes either
        go.activeInHierarchy_ = now;
        changed.push_back(&go);
        for (Transform* child : go.transform_->children_) self(self, *child->gameObject(), now);
    };
    recurse(recurse, root, parentActive);
    // A child switching on or off counts as a change to its parent, so the parent's version must
    // grow too.
    if (!changed.empty() && parent) parent->Touch();
    for (auto& ref : changed)
        if (GameObject* go = ref.get()) go->transform_->Touch();
    // References are looked up again for each object because an earlier callback may have
    // destroyed it.
    for (auto& ref : changed)
        if (GameObject* go = ref.get()) ApplyLiveState(*go);
}

void World::ApplyLiveState(GameObject& go) {
    // Callbacks may add components; index so the loop survives that.
    for (size_t i = 0; i < go.components_.size(); ++i)
        if (auto* b = ComponentCast<Behaviour>(go.components_[i].get())) ApplyLiveState(*b);
}

void World::ApplyLiveState(Behaviour& b) {
    GameObject& go = *b.gameObject_;
    // Objects still being built get their callbacks from EndConstruction, and torn-down ones must
    // get no more.
    if (go.constructing_ || go.tornDown_) return;
    // Sequences end when the object is inactive; disabling the behaviour alone does not stop them
    // here.
    if (!go.activeInHierarchy_) sequences_.StopAll(b);
    Ref<Behaviour> alive(&b);
    if (go.activeInHierarchy_ && !b.awoken_) {
        // Set before the call, so that a change made inside Awake cannot lead to a second Awake.
        b.awoken_ = true;
        b.Awake();
        // Awake may have destroyed this behaviour, and touching b after that would read freed
        // memory.
        if (!alive) return;
    }
    // Worked out after Awake, which may have disabled the behaviour or switched its object off; in
    // that case OnEnable is not sent.
    bool shouldLive = go.activeInHierarchy_ && b.enabled_ && b.awoken_;
    if (shouldLive && !b.live_) {
        b.live_ = true;
        b.OnEnable();
    } else if (!shouldLive && b.live_) {
        b.live_ = false;
        b.OnDisable();
    }
}

// The order matters: leave the old list, join the new one, then report the placement, and last
// send activity callbacks, which can run outside code and so must find the hierarchy complete.
void World::Reparent(Transform& child, Transform* newParent) {
    GameObject& go = *child.gameObject();
    if (newParent == child.parent_) return;
    if (newParent && (newParent == &child || newParent->IsChildOf(&child))) {
        Log::Errorf("cannot put \"{}\" under its own child \"{}\"", go.name_,
                    newParent->gameObject()->name_);
        return;
    }
    if (child.parent_) {
        child.DetachFromParent();
    } else {
        RemoveRoot(go);
    }
    if (newParent) {
        child.AttachToParent(*newParent);
        Scene* scene = newParent->gameObject()->scene_;
        if (scene != go.scene_) MoveToScene(go, scene);
    } else {
        // An object without a new parent stays in its own scene and goes to the end of the root
        // list.
        AddRoot(go, go.scene_ ? go.scene_ : active_);
    }
    child.PlacementChanged();
    RefreshActivation(go);
}

const std::vector<GameObject*>& Scene::rootObjects() const {
    // Callers must never see the null holes, so they are closed before the list is handed out.
    if (holes_ > 0) CloseUp();
    return roots_;
}

void Scene::AddRoot(GameObject& go) {
    go.rootIndex_ = roots_.size();
    roots_.push_back(&go);
}

void Scene::RemoveRoot(GameObject& go) {
    size_t at = go.rootIndex_;
    // The index is trusted only if the slot really holds this object; otherwise nothing is
    // removed.
    if (at >= roots_.size() || roots_[at] != &go) return;
    // Leaving a hole keeps the indices of later roots valid and avoids shifting them on each
    // removal.
    roots_[at] = nullptr;
    ++holes_;
    // Closes up once more than half the slots are holes: with 5 slots, the third removal gives 6 >
    // 5. The cost of shifting is thus spread over many removals.
    if (holes_ * 2 > roots_.size()) CloseUp();
}

void Scene::CloseUp() const {
    std::erase(roots_, nullptr);
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootIndex_ = i;
    holes_ = 0;
}

void World::AddRoot(GameObject& go, Scene* scene) {
    scene->AddRoot(go);
    go.scene_ = scene;
}

void World::RemoveRoot(GameObject& go) {
    if (!go.scene_) return;
    go.scene_->RemoveRoot(go);
}

void World::MoveToScene(GameObject& go, Scene* scene) {
    go.scene_ = scene;
    for (Transform* child : go.transform_->children_) MoveToScene(*child->gameObject(), scene);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The root moves with everything below it, even when a deep child was passed, because a tree
    // belongs to a single scene.
    GameObject* root = go->transform_->root()->gameObject();
    if (root->scene_ == persistent_.get()) return;
    // RemoveRoot finds the list through scene_, so it must run before AddRoot overwrites that
    // field.
    RemoveRoot(*root);
    AddRoot(*root, persistent_.get());
    MoveToScene(*root, persistent_.get());
}

void World::ReorderRoot(Scene& scene, GameObject& go, int index) {
    // Holes would count as positions and make index wrong, and the renumbering loop below would
    // dereference null.
    scene.CloseUp();
    auto& roots = scene.roots_;
    auto it = std::find(roots.begin(), roots.end(), &go);
    if (it == roots.end()) return;
    roots.erase(it);
    int at = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + at, &go);
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->rootIndex_ = i;
}

void World::Destroy(GameObject* go, float delaySeconds) {
    if (!go || go->tornDown_) return;
    if (delaySeconds > 0.0f) {
        // The due time is on the clock of Time::timeAsDouble, so the delay stretches or stops
        // whenever that time does. A zero or negative delay queues the object at once.
        delayed_.push_back({go, Time::timeAsDouble() + delaySeconds});
        return;
    }
    MarkDestroyPending(*go);
}

void World::MarkDestroyPending(GameObject& go) {
    // Marking covers the whole subtree, so a child of an object already queued is not queued
    // again.
    if (go.destroyPending_) return;
    auto mark = [](auto& self, GameObject& g) -> void {
        g.destroyPending_ = true;
        for (Transform* child : g.transform_->children_) self(self, *child->gameObject());
    };
    mark(mark, go);
    pendingObjects_.push_back(&go);
}

void World::Destroy(Component* c) {
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Errorf("a Transform cannot be destroyed; destroy \"{}\" instead",
                    c->gameObject_->name_);
        return;
    }
    // Keeps a component from entering the queue twice.
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
    pendingComponents_.push_back(c);
}

void World::DestroyImmediate(GameObject* go) {
    if (go) DestroyTree(*go);
}

void World::DestroyTree(GameObject& root) {
    if (root.tornDown_) return;
    std::vector<GameObject*> order;
    PostOrder(root, order);
    // Marked before any callback runs, so a Destroy call made from one of them on an object in
    // this tree queues nothing.
    for (GameObject* go : order) go->destroyPending_ = true;

    // Calls first, while the whole tree still stands.
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (auto& ref : refs) {
        GameObject* go = ref.get();
        if (!go || go->tornDown_) continue;
        // Indexing with a fresh size check lets callbacks add components without breaking the
        // loop.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto* b = ComponentCast<Behaviour>(go->components_[i].get());
            if (!b) continue;
            sequences_.StopAll(*b);
            if (b->live_) {
                b->live_ = false;
                b->OnDisable();
            }
        }
        // A second loop, so that each behaviour of the object has had its OnDisable before the
        // first OnDestroy. A behaviour that never woke gets no OnDestroy.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto* b = ComponentCast<Behaviour>(go->components_[i].get());
            if (b && b->awoken_ && !b->destroyCalled_) {
                b->destroyCalled_ = true;
                b->OnDestroy();
            }
        }
        go->tornDown_ = true;
    }

    // Then take the tree apart. Collect again: a callback may have added children.
    GameObject* top = refs.back().get();
    // Post-order puts the root last, so refs.back() is the root. If it is gone, a callback has
    // already destroyed it and there is nothing left to take apart.
    if (!top) return;
    order.clear();
    PostOrder(*top, order);
    if (top->transform_->parent_)
        top->transform_->DetachFromParent();
    else
        RemoveRoot(*top);
    for (GameObject* go : order) {
        for (auto& c : go->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                sequences_.StopAll(*b);
                // The slot is nulled, not erased, because an update loop may be indexing this list
                // right now; CompactUpdateList closes the gap later.
                if (b->updateIndex_ >= 0) behaviours_[b->updateIndex_] = nullptr;
                updateListDirty_ = true;
            }
        }
        // Child pointers are dropped without detaching, as the children are destroyed in this same
        // loop.
        go->transform_->children_.clear();
        while (!go->components_.empty()) go->components_.pop_back();
        size_t idx = go->worldIndex_;
        // The last object fills the freed slot, so nothing else shifts: removing index 1 of 5
        // moves the object at 4 to 1 and rewrites its index.
        if (idx != objects_.size() - 1) {
            std::swap(objects_[idx], objects_.back());
            objects_[idx]->worldIndex_ = idx;
        }
        objects_.pop_back();
    }
}

void World::DestroyComponentNow(Component& c) {
    GameObject& go = *c.gameObject_;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        sequences_.StopAll(*b);
        if (b->live_) {
            b->live_ = false;
            b->OnDisable();
        }
        if (b->awoken_ && !b->destroyCalled_) {
            b->destroyCalled_ = true;
            b->OnDestroy();
        }
        if (b->updateIndex_ >= 0) behaviours_[b->updateIndex_] = nullptr;
        updateListDirty_ = true;
    }
    // Searched after the callbacks, which may have changed the list. The erase destroys the
    // component, so c must not be used afterwards.
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&](auto& p) { return p.get() == &c; });
    if (it != go.components_.end()) go.components_.erase(it);
}

void World::ProcessDestroys(double now) {
    for (size_t i = 0; i < delayed_.size();) {
        // The small allowance keeps a due time missed only by round-off from waiting for another
        // call: 0.99999995 counts as 1.0.
        if (now + 1e-7 >= delayed_[i].due) {
            if (GameObject* go = delayed_[i].object.get()) MarkDestroyPending(*go);
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Repeats because OnDisable and OnDestroy may queue more; those are destroyed in this same
    // call.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        // The queue is moved out first, so that entries added by callbacks land in a fresh list
        // and not in the one being walked.
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.get()) DestroyComponentNow(*c);
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& ref : objs)
            if (GameObject* go = ref.get()) DestroyTree(*go);
    }
    CompactUpdateList();
}

// Shifts entries and renumbers them, so it must not run while an update loop is counting through
// the list.
void World::CompactUpdateList() {
    if (!updateListDirty_) return;
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i)
        behaviours_[i]->updateIndex_ = static_cast<int32_t>(i);
    updateListDirty_ = false;
}

void World::BeginConstruction() {
    ++constructionDepth_;
}

void World::EndConstruction() {
    // Only the outermost End of nested constructions releases the objects.
    if (--constructionDepth_ > 0) return;
    auto built = std::move(constructed_);
    constructed_.clear();
    // All flags are cleared before the first Awake, so that a callback which activates another
    // object of the same batch finds it ready.
    for (auto& ref : built)
        if (GameObject* go = ref.get()) go->constructing_ = false;
    for (auto& ref : built)
        if (GameObject* go = ref.get()) ApplyLiveState(*go);
}

void World::DestroyAllOf(Scene& scene) {
    // OnDestroy calls may create objects in this scene; those go too.
    while (scene.rootCount() > 0) {
        auto roots = scene.rootObjects();
        for (GameObject* go : roots) DestroyTree(*go);
    }
}

Scene* World::ReplaceActiveScene(std::string name) {
    // The objects point at their scene and are removed through it, so they must be gone before the
    // reset below frees it. The persistent scene is left alone.
    DestroyAllOf(*active_);
    CompactUpdateList();
    activeOwned_.reset(new Scene(std::move(name), false));
    active_ = activeOwned_.get();
    return active_;
}

void World::ForEachActiveObject(const std::function<bool(GameObject&)>& visit) const {
    // The active scene is visited before the persistent one, and a visitor that returns false ends
    // the search in both.
    for (Scene* scene : {active_, persistent_.get()}) {
        auto roots = scene->rootObjects();
        for (GameObject* go : roots)
            if (!go->Walk(false,
                          [&](const GameObject& g) { return visit(const_cast<GameObject&>(g)); }))
                return;
    }
}

GameObject* World::FindActiveByName(std::string_view name) const {
    size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = name.substr(0, slash);
        std::string_view rest = name.substr(slash + 1);
        // "Canvas/Panel" looks for Panel below an active root named Canvas; if that root lacks it,
        // later roots of the same name are tried.
        for (Scene* scene : {active_, persistent_.get()})
            for (GameObject* go : scene->rootObjects()) {
                if (go->name_ != rootName || !go->activeInHierarchy_) continue;
                Transform* t = rest.empty() ? go->transform_ : go->transform_->Find(rest);
                // Find also returns inactive objects, so the activity of the result is checked
                // here.
                if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
            }
        return nullptr;
    }
    GameObject* found = nullptr;
    ForEachActiveObject([&](GameObject& go) {
        if (go.name_ == name) found = &go;
        return found == nullptr;
    });
    return found;
}

void World::RunStartAndUpdate() {
    // The count is fixed up front, so behaviours added by a callback wait for the next run.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // started_ makes Start run once, in the first pass that finds the behaviour live. One that
        // is disabled keeps its Start until it is enabled.
        if (b && b->live_ && !b->started_) {
            b->started_ = true;
            b->Start();
        }
    }
    // A separate loop, so the Start calls of this pass are finished before the first Update. A
    // behaviour that went live too late for its Start is skipped until then.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_ && b->started_) b->Update();
    }
}

void World::RunLateUpdate() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // live_ is read again for each entry, because an earlier callback may have switched the
        // behaviour off or destroyed it.
        if (b && b->live_ && b->started_) b->LateUpdate();
    }
}

}  // namespace engine
