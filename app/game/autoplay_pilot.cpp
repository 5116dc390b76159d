#include "app/game/autoplay_pilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

#include "combat/player.h"
#include "foundation/options/option_manager.h"
#include "hud/ingame_ui.h"
#include "hud/pad_rules.h"
#include "hud/pad_ui.h"
#include "match/network_manager.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/time.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/turn_pad.h"
#include "world/ai_player.h"
#include "world/item_box.h"
#include "world/zombie.h"

namespace app {
namespace {

// An enemy this close is shot at; one closer than kTooClose is backed away from.
constexpr float kEngageRange = 30.0f;
constexpr float kTooClose = 6.0f;
// Boxes further than this are not walked to.
constexpr float kBoxRange = 40.0f;
// The aim error under which the shot button is held.
constexpr float kFireCone = 12.0f;
// Pixels a turning finger moves in one frame at most.
constexpr float kMaxDrag = 30.0f;
// Distances a grenade is thrown at.
constexpr float kThrowMin = 8.0f;
constexpr float kThrowMax = 20.0f;

float Yaw(const glm::vec3& v) {
    return glm::degrees(std::atan2(v.x, v.z));
}

float Wrap(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees - 180.0f;
}

bool Alive(const Unit* u) {
    return u && u->gameObject()->activeInHierarchy() && u->GetStatus() != UNIT_STATUS::DIE;
}

// The nearest living enemy within range: zombies not tamed by us, bots,
// and other players (not team-mates in the two-team mode).
const Unit* NearestEnemy(const Player& me, float range, bool playersOnly) {
    const glm::vec3 at = me.transform()->position();
    const bool teams = PlayManager::GetMode() == PLAY_MODE::TEAM_POINT;
    const int myActor = NetworkManager::GetLocalActor();
    const Unit* best = nullptr;
    float bestDistance = range;
    auto consider = [&](const Unit* u) {
        if (!Alive(u) || u == &me) return;
        const float d = glm::distance(u->transform()->position(), at);
        if (d < bestDistance) {
            bestDistance = d;
            best = u;
        }
    };
    if (!playersOnly)
        for (const Zombie* z : ObjectManager::GetZombieList())
            if (z && z->GetTeamID() != myActor) consider(z);
    for (const Player* p : ObjectManager::GetPlayerList())
        if (p && (!teams || p->GetTeamNumber() != me.GetTeamNumber())) consider(p);
    if (!playersOnly)
        for (const AIPlayer* ai : ObjectManager::GetAIList())
            if (ai && (!teams || ai->GetTeamNumber() != me.GetTeamNumber())) consider(ai);
    return best;
}

const ItemBox* NearestBox(const glm::vec3& at, float range) {
    const ItemBox* best = nullptr;
    float bestDistance = range;
    for (const ItemBox* box : ObjectManager::GetBoxList()) {
        if (!box || !box->gameObject()->activeInHierarchy()) continue;
        const float d = glm::distance(box->transform()->position(), at);
        if (d < bestDistance) {
            bestDistance = d;
            best = box;
        }
    }
    return best;
}

// Whether the ground a few steps along the heading is water.
bool WaterAhead(const glm::vec3& at, float yawDegrees) {
    const float yaw = glm::radians(yawDegrees);
    const glm::vec3 ahead = at + 3.0f * glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ahead + glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f),
                                  hit))
        return false;
    engine::GameObject* o = hit.gameObject();
    return o && o->layer() == engine::LayerMask::kWater;
}

// The screen rectangle of an interface object: min and max corners.
std::pair<glm::vec2, glm::vec2> ScreenRect(engine::GameObject* go) {
    auto corners = engine::RectTransform::Of(*go)->GetWorldCorners();
    return {glm::vec2(corners[0]), glm::vec2(corners[2])};
}

}  // namespace

float MatchPilot::Draw(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random_);
}

void MatchPilot::Release() {
    stick_.Lift();
    turn_.Lift();
}

