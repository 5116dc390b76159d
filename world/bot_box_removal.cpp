#include "world/bot_box_removal.h"

#include "match/network_manager.h"
#include "match/network_view.h"
#include "platform/core/game_object.h"
#include "world/item_box.h"

void BotBoxRemoval::Remove(ItemBox& box) {
    engine::GameObject* object = box.gameObject();
    object->SetActive(false);
    NetworkView* view = box.GetView();
    // Outside a room (or for a box of this client's own) nobody else holds a copy.
    if (!view || !view->IsBound() || !NetworkManager::Destroy(view)) engine::Destroy(object);
}

bool BotBoxRemoval::Available(const ItemBox* box) {
    // A box this client's own player has asked for is his unless refused.
    return box && !box->IsBeingDestroyed() && !box->IsTaken() &&
           box->gameObject()->activeInHierarchy();
}
