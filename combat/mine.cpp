#include "combat/mine.h"

#include "match/match_protocol.h"
#include "match/network_view.h"
#include "match/object_manager.h"

void Mine::Awake() {
    // Data: [0] power, [1] radius, [2] placer's view id, [3] team (two-team mode).
    if (NetworkView* view = GetComponent<NetworkView>()) {
        const relay::ValueArray& data = view->GetInstantiationData();
        if (data.size() > 2 && data[2].IsInt()) _placerViewID = data[2].AsInt();
    }
}

void Mine::Start() {
    ObjectManager::AddMine(this);
}

void Mine::OnDestroy() {
    ObjectManager::RemoveMine(this);
}

void Mine::Destroy() {
    NetworkView* view = GetComponent<NetworkView>();
    if (!view || !view->IsBound()) return;
    view->RPC(rpc::RpcDestroyMine, relay::RpcTarget::Master());
}