void MatchPilot::Frame() {
    Player* me = ObjectManager::GetPlayer();
    PadUI* pad = PadUI::Current();
    const bool dead = me && me->GetStatus() == UNIT_STATUS::DIE;
    // The time limit ends the match by killing everyone: that is no death.
    if (dead && !wasDead_ && !PlayManager::IsGameOver()) ++deaths_;
    wasDead_ = dead;
    const bool playable = me && !dead && me->IsContol() && me->gameObject()->activeInHierarchy() &&
                          pad && pad->gameObject()->activeInHierarchy();
    if (!playable) {
        Release();
        return;
    }
    const glm::vec3 position = me->transform()->position();
    const glm::vec3 forward = me->transform()->forward();
    const Unit* enemy = NearestEnemy(*me, kEngageRange, playersOnly_);
    glm::vec3 enemyAt = enemy ? enemy->transform()->position() : glm::vec3(0.0f);
    if (Throw(enemy ? &enemyAt : nullptr)) return;
    if (!touch::CentreOf(PadUI::GetControllerUI())) {
        Release();
        return;
    }
    const ItemBox* box = enemy ? nullptr : NearestBox(position, kBoxRange);
    glm::vec3 boxAt = box ? box->transform()->position() : glm::vec3(0.0f);
    Steer(position, forward, enemy ? &enemyAt : nullptr, box ? &boxAt : nullptr);
    UseItems();
}

void MatchPilot::Steer(const glm::vec3& position, const glm::vec3& forward, const glm::vec3* enemy,
                       const glm::vec3* box) {
    const float now = engine::Time::time();
    const float facing = Yaw(forward);

    // Roaming: a new heading now and then, and at once when stuck.
    if (now >= nextRoam_) {
        roamYaw_ = facing + Draw(-120.0f, 120.0f);
        nextRoam_ = now + Draw(3.0f, 6.0f);
    }
    if (glm::distance(position, stuckAt_) > 1.0f) {
        stuckAt_ = position;
        stuckSince_ = now;
    } else if (now - stuckSince_ > 2.0f) {
        roamYaw_ = facing + 180.0f + Draw(-60.0f, 60.0f);
        nextRoam_ = now + 4.0f;
        stuckSince_ = now;
    }

    float lookYaw = roamYaw_;
    float walkYaw = roamYaw_;
    bool walk = true;
    if (enemy) {
        const glm::vec3 to = *enemy - position;
        lookYaw = Yaw(to);
        const float d = glm::length(glm::vec2(to.x, to.z));
        if (d < kTooClose)
            walkYaw = lookYaw + 180.0f;
        else
            walk = false;  // stand and shoot
    } else if (box) {
        lookYaw = walkYaw = Yaw(*box - position);
    }

    // Water ahead drowns: a person turns away from it.
    if (walk && WaterAhead(position, walkYaw)) {
        roamYaw_ = walkYaw + 180.0f + Draw(-45.0f, 45.0f);
        nextRoam_ = now + 4.0f;
        walkYaw = roamYaw_;
        if (!enemy) lookYaw = roamYaw_;
    }

    // The move stick: the heading relative to where the character faces.
    if (std::optional<glm::vec2> centre = touch::CentreOf(PadUI::GetControllerUI())) {
        if (!walk) {
            stick_.Lift();
        } else {
            const float rel = glm::radians(Wrap(walkYaw - facing));
            const glm::vec2 at = *centre + 90.0f * glm::vec2(std::sin(rel), std::cos(rel));
            if (!stick_.down())
                stick_.Press(*centre);
            else
                stick_.MoveTo(at);
        }
    }

    const float error = Wrap(lookYaw - facing);
    Turn(error, enemy && std::abs(error) < kFireCone);
}

