/*
 * Tests a delivery on a snapshot of the carrier, without touching game objects.
 */
#include "world/chicken_delivery.h"

bool ChickenDelivery::Delivers(const ChickenCarrier& c, int zoneTeam) {
    return c.alive && c.active && !c.zombieForm && c.teamNumber == zoneTeam && c.hasChicken &&
           c.squaredDistance <= PICKUP_AREA;
}
