/*
 * Ties a game object to its relay object and carries calls and streamed states between the two. An
 * outgoing call passes through Send, which checks its arguments against MatchProtocol; an incoming
 * one passes through Deliver, which checks the receiver, the arguments and the sender, in that
 * order, before the handler runs. On the controlling client TakeStreamState builds a stamped
 * state, and on a copy ReceiveStream unpacks it. All of this rests on object_, filled by the
 * constructor from a pending binding or later by Bind; a view id of 0 means unbound.
 */
#include "match/network_view.h"

#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_stream.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {

// The object the next view built in this client binds to, if any.
engine::EngineLocal<const relay::NetworkObject*> g_pending{nullptr};

// Count and types must match exactly, with no conversion: an Int where a Float is listed fails.
// The count comes first, so the loop can index args safely.
bool Fits(std::span<const relay::ValueType> types, const relay::ValueArray& args) {
    if (types.size() != args.size()) return false;
    for (size_t i = 0; i < types.size(); ++i)
        if (args[i].type() != types[i]) return false;
    return true;
}

}  // namespace

bool RpcInfo::FromOwner() const {
    if (!view) return false;
    if (view->GetOwnerID() == 0) return senderWasMaster;
    return sender == view->GetOwnerID();
}

NetworkView::NetworkView() {
    // A network instantiation binds the first view its template builds.
    if (const relay::NetworkObject* pending = g_pending) {
        // Copied, then cleared: the binding serves one view, and a second view from the same
        // template stays unbound until Bind.
        object_ = *pending;
        g_pending = nullptr;
    }
}

// Keeps the pointer, not a copy, so the object must live until the next view is built or null is
// set.
void NetworkView::SetPendingBinding(const relay::NetworkObject* object) {
    g_pending = object;
}

void NetworkView::Bind(const relay::NetworkObject& object) {
    object_ = object;
}

bool NetworkView::IsMine() const {
    if (!IsBound()) return false;
    relay::Client* c = NetworkManager::GetClient();
    // In a room the relay client decides; outside one the recorded owner does, and owner 0 matches
    // nobody.
    if (c && NetworkManager::InRoom()) return c->IsControlledHere(object_.viewId);
    return object_.owner != 0 && object_.owner == NetworkManager::GetLocalActor();
}

void NetworkView::UnregisterRpc(std::string_view method) {
    auto it = receivers_.find(method);
    if (it != receivers_.end()) receivers_.erase(it);
}

bool NetworkView::HasRpc(std::string_view method) const {
    return receivers_.find(method) != receivers_.end();
}

std::vector<std::pair<std::string, std::vector<relay::ValueType>>> NetworkView::Receivers() const {
    std::vector<std::pair<std::string, std::vector<relay::ValueType>>> out;
    for (const auto& [name, receiver] : receivers_) out.emplace_back(name, receiver.types);
    return out;
}

bool NetworkView::Send(std::string_view method, relay::RpcTarget target, relay::ValueArray args) {
    if (!IsBound()) return false;
    // A method the protocol does not list skips this check.
    if (std::optional<RpcSpec> spec = MatchProtocol::Find(method);
        spec && !Fits(spec->args, args)) {
        engine::Log::Errorf("{} not sent: its arguments do not fit the protocol", method);
        return false;
    }
    relay::Client* c = NetworkManager::GetClient();
    return c && c->Rpc(object_.viewId, std::string(method), target, args);
}

void NetworkView::Deliver(const relay::RpcCall& call) {
    auto it = receivers_.find(call.method);
    if (it == receivers_.end()) {
        engine::Log::Debugf("{} on view {} has no receiver; dropped", call.method, call.viewId);
        return;
    }
    // Must precede the call: the invoker indexes the arguments by position without checking the
    // count.
    if (!Fits(it->second.types, call.args)) {
        engine::Log::Errorf("{} on view {} with arguments that do not fit; dropped", call.method,
                            call.viewId);
        return;
    }
    RpcInfo info{call.sender, call.senderWasMaster, this};
    if (std::optional<RpcSpec> spec = MatchProtocol::Find(call.method)) {
        bool allowed =
            spec->sender == RpcSender::ANYONE ||
            (spec->sender == RpcSender::MASTER && info.FromMaster()) ||
            (spec->sender == RpcSender::MASTER_OR_OWNER && (info.FromMaster() || info.FromOwner()));
        if (!allowed) {
            engine::Log::Errorf("{} on view {} from player {}, who may not send it; dropped",
                                call.method, call.viewId, call.sender);
            return;
        }
    }
    // A copy: the receiver may unregister itself while it runs.
    Invoker invoke = it->second.invoke;
    // Since a copy runs, changes a handler makes to its by-value captures are lost after the call.
    invoke(call.args, info);
}

void NetworkView::SetObserved(NetworkObserved* observed) {
    observed_ = observed;
    // An observed object that is not a Behaviour leaves this null, and GetObserved then returns
    // null.
    observedOwner_ = dynamic_cast<engine::Behaviour*>(observed);
}

NetworkObserved* NetworkView::GetObserved() const {
    // Only while the component lives.
    return observedOwner_ ? observed_ : nullptr;
}

bool NetworkView::RequestOwnership() {
    relay::Client* c = NetworkManager::GetClient();
    return IsBound() && c && c->RequestOwnership(object_.viewId);
}

void NetworkView::ChangeOwner(int32_t owner) {
    const int32_t previous = object_.owner;
    // Written before the listeners run, so they already see the new owner.
    object_.owner = owner;
    if (previous == owner) return;
    for (NetworkOwnershipListener* l : gameObject()->GetComponents<NetworkOwnershipListener>())
        l->OnOwnershipChanged(owner, previous);
}

void NetworkView::ReceiveStream(const relay::ValueArray& payload) {
    NetworkObserved* observed = GetObserved();
    // [0] the sender's clock in seconds, then the component's own values.
    if (!observed || payload.empty() || !payload[0].IsDouble()) return;
    const relay::ValueArray rest(payload.begin() + 1, payload.end());
    observed->OnStreamRead(rest, payload[0].AsDouble());
}

bool NetworkView::TakeStreamState(double now, double interval, relay::ValueArray& out) {
    NetworkObserved* observed = GetObserved();
    if (!observed || !IsBound()) return false;
    // A tick that falls on a frame is due on it, however the two times round.
    constexpr double kSlack = 1e-6;
    const bool due = now + kSlack >= nextStreamAt_;
    if (!due && !observed->HasStreamChange()) return false;
    // A steady rate; after a pause the next tick counts from now. A state
    // sent early (come to rest) keeps the ticks where they were.
    if (due)
        nextStreamAt_ =
            now + kSlack >= nextStreamAt_ + interval ? now + interval : nextStreamAt_ + interval;
    out.clear();
    // The stamp goes first because ReceiveStream reads it at [0]; OnStreamWrite must append, not
    // clear.
    out.emplace_back(now);
    observed->OnStreamWrite(out);
    return true;
}

void NetworkView::OnDestroy() {
    if (NetworkManager::GetMaster() == this) NetworkManager::SetMaster(nullptr);
}
