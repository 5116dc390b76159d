/*
 * Picks a bot's target, closes in on it and fires, one step per walk of the tree. Run feeds three
 * timers that gate scanning, dodging and shooting; the last two advance only on frames when
 * MoveTarget reports that the target can be attacked. The target is held from frame to frame, and
 * the bot's battle flag goes with it: a scan that sees an enemy raises the flag, and dropping the
 * target for distance or scanning in vain without one lowers it.
 */
#include "world/battle_player.h"

#include <glm/glm.hpp>

#include "foundation/data/records/weapon_data.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "world/ai_player.h"
#include "world/bot_combat_rules.h"

namespace {

using Rules = BotCombatRules;

glm::vec3 Eye(const engine::Component& c) {
    return c.transform()->position() + glm::vec3(0.0f, Rules::EYE_HEIGHT, 0.0f);
}

float Distance2(const engine::Component& a, const engine::Component& b) {
    const glm::vec3 d = a.transform()->position() - b.transform()->position();
    return glm::dot(d, d);
}

// Tests activity, not life: a dead unit whose object is still active passes, and AttackTarget is
// what lets go of it.
bool Usable(const Unit* unit) {
    return unit && unit->gameObject()->activeInHierarchy();
}

// In the two-team mode: the chicken is carried by someone of the bot's team.
bool TeamMateCarriesChicken(const AIPlayer& bot) {
    if (PlayManager::GetMode() != PLAY_MODE::TEAM_POINT || !ObjectManager::FindChicken())
        return false;
    engine::GameObject* holder = ObjectManager::FindChickenObject();
    const Player* carrier = holder ? holder->GetComponent<Player>() : nullptr;
    return carrier && carrier->HaveChicken() && carrier->GetTeamNumber() == bot.GetTeamNumber();
}

}  // namespace

BattlePlayer::BattlePlayer(AIPlayer* player) : _player(player) {
    _moveTime = Rules::DodgeInterval();
    // A null player still gets a valid scan period, from the default level.
    _findTime = Rules::FindTime(player ? player->GetAILevel() : Rules::DEFAULT_LEVEL);
}

bool BattlePlayer::Run() {
    AIPlayer* bot = _player.get();
    if (!bot) return false;
    const float dt = engine::Time::deltaTime();
    _findTimer += dt;
    FindTarget();
    // The battle flag alone keeps this leaf in charge, so a Selector above it tries no later
    // child.
    if (!Usable(_targetPlayer.get()) && !bot->IsBattle()) return false;
    if (!MoveTarget()) return true;
    _attackTimer += dt;
    _moveTimer += dt;
    AttackTarget();
    return true;
}

void BattlePlayer::FindTarget() {
    AIPlayer* bot = _player.get();
    if (!bot || _findTimer <= _findTime) return;
    _findTimer = 0.0f;
    if (bot->GetMainWeaponData() && bot->GetMountWeaponSlot() != Player::MAIN_WEAPON_SLOT)
        bot->MountWeapon(Player::MAIN_WEAPON_SLOT);

    const bool ignoreZombies =
        PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && ObjectManager::EnemyChicken(bot);
    const int team = bot->GetTeamNumber();
    const glm::vec3 eye = Eye(*bot);
    const glm::vec3 forward = bot->transform()->forward();
    // Shrinks with each accepted unit, so the nearest wins. Visible enemies at 20, 12 and 15 m
    // take it from 900 to 400 to 144, and the third fails at 225.
    float best = Rules::DETECT_RANGE * Rules::DETECT_RANGE;
    for (Unit* unit : ObjectManager::GetUnitList()) {
        if (!unit || unit == bot || !unit->gameObject()->activeInHierarchy()) continue;
        // Team 0 means no team: such a bot may target anyone, others with team 0 included.
        if (team != 0 && team == unit->GetTeamNumber()) continue;
        if (ignoreZombies && unit->GetUnitType() == UNIT_TYPE::ZOMBIE) continue;
        // Nearer than the best so far before the costlier sight test.
        const float d2 = Distance2(*bot, *unit);
        if (d2 >= best || !unit->IsLive()) continue;
        if (!FindVisibleTargets(eye, forward, Eye(*unit))) continue;
        _targetPlayer = unit;
        // Raised inside the loop, so units tested later in this same scan are already judged by
        // the in-battle view angle.
        bot->SetBattle(true);
        best = d2;
    }
    // An untouched best means nobody was seen. A target held from an earlier scan survives that
    // and keeps the battle going.
    if (best >= Rules::DETECT_RANGE * Rules::DETECT_RANGE && !_targetPlayer) bot->SetBattle(false);
}

