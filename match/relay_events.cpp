/*
 * Keeps four lists of callbacks, one per room event, and runs a list when its event is raised.
 * Subscribing appends an entry bound to its owner; raising drops the ended entries, calls a copy
 * of the rest in the order they subscribed, then drops ended ones again.
 */
#include "match/relay_events.h"

#include <utility>
#include <vector>

#include "match/owned_callback.h"
#include "platform/core/engine_local.h"

namespace {

template <typename... Args>
class EventList {
public:
    // A null owner or an empty function is ignored silently. Duplicates are not checked: an owner
    // that subscribes twice is called twice per event.
    void Add(engine::Object* owner, std::function<void(Args...)> fn) {
        if (!owner || !fn) return;
        list_.emplace_back(owner, std::move(fn));
    }
    void Raise(Args... args) {
        Prune();
        // A copy: handlers may subscribe or end subscriptions while they run.
        const std::vector<OwnedCallback<Args...>> now = list_;
        // Walks the copy because an Add from inside a handler can reallocate list_, which would
        // invalidate the iterators of a loop over it.
        for (const auto& cb : now) cb(args...);
        // Removes what ended while the handlers ran, so it does not wait for the next event.
        Prune();
    }
    // Prunes before counting, which is why it is not const.
    size_t size() {
        Prune();
        return list_.size();
    }

private:
    void Prune() {
        std::erase_if(list_, [](const OwnedCallback<Args...>& cb) { return !cb; });
    }
    std::vector<OwnedCallback<Args...>> list_;
};

struct Lists {
    EventList<const relay::Player&> entered;
    EventList<const relay::Player&> left;
    EventList<const relay::Player&> master;
    EventList<> disconnected;
};

// Each client has its own subscribers.
engine::EngineLocal<Lists> g_lists;

Lists& L() {
    return g_lists.value();
}

}  // namespace

void RelayEvents::SubscribePlayerEntered(engine::Object* owner, PlayerHandler handler) {
    L().entered.Add(owner, std::move(handler));
}

void RelayEvents::SubscribePlayerLeft(engine::Object* owner, PlayerHandler handler) {
    L().left.Add(owner, std::move(handler));
}

void RelayEvents::SubscribeMasterSwitched(engine::Object* owner, PlayerHandler handler) {
    L().master.Add(owner, std::move(handler));
}

void RelayEvents::SubscribeDisconnected(engine::Object* owner, Handler handler) {
    L().disconnected.Add(owner, std::move(handler));
}

void RelayEvents::PlayerEntered(const relay::Player& player) {
    L().entered.Raise(player);
}

void RelayEvents::PlayerLeft(const relay::Player& player) {
    L().left.Raise(player);
}

void RelayEvents::MasterSwitched(const relay::Player& newMaster) {
    L().master.Raise(newMaster);
}

void RelayEvents::Disconnected() {
    L().disconnected.Raise();
}

size_t RelayEvents::SubscriberCount() {
    Lists& l = L();
    return l.entered.size() + l.left.size() + l.master.size() + l.disconnected.size();
}
