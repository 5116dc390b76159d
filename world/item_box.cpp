#include "world/item_box.h"

#include "match/object_manager.h"

void ItemBox::Awake() {
    ObjectManager::AddBox(this);
}

void ItemBox::OnDestroy() {
    ObjectManager::RemoveBox(this);
    ObjectManager::RemovePickableWeapon(this);
}
