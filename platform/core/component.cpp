/*
 * Numbers component classes and passes a behaviour's switches and sequences on to the current
 * World. Starting or stopping a sequence goes through the world's scheduler, which needs a world
 * to exist.
 */
#include "platform/core/component.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/sequence.h"
#include "platform/core/world.h"

namespace engine {

uint32_t ComponentTypeIndex(const std::type_info& type) {
    static std::mutex lock;
    static std::unordered_map<std::type_index, uint32_t> indices;
    std::lock_guard guard(lock);
    // The size is taken before the insert, so new classes get 0, 1, 2 and so on, and a known class
    // keeps its number.
    return indices.try_emplace(type, static_cast<uint32_t>(indices.size())).first->second;
}

Transform* Component::transform() const {
    return gameObject_->transform();
}

Behaviour::~Behaviour() {
    // The world may already be gone when a behaviour is destroyed, hence CurrentOrNull. With
    // nothing running it is not asked for at all.
    if (runningSequences_ > 0)
        if (World* w = World::CurrentOrNull()) w->sequences().StopAll(*this);
}

void Behaviour::SetEnabled(bool on) {
    // A behaviour not yet attached has no object to be active in, so only the flag changes.
    if (gameObject())
        World::Current().SetEnabled(*this, on);
    else
        enabled_ = on;
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Errorf("sequence not started: \"{}\" is inactive",
                    gameObject() ? gameObject()->name() : std::string("?"));
        return {};
    }
    return World::Current().sequences().Start(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceHandle handle) {
    if (handle) World::Current().sequences().Stop(handle);
}

void Behaviour::StopAllSequences() {
    World::Current().sequences().StopAll(*this);
}

size_t Behaviour::RunningSequenceCount() const {
    return runningSequences_;
}

}  // namespace engine
