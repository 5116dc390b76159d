#pragma once
// The network view: the component that ties a game object to its relay
// object (view id, owner, instantiation data) and carries the remote calls
// made through it. Receivers register by method name with their argument
// types; a call whose name has no receiver, whose arguments do not fit, or
// whose sender the protocol does not accept for that call is logged and
// dropped, so a receiver only ever sees well-formed calls from an allowed sender.
//
//   view->RegisterRpc<float>(rpc::RpcRoomTime, [](float t, const RpcInfo& info) { ... });
//   view->RPC(rpc::RpcRoomTime, relay::RpcTarget::All(), 12.5f);
//
// A view made by NetworkManager's instantiation is bound before any
// component of its object wakes, so Awake can read the view id and the
// instantiation data. A view stays readable after the room is left.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/relay/client_types.h"
#include "platform/relay/protocol.h"

class NetworkObserved;
class NetworkView;

// A component told when the view's owner changes (a zombie taken over
// starts or stops its agent). Every such component of the view's object hears it.
class NetworkOwnershipListener {
public:
    virtual ~NetworkOwnershipListener() = default;
    virtual void OnOwnershipChanged(int32_t owner, int32_t previousOwner) = 0;
};

// The relay's message information, handed to receivers as their last argument.
struct RpcInfo {
    int32_t sender = 0;            // actor number of the calling client
    bool senderWasMaster = false;  // the relay's stamp: the caller was master when it called
    NetworkView* view = nullptr;   // the view the call came through

    // The caller was the master client.
    bool FromMaster() const { return senderWasMaster; }
    // The caller owns the view (for a room object nobody owns: the master,
    // which controls it).
    bool FromOwner() const;
};

namespace rpcarg {

template <typename T>
struct Traits;
template <>
struct Traits<int32_t> {
    static constexpr relay::ValueType type = relay::ValueType::Int;
    static int32_t Get(const relay::Value& v) { return v.AsInt(); }
};
template <>
struct Traits<float> {
    static constexpr relay::ValueType type = relay::ValueType::Float;
    static float Get(const relay::Value& v) { return v.AsFloat(); }
};
template <>
struct Traits<bool> {
    static constexpr relay::ValueType type = relay::ValueType::Bool;
    static bool Get(const relay::Value& v) { return v.AsBool(); }
};
template <>
struct Traits<std::string> {
    static constexpr relay::ValueType type = relay::ValueType::String;
    static std::string Get(const relay::Value& v) { return v.AsString(); }
};
template <>
struct Traits<glm::vec3> {
    static constexpr relay::ValueType type = relay::ValueType::Vector3;
    static glm::vec3 Get(const relay::Value& v) { return v.AsVector3(); }
};

}  // namespace rpcarg

class NetworkView : public engine::Behaviour {
public:
    NetworkView();

    int32_t GetViewID() const { return object_.viewId; }
    // The owning client's actor number; 0 for a room object nobody has taken.
    int32_t GetOwnerID() const { return object_.owner; }
    int32_t GetCreatorID() const { return object_.creator; }
    bool IsRoomObject() const { return object_.roomObject; }
    bool IsBound() const { return object_.viewId != 0; }
    const std::string& GetPath() const { return object_.path; }
    const relay::ValueArray& GetInstantiationData() const { return object_.data; }
    // This client drives the object: it owns it, or nobody present does and
    // this client is master.
    bool IsMine() const;

    template <typename... Args, typename F>
    void RegisterRpc(std::string method, F handler);
    void UnregisterRpc(std::string_view method);
    bool HasRpc(std::string_view method) const;
    // Every registered receiver: its name and argument types, by name.
    std::vector<std::pair<std::string, std::vector<relay::ValueType>>> Receivers() const;

    // Sends through this view. False when not in a room, unbound, or the
    // arguments do not fit the protocol's table for that call.
    template <typename... Args>
    bool RPC(std::string_view method, relay::RpcTarget target, const Args&... args) {
        return Send(method, target, relay::ValueArray{relay::Value(args)...});
    }
    bool Send(std::string_view method, relay::RpcTarget target, relay::ValueArray args);

    // The component whose state this view streams (one per view; null: none).
    void SetObserved(NetworkObserved* observed);
    NetworkObserved* GetObserved() const;
    // Asks the relay to hand this room object to this client.
    bool RequestOwnership();

    // NetworkManager's side.
    void Bind(const relay::NetworkObject& object);
    void SetOwner(int32_t owner) { object_.owner = owner; }
    // The owner changed: tells the object's ownership listeners.
    void ChangeOwner(int32_t owner);
    // A state from the controlling client, stamped with its clock; a copy
    // passes it to the observed component.
    void ReceiveStream(const relay::ValueArray& payload);
    // The controlling client: this frame's state when one is due (at the
    // stream rate, or at once when the state has come to rest); empty otherwise.
    bool TakeStreamState(double now, double interval, relay::ValueArray& out);
    void Deliver(const relay::RpcCall& call);
    // The next view constructed takes this object (null: none pending).
    static void SetPendingBinding(const relay::NetworkObject* object);

    void OnDestroy() override;

private:
    using Invoker = std::function<void(const relay::ValueArray&, const RpcInfo&)>;
    struct Receiver {
        std::vector<relay::ValueType> types;
        Invoker invoke;
    };
    template <typename... Args, typename F, size_t... I>
    static void Invoke(F& handler, const relay::ValueArray& a, const RpcInfo& info,
                       std::index_sequence<I...>) {
        handler(rpcarg::Traits<Args>::Get(a[I])..., info);
    }

    std::map<std::string, Receiver, std::less<>> receivers_;
    relay::NetworkObject object_;
    engine::Ref<engine::Behaviour> observedOwner_;  // the observed component as a component
    NetworkObserved* observed_ = nullptr;
    double nextStreamAt_ = 0.0;
};

template <typename... Args, typename F>
void NetworkView::RegisterRpc(std::string method, F handler) {
    Receiver r;
    r.types = {rpcarg::Traits<Args>::type...};
    r.invoke = [h = std::move(handler)](const relay::ValueArray& a, const RpcInfo& info) mutable {
        Invoke<Args...>(h, a, info, std::index_sequence_for<Args...>{});
    };
    receivers_[std::move(method)] = std::move(r);
}
