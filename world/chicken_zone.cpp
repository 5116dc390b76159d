#include "world/chicken_zone.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "combat/player.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/body.h"
#include "world/ai_player.h"

namespace {

// The delivery range, about 5.5 m.
const float kEffectRadius = std::sqrt(ChickenZone::PICKUP_AREA);

}  // namespace

ChickenZone* ChickenZone::Build(engine::GameObject& zone, int team) {
    auto* z = zone.AddComponent<ChickenZone>();
    z->_team = team;
    // A flat square over the delivery area, hidden between deliveries; an
    // object of its own at the zone, as the map's parts are drawn only
    // while no drawn body lies among them.
    engine::GameObject* effect = engine::GameObject::Create(zone.name() + " effect");
    effect->transform()->SetPosition(zone.transform()->position());
    auto* body = effect->AddComponent<engine::Body>();
    body->SetShape(engine::Body::Shape::Box);
    body->SetSize({2.0f * kEffectRadius, 0.05f, 2.0f * kEffectRadius});
    body->SetKind(engine::RenderKind::Effect);
    effect->SetActive(false);
    z->_effect = effect;
    return z;
}

void ChickenZone::Update() {
    if (!_player) _player = ObjectManager::GetPlayer();
    if (Player* local = _player.get()) Check(*local);
    // The master drives the bots, whether or not it has a player of its own.
    if (!NetworkManager::IsMasterClient()) return;
    for (AIPlayer* ai : ObjectManager::GetAIList())
        if (ai) Check(*ai);
}

void ChickenZone::Check(Player& carrier) {
    ChickenCarrier c;
    c.alive = carrier.IsLive();
    c.active = carrier.gameObject()->activeInHierarchy();
    c.zombieForm = carrier.IsZombieForm();
    c.teamNumber = carrier.GetTeamNumber();
    c.hasChicken = carrier.HaveChicken();
    const glm::vec3 d = carrier.transform()->position() - transform()->position();
    c.squaredDistance = glm::dot(d, d);
    if (!ChickenDelivery::Delivers(c, _team)) return;
    if (NetworkView* view = carrier.GetView())
        view->RPC(rpc::RpcChickenScore, relay::RpcTarget::All(), int32_t{carrier.GetID()});
}

void ChickenZone::PlayEffect() {
    if (!_effect) return;
    StartSequence(EffectRelease());
}

engine::Sequence ChickenZone::EffectRelease() {
    engine::Ref<engine::GameObject> effect = _effect;
    if (engine::GameObject* e = effect.get()) e->SetActive(true);
    co_await engine::WaitSeconds(EFFECT_TIME);
    if (engine::GameObject* e = effect.get()) e->SetActive(false);
}
