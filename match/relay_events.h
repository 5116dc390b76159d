#pragma once
// The relay's room events for everyone who listens: the scene, the
// registry, mines and whatever else subscribes, each with its own handler.
// A subscription belongs to an object and ends with it; a handler that
// subscribes others while it runs does not call them for that event.
//
//   RelayEvents::SubscribePlayerLeft(this, [this](const relay::Player& p) { ... });
//
// NetworkManager raises them after its own single-slot callbacks.

#include <functional>

namespace engine {
class Object;
}
namespace relay {
struct Player;
}

class RelayEvents {
public:
    using PlayerHandler = std::function<void(const relay::Player&)>;
    using Handler = std::function<void()>;

    static void SubscribePlayerEntered(engine::Object* owner, PlayerHandler handler);
    static void SubscribePlayerLeft(engine::Object* owner, PlayerHandler handler);
    static void SubscribeMasterSwitched(engine::Object* owner, PlayerHandler handler);
    // The session with the relay ended (by request or lost).
    static void SubscribeDisconnected(engine::Object* owner, Handler handler);

    // NetworkManager's side.
    static void PlayerEntered(const relay::Player& player);
    static void PlayerLeft(const relay::Player& player);
    static void MasterSwitched(const relay::Player& newMaster);
    static void Disconnected();
    // Live subscriptions (tests).
    static size_t SubscriberCount();
};
