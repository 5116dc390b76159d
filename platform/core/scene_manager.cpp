/*
 * Keeps scene builders by name and one slot for a requested load, which Process empties at the end
 * of the frame. Process swaps the active scene, runs the builder inside a ConstructionScope, marks
 * an asynchronous operation done and then calls the listeners. The static functions at the end
 * forward to the current engine's loader or to the current world.
 */
#include "platform/core/scene_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace engine {

void SceneLoader::Register(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneLoader::IsRegistered(std::string_view name) const {
    return builders_.count(name) > 0;
}

bool SceneLoader::Load(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Errorf("no scene named \"{}\"", name);
        return false;
    }
    // There is one slot, so a later request made before Process runs replaces an earlier one.
    pending_ = std::make_unique<Pending>(Pending{std::string(name), nullptr});
    return true;
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadAsync(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Errorf("no scene named \"{}\"", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pending_ = std::make_unique<Pending>(Pending{std::string(name), op});
    return op;
}

int SceneLoader::AddLoadedListener(std::function<void(Scene&)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void SceneLoader::RemoveLoadedListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void SceneLoader::Process() {
    if (!pending_) return;
    // The first pass over an asynchronous load only counts the frame and reports 0.5; the second
    // finds framesWaited_ at 1 and switches. A plain load has no op and switches on its first
    // pass.
    if (pending_->op && pending_->op->framesWaited_++ == 0) {
        pending_->op->progress_ = 0.5f;
        return;
    }
    // Emptied before the builder and the listeners run, so a load they ask for lands in a free
    // slot and waits for the next Process.
    std::unique_ptr<Pending> load = std::move(pending_);
    World& world = World::Current();
    Scene* scene = world.ReplaceActiveScene(load->name);
    {
        ConstructionScope scope(world);
        // The name was checked when the load was asked for and builders are never removed, so at()
        // finds it.
        builders_.at(load->name)();
    }
    if (load->op) {
        load->op->progress_ = 1.0f;
        load->op->done_ = true;
    }
    Log::Debugf("scene loaded {}", load->name);
    // Looping over a copy lets a listener add or remove listeners; one removed during the loop is
    // still called this time.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn(*scene);
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    Engine::Current().scenes().Register(std::move(name), std::move(builder));
}
bool SceneManager::LoadScene(std::string_view name) {
    return Engine::Current().scenes().Load(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Engine::Current().scenes().LoadAsync(name);
}
Scene* SceneManager::GetActiveScene() {
    return World::Current().activeScene();
}
int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    return Engine::Current().scenes().AddLoadedListener(std::move(listener));
}
void SceneManager::RemoveSceneLoadedListener(int id) {
    Engine::Current().scenes().RemoveLoadedListener(id);
}

}  // namespace engine
