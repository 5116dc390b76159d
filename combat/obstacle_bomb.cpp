/*
 * Runs the area a grenade leaves behind, and the blinking light of a bomb model. Create places the
 * area and calls Initialize; Update then ages it, starts the fade, destroys it at the end and lets
 * FindTarget scan the units at intervals. Honey goes through one HoneyHolds record shared by the
 * areas of this client, so overlapping areas agree on who is slowed, while fire deals damage at
 * each scan. OnDestroy must give back the units a honey area still holds, or they would stay
 * slowed.
 */
#include "combat/obstacle_bomb.h"

#include <vector>

#include "combat/combat_state.h"
#include "combat/mine_rules.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/resources/resource_manager.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/light.h"

namespace {

// Handle serials are never reused in the process, so a unit that goes
// leaves no key a later unit could inherit.
HoneyHolds::Key KeyOf(const engine::Object* o) {
    return o->handleSerial();
}

}  // namespace

ObstacleBomb* ObstacleBomb::Create(const WeaponData* data, float radius, const glm::vec3& pos,
                                   int ownerID) {
    const engine::Template* area = data ? data->_damageEffect.get() : nullptr;
    if (!area) return nullptr;
    // On the ground where the bomb burst. Areas are not pooled: each lives
    // its time and is destroyed.
    engine::GameObject* o = engine::Instantiate(area, glm::vec3(pos.x, 0.0f, pos.z));
    auto* bomb = o ? o->GetComponentInChildren<ObstacleBomb>(true) : nullptr;
    if (!bomb) {
        if (o) engine::Destroy(o);
        return nullptr;
    }
    // Has to come before the first Update: with _time still 0 the area would count as expired and
    // be destroyed.
    bomb->Initialize(data, radius, ownerID);
    return bomb;
}

void ObstacleBomb::Initialize(const WeaponData* data, float radius, int id) {
    _data = data;
    _ownerID = id;
    // The template is sized for the record's radius: a record of 4 and a wanted radius of 6 give a
    // scale of 1.5. A record radius of 0 would divide by zero, so the scale stays 1.
    const float scale = data && data->_radius != 0.0f ? radius / data->_radius : 1.0f;
    transform()->SetLocalScale({scale, 1.0f, scale});
    // Kept squared to match GroundDistanceSq in FindTarget; a radius of 6 is stored as 36.
    _radius = radius * radius;
    _time = data ? data->_time : 0.0f;
    _duration = DEFAULT_DURATION;
    _ownerTeam = 0;
    if (const Player* thrower = ObjectManager::FindPlayer(id))
        _ownerTeam = thrower->GetTeamNumber();
}

void ObstacleBomb::OnEnable() {
    _timer = 0.0f;
    _findTime = 0.0f;
    _out = false;
    _ani = gameObject()->GetComponentInChildren<engine::Animator>(true);
}

void ObstacleBomb::Update() {
    const float dt = engine::Time::deltaTime();
    _timer += dt;
    // With a _time of 5 the fade starts once 4 seconds have passed. _out makes sure the animator
    // is told once.
    if (_timer > _time - FADE_OUT && !_out) {
        _out = true;
        if (engine::Animator* ani = _ani.get()) ani->SetBool("Out", true);
    }
    if (_timer > _time) {
        engine::Destroy(gameObject());
        return;
    }
    _findTime += dt;
    FindTarget();
}

bool ObstacleBomb::Spares(const Unit& unit) const {
    // Team 0 means the thrower was not found or had no team when the area was laid; then nobody is
    // spared.
    if (PlayManager::GetMode() != PLAY_MODE::TEAM_POINT || _ownerTeam == 0) return false;
    if (unit.GetTeamNumber() != _ownerTeam) return false;
    // The thrower itself is not spared by its own area.
    const auto* p = dynamic_cast<const Player*>(&unit);
    return !(p && p->GetID() == _ownerID);
}

void ObstacleBomb::SetHoney(Unit& unit, bool inside) {
    // Leave is called for units outside at each scan, even ones this area did not hold. Its answer
    // still counts the other areas, so a unit in a neighbouring honey area stays slowed whichever
    // area scans last.
    HoneyHolds& holds = combatstate::Honey();
    const bool held =
        inside ? holds.Enter(KeyOf(&unit), KeyOf(this)) : holds.Leave(KeyOf(&unit), KeyOf(this));
    unit.SetHoney(held);
}

void ObstacleBomb::FindTarget() {
    if (_findTime < FIND_PERIOD) return;
    // Starts again from zero and drops the surplus: with frames of 0.04 s a scan comes at 0.12 s,
    // then again 0.12 s later.
    _findTime = 0.0f;
    const glm::vec3 centre = transform()->position();
    const WeaponData* fire = DataManager::GetWeaponData("FireBomb");
    const std::vector<Unit*> units = ObjectManager::GetUnitList();
    for (Unit* unit : units) {
        // A dead unit is skipped whether inside or out, so its honey hold lasts until the area
        // ends or ForgetUnit is called.
        if (!unit || !unit->IsLive() || Spares(*unit)) continue;
        const bool inside =
            MineRules::GroundDistanceSq(unit->transform()->position(), centre) <= _radius;
        if (_type == BOMB_TYPE::HONEY) {
            SetHoney(*unit, inside);
        } else if (_type == BOMB_TYPE::FIRE && inside && fire) {
            unit->Damage(fire->_power, false, _ownerID, fire->_id);
        }
    }
}

void ObstacleBomb::OnDestroy() {
    if (_type != BOMB_TYPE::HONEY) return;
    // EndArea names just the units no other area holds. They come as keys and are matched against
    // the present units, so one that is already gone is passed over.
    for (HoneyHolds::Key unit : combatstate::Honey().EndArea(KeyOf(this)))
        for (Unit* u : ObjectManager::GetUnitList())
            if (u && KeyOf(u) == unit) u->SetHoney(false);
}

bool ObstacleBomb::InHoney(const Unit* unit) {
    return combatstate::Honey().Held(KeyOf(unit));
}

void ObstacleBomb::ForgetUnit(const Unit* unit) {
    combatstate::Honey().Forget(KeyOf(unit));
}

// ---------------------------------------------------------------- pipe bomb

void PipeBomb::Start() {
    _light = gameObject()->GetComponentInChildren<engine::Light>(true);
}

void PipeBomb::Update() {
    engine::Behaviour* light = _light.get();
    if (!light) return;
    _lightTime += engine::Time::deltaTime();
    if (_lightTime > BLINK) {
        light->SetEnabled(!light->enabled());
        // Subtracting keeps the remainder, so the rhythm does not drift: a switch at 0.52 carries
        // 0.02 into the next half second.
        _lightTime -= BLINK;
    }
}