bool BattlePlayer::FindVisibleTargets(const glm::vec3& eye, const glm::vec3& forward,
                                      const glm::vec3& targetEye) {
    AIPlayer* bot = _player.get();
    if (!bot) return false;
    const glm::vec3 to = targetEye - eye;
    const float d2 = glm::dot(to, to);
    // Answers before the view cone and the ray, so viewAngle keeps its previous value here.
    if (bot->IsAssassin()) return Rules::AssassinNotices(d2);
    viewAngle = Rules::ViewAngle(bot->IsBattle(), TeamMateCarriesChicken(*bot));
    // Both eyes at one point leave no direction, and the division below would be by zero.
    if (d2 <= 0.0f) return true;
    const float distance = std::sqrt(d2);
    const glm::vec3 dir = to / distance;
    if (!Rules::InView(forward, dir, viewAngle)) return false;
    // The ray ends at the target's eye, so an obstacle behind it does not hide it.
    return !engine::Physics::Raycast(eye, dir, distance, bot->GetObstacleLayer());
}

bool BattlePlayer::MoveTarget() {
    AIPlayer* bot = _player.get();
    Unit* target = _targetPlayer.get();
    if (!bot || !Usable(target)) return false;
    if (bot->IsCast()) bot->SetCast(false);
    const WeaponInventory* mounted = bot->GetMountedWeapon();
    if (!mounted || !mounted->_data) return false;
    const bool zombie = target->GetUnitType() == UNIT_TYPE::ZOMBIE;
    _targetNear = zombie ? Rules::ZOMBIE_REACH : 0.0f;
    const glm::vec3 at = target->transform()->position();
    switch (Rules::DistanceBand(Distance2(*bot, *target), mounted->_data->_distance, zombie)) {
        case Rules::Band::DROP:
            _targetPlayer.reset();
            bot->SetBattle(false);
            return false;
        case Rules::Band::CHASE:
            bot->AgentMove(at);
            return false;
        case Rules::Band::CHECK_SIGHT:
            // Sight is tested only for a bot with a shot point. When the target is unseen, the two
            // HP rates decide between chasing it and attacking from here.
            if (bot->GetShotPoint() &&
                !FindVisibleTargets(Eye(*bot), bot->transform()->forward(), Eye(*target)) &&
                Rules::ChaseUnseen(bot->GetHPRate(), target->GetHPRate())) {
                bot->AgentMove(at);
                return false;
            }
            return true;
        case Rules::Band::ATTACK:
            return true;
    }
    return true;
}

void BattlePlayer::AttackTarget() {
    AIPlayer* bot = _player.get();
    Unit* target = _targetPlayer.get();
    if (!bot || !target) return;
    engine::Transform* self = bot->transform();

    // The follow value carries over between frames, while the fraction is this frame's share of
    // the turn.
    const Rules::Aim aim = Rules::FollowAim(_followAim, bot->GetAim(), engine::Time::deltaTime());
    _followAim = aim.followAim;
    // Upright: the bot turns about its vertical axis only.
    glm::vec3 to = target->transform()->position() - self->position();
    to.y = 0.0f;
    // A target straight above or below leaves no heading once y is dropped, so the bot keeps its
    // rotation.
    if (glm::dot(to, to) > 1e-8f)
        self->SetRotation(Rules::Lerp(self->rotation(), Rules::LookRotation(to), aim.fraction));

    if (_moveTimer > _moveTime) {
        _moveTimer = 0.0f;
        _moveTime = Rules::DodgeInterval();
        const bool melee = target->GetUnitType() == UNIT_TYPE::ZOMBIE && target->GetWeaponData() &&
                           target->GetWeaponData()->_type != WEAPON_TYPE::RANGE;
        _randomPos = Rules::DodgeOffset(
            Rules::Retreats(bot->GetHPRate(), target->GetHPRate(), melee), self->forward());
        bot->AgentMove(self->position() + _randomPos);
    }

    // Only once the weapon has cooled down: the cooldown left shrinks while
    // the timer grows, so comparing the two alone would fire at twice the
    // weapon's rate.
    const float cooldown = bot->GetCurrentShotDelay();
    // With 0.3 s of cooldown left nothing fires however far the timer has run; at 0 any positive
    // timer passes.
    if (_attackTimer <= cooldown || cooldown > 0.0f) return;
    const int team = bot->GetTeamNumber();
    // A target that is now on the bot's own team gets no shot and is released below.
    if (team == 0 || team != target->GetTeamNumber()) {
        _attackTimer = 0.0f;
        bot->Shot();
        // A living target is kept for the next shot; a dead one falls through and is released.
        if (target->IsLive()) return;
    }
    _targetPlayer.reset();
}
