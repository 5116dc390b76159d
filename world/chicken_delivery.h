#pragma once
// When a chicken carrier delivers at his team's zone: alive, active, in
// human form, of the zone's team, carrying the chicken, and within about
// 5.5 m (squared distance at most 30).

struct ChickenCarrier {
    bool alive = true;
    bool active = true;
    bool zombieForm = false;
    int teamNumber = 0;
    bool hasChicken = false;
    float squaredDistance = 0.0f;  // to the zone
};

class ChickenDelivery {
public:
    static constexpr float PICKUP_AREA = 30.0f;

    static bool Delivers(const ChickenCarrier& c, int zoneTeam);
};
