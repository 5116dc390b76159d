// NetworkManager: the room's network objects as game objects, the calls
// made through their views, the local player's view and the send helpers.

#include <cmath>

#include "match/match_character.h"
#include "match/network_link.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"

namespace {

// Keeps one table of views, keyed by view id, that ties the relay's objects to game objects.
// Creation events build an object and register its view; stream, ownership, call and destruction
// events then find that view by id and act on it. Creating an object locally uses the same table:
// the relay client is asked first, then the result is looked up as a registered view. Outgoing
// traffic runs the other way, with due states gathered from the views this client controls and
// shots, hits and emoticons sent as calls through a view.
NetworkLink& L() {
    return NetworkLink::Get();
}

// Null when the relay made no object or when no view is registered under its id, so callers of
// both instantiate methods must check the result.
engine::GameObject* ObjectOf(const relay::NetworkObject* object) {
    if (!object) return nullptr;
    NetworkView* view = NetworkManager::FindView(object->viewId);
    return view ? view->gameObject() : nullptr;
}

}  // namespace

engine::GameObject* NetworkManager::Instantiate(const std::string& path, const glm::vec3& position,
                                                const glm::quat& rotation, uint8_t group,
                                                const relay::ValueArray& data) {
    relay::Client* c = GetClient();
    if (!c) return nullptr;
    // The lookup succeeds only if OnObjectCreated has already registered the view by the time the
    // client's call returns.
    return ObjectOf(c->Instantiate(path, position, rotation, group, data));
}

engine::GameObject* NetworkManager::InstantiateRoomObject(const std::string& path,
                                                          const glm::vec3& position,
                                                          const glm::quat& rotation, uint8_t group,
                                                          const relay::ValueArray& data) {
    relay::Client* c = GetClient();
    if (!c) return nullptr;
    return ObjectOf(c->InstantiateRoomObject(path, position, rotation, group, data));
}

// The table is left alone here; the entry and the game object go in OnObjectDestroyed. An unbound
// view is refused before its id is used.
bool NetworkManager::Destroy(NetworkView* view) {
    relay::Client* c = GetClient();
    if (!c || !view || !view->IsBound()) return false;
    return c->Destroy(view->GetViewID());
}

NetworkView* NetworkManager::FindView(int32_t viewId) {
    auto it = L().views.find(viewId);
    return it == L().views.end() ? nullptr : it->second.get();
}

void NetworkManager::OnObjectCreated(const relay::NetworkObject& object) {
    if (NetworkView* known = FindView(object.viewId)) {
        // Sent again (a refused destroy): the copy is still here.
        known->SetOwner(object.owner);
        return;
    }
    auto* tmpl = engine::Resources::Load<engine::Template>(object.path);
    if (!tmpl) engine::Log::Errorf("network object without a template: {}", object.path);
    // Set before the build so that a view can bind while its object is being constructed, and
    // cleared straight after so that views built later do not pick up this object.
    NetworkView::SetPendingBinding(&object);
    // Without a template an empty object is still created and given a view below, so the id stays
    // resolvable for later calls, streams and destruction.
    engine::GameObject* built = tmpl ? engine::Instantiate(tmpl, object.position, object.rotation)
                                     : engine::GameObject::Create(object.path);
    NetworkView::SetPendingBinding(nullptr);
    NetworkView* view = built->GetComponent<NetworkView>();
    if (!view) view = built->AddComponent<NetworkView>();
    // A view that took the pending binding during the build is already bound; one just added, or
    // one that did not take it, is bound here.
    if (!view->IsBound()) view->Bind(object);
    L().views[object.viewId] = view;
    // A late joiner's copy starts where the original was last streamed.
    if (object.hasStream && !view->IsMine()) view->ReceiveStream(object.lastStream);
}

void NetworkManager::OnObjectDestroyed(const relay::NetworkObject& object) {
    // Looked up before the erase, which would otherwise lose the only path from the id to the game
    // object.
    NetworkView* view = FindView(object.viewId);
    L().views.erase(object.viewId);
    if (view) engine::Destroy(view->gameObject());
}

void NetworkManager::OnOwnershipChanged(const relay::NetworkObject& object, int32_t) {
    if (NetworkView* view = FindView(object.viewId)) view->ChangeOwner(object.owner);
}

void NetworkManager::OnStream(const relay::NetworkObject& object, const relay::ValueArray& payload,
                              int32_t) {
    // The relay forwards only the controlling client's stream.
    NetworkView* view = FindView(object.viewId);
    if (view && !view->IsMine()) view->ReceiveStream(payload);
}

