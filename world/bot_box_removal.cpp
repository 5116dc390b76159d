#include "world/bot_box_removal.h"

#include "platform/core/game_object.h"
#include "world/item_box.h"

bool BotBoxRemoval::Available(const ItemBox* box) {
    // A box this client's own player has asked for is his unless refused.
    return box && !box->IsBeingDestroyed() && !box->IsTaken() &&
           box->gameObject()->activeInHierarchy();
}