void MatchPilot::Turn(float degrees, bool armed) {
    PadUI* pad = PadUI::Current();
    engine::TurnPad* turnPad = pad ? pad->_rotatePad.get() : nullptr;
    std::optional<glm::vec2> shot = touch::CentreOf(PadUI::GetShotUI());
    if (!turnPad || !shot || !turnPad->gameObject()->activeInHierarchy()) {
        turn_.Lift();
        return;
    }
    if (armed) ++armedFrames_;
    // A press arms the shot only where it begins: switching between aiming
    // and turning lifts the finger for one frame.
    if (turn_.down() && armed != turnArmed_) {
        turn_.Lift();
        return;
    }
    auto [low, high] = ScreenRect(turnPad->gameObject());
    const glm::vec2 rest = armed ? *shot : glm::vec2(shot->x, high.y - 120.0f);
    if (!turn_.down()) {
        turn_.Press(rest);
        turnArmed_ = armed;
        return;
    }
    const float perPixel = padrules::Turn(1.0f, OptionManager::GetTouchSensitivity());
    const float drag = std::clamp(degrees / perPixel, -kMaxDrag, kMaxDrag);
    glm::vec2 next = turn_.at() + glm::vec2(drag, 0.0f);
    if (next.x < low.x + 20.0f || next.x > high.x - 20.0f) {
        turn_.Lift();  // out of room: press again where it started
        return;
    }
    turn_.MoveTo(next);
}

bool MatchPilot::Throw(const glm::vec3* enemy) {
    Player* me = ObjectManager::GetPlayer();
    const float now = engine::Time::time();
    if (me->GetBombReady()) {
        // Aiming: one tap on the enemy where the screen shows it throws there;
        // when none is in sight, or the throw did not come, the bomb button
        // takes the aim back.
        Release();
        if (aimTapped_) {
            IngameUI* hud = IngameUI::Current();
            if (now > aimSince_ + 1.0f && hud) touch::Tap(hud->_bombOff.get(), kTapFinger);
            return true;
        }
        engine::Camera* camera = engine::Camera::main();
        const glm::vec3 screen =
            camera && enemy ? camera->WorldToScreenPoint(*enemy) : glm::vec3(-1.0f);
        if (screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f &&
            screen.x < static_cast<float>(engine::Screen::width()) &&
            screen.y < static_cast<float>(engine::Screen::height())) {
            engine::Input::InjectTap(glm::vec2(screen), kTapFinger);
            ++grenades_;
        }
        aimTapped_ = true;
        aimSince_ = now;
        nextThrow_ = now + 5.0f;
        return true;
    }
    aimTapped_ = false;
    if (!enemy || now < nextThrow_ || me->GetInventory(INVENTORY::BOMB) <= 0) return false;
    const float d = glm::distance(*enemy, me->transform()->position());
    IngameUI* hud = IngameUI::Current();
    if (d < kThrowMin || d > kThrowMax || !hud || hud->IsItemCasting()) return false;
    if (!touch::Tap(hud->_bombOn.get(), kTapFinger)) return false;
    nextThrow_ = now + 1.0f;  // the aim shows next frame
    Release();
    return true;
}

void MatchPilot::UseItems() {
    Player* me = ObjectManager::GetPlayer();
    IngameUI* hud = IngameUI::Current();
    const float now = engine::Time::time();
    if (!me || !hud || hud->IsItemCasting() || now < nextItem_) return;
    const float hp = me->GetHPRate();
    struct Use {
        INVENTORY kind;
        engine::GameObject* button;
        float below;  // used under this share of the full HP
    };
    const std::array<Use, 3> uses{Use{INVENTORY::HEAL, IngameUI::GetHealingPackUI(), 0.6f},
                                  Use{INVENTORY::BANDAGE, IngameUI::GetBandageUI(), 0.6f},
                                  Use{INVENTORY::DRINK, IngameUI::GetDrinkUI(), 0.9f}};
    for (const Use& use : uses) {
        if (hp >= use.below || me->GetInventory(use.kind) <= 0) continue;
        if (touch::Tap(use.button, kTapFinger)) {
            ++itemsUsed_;
            nextItem_ = now + 4.0f;
        }
        return;
    }
}

}  // namespace app
