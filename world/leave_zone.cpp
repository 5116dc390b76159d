#include "world/leave_zone.h"

#include "match/object_manager.h"
#include "platform/core/game_object.h"

engine::Transform* LeaveZone::GetShipPos() const {
    return transform()->FindDeep("LookatPos");
}

void LeaveZone::Start() {
    ObjectManager::AddLeaveZone(this);
}

void LeaveZone::OnDestroy() {
    ObjectManager::RemoveLeaveZone(this);
}