void NetworkManager::SendStreams() {
    relay::Client* c = GetClient();
    if (!c || !InRoom()) return;
    const double now = engine::Time::timeAsDouble();
    relay::ValueArray payload;
    for (const auto& [viewId, ref] : L().views) {
        NetworkView* view = ref.get();
        if (!view || !view->IsMine()) continue;
        // The view decides whether a state is due, given a spacing of 1/15 s, about 67 ms; nothing
        // is sent when it declines. One payload is reused across the views.
        if (view->TakeStreamState(now, 1.0 / STREAM_RATE, payload)) c->SendStream(viewId, payload);
    }
}

// ---------------------------------------------------------------- server time

uint32_t NetworkManager::GetServerTimestamp() {
    relay::Client* c = GetClient();
    // Zero also stands for having no client, so it does not prove that the clock reads zero.
    return c ? c->ServerTimestampMs() : 0;
}

double NetworkManager::GetServerTime() {
    // Double keeps every millisecond over the whole range; a float near 4294967 s could only step
    // by half a second.
    return GetServerTimestamp() / 1000.0;
}

double NetworkManager::ServerSecondsSince(double then) {
    return ServerSecondsBetween(GetServerTimestamp(), then);
}

double NetworkManager::ServerSecondsBetween(uint32_t nowMs, double then) {
    // In whole milliseconds, where unsigned subtraction carries the wrap.
    const auto thenMs = static_cast<uint32_t>(static_cast<int64_t>(std::llround(then * 1000.0)));
    // With then = 4294967.0 and nowMs = 500, thenMs is 4294967000 and the difference wraps to 796,
    // giving 0.796 s. A time ahead of now does not come out negative: 1 ms ahead yields
    // 4294967.295 s.
    const uint32_t elapsed = nowMs - thenMs;
    return elapsed / 1000.0;
}

void NetworkManager::OnRpc(const relay::RpcCall& call) {
    // A call for an object this client does not (or no longer) have is dropped.
    if (NetworkView* view = FindView(call.viewId)) view->Deliver(call);
}

// ---------------------------------------------------------------- local view

void NetworkManager::SetMaster(NetworkView* view) {
    _masterRelayView = view;
}

NetworkView* NetworkManager::GetMaster() {
    // May be null when no local view is set, which the send helpers treat as nothing to send.
    return _masterRelayView.value().get();
}

// ---------------------------------------------------------------- send helpers

void NetworkManager::SendShot(const glm::vec3& pos, const glm::vec3& forward, float angle) {
    NetworkView* view = GetMaster();
    if (!view) return;
    SendShot(view, view->GetOwnerID(), pos, forward, angle);
}

void NetworkManager::SendShot(NetworkView* view, int ownerID, const glm::vec3& pos,
                              const glm::vec3& forward, float angle) {
    if (!view) return;
    view->RPC(rpc::RpcShot, relay::RpcTarget::All(), pos, forward, angle, int32_t{ownerID});
}

namespace {

// Hits go to whoever applies the victim's damage: the master for a bot,
// the owning client for everyone else.
relay::RpcTarget HitTarget(MatchCharacter* p, NetworkView* view) {
    if (p->GetUnitType() == UNIT_TYPE::AI) return relay::RpcTarget::Master();
    return relay::RpcTarget::Player(view->GetOwnerID());
}

}  // namespace

// Only sends the call; no damage is applied here, even when the target is this client. The ownerID
// argument travels as given, while the receiver is chosen from the victim's view.
void NetworkManager::SendHit(MatchCharacter* p, float damage, bool headShot, int ownerID,
                             int weaponID) {
    NetworkView* view = p ? p->GetView() : nullptr;
    if (!view) return;
    view->RPC(rpc::RpcDamage, HitTarget(p, view), damage, headShot, int32_t{ownerID},
              int32_t{weaponID});
}

void NetworkManager::SendBombHit(MatchCharacter* p, float damage, float range, const glm::vec3& pos,
                                 int ownerID, int weaponID) {
    NetworkView* view = p ? p->GetView() : nullptr;
    if (!view) return;
    view->RPC(rpc::RpcBombDamage, HitTarget(p, view), damage, range, pos, int32_t{ownerID},
              int32_t{weaponID});
}

void NetworkManager::SendEmoticon(int emoticonId) {
    // A missing local view is passed on as null and dropped by the overload below.
    SendEmoticon(GetMaster(), emoticonId);
}

void NetworkManager::SendEmoticon(NetworkView* view, int emoticonId) {
    if (!view) return;
    view->RPC(rpc::RpcEmoticon, relay::RpcTarget::All(), int32_t{emoticonId});
}
