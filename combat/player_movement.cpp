// Player: moving and turning under the stick, speed, footsteps, and the
// state stream that carries the owner's position to the copies.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/movement_rules.h"
#include "combat/player.h"
#include "foundation/data/records/skin_data.h"
#include "foundation/data/records/weapon_data.h"
#include "foundation/sound/sound_manager.h"
#include "match/network_view.h"
#include "platform/core/time.h"
#include "platform/physics/character_controller.h"
#include "platform/render/line_renderer.h"

namespace {

// The minigun slows its carrier, more while it is still cooling down.
constexpr float kMinigunFiringFactor = 0.5f;
constexpr float kMinigunFactor = 0.9f;
// Length of the aim line.
constexpr float kAimLineLength = 10.0f;
constexpr glm::vec3 kChest{0.0f, 0.75f, 0.0f};

}  // namespace

// GetSpeed and IsBoostMove both work from this snapshot, so they judge the same state. A player
// without a skin counts as no gentleman.
SpeedState Player::SpeedInputs() const {
    SpeedState s;
    s.speed = _stats._speed;
    s.playType = _playType;
    s.boostTime = _boostTime;
    s.boostMoveOnRate = _stats._boostMoveOnRate;
    s.boostMoveSpeed = _stats._boostMoveSpeed;
    s.zombieBoostTime = _zombieBoostTime;
    s.zombieBoostSpeed = _zombieBoostSpeed;
    s.gentleman = _skin && _skin->_type == SKIN::GENTLEMAN;
    s.masochism = _stats._masochism;
    s.maxHP = _maxHP;
    s.currentHP = _currentHP;
    return s;
}

float Player::GetSpeed() const {
    return MovementRules::GetSpeed(SpeedInputs());
}

bool Player::IsBoostMove() const {
    return MovementRules::IsBoostMove(SpeedInputs());
}

float Player::MinigunFactor() const {
    const WeaponInventory* mounted = GetMountedWeapon();
    // An empty hand or another weapon gives 1, which leaves both walking and turning in
    // ControlMove unchanged.
    if (!mounted || !mounted->_data || mounted->_data->_name != "Minigun") return 1.0f;
    return mounted->_shotDelay > 0.0f ? kMinigunFiringFactor : kMinigunFactor;
}

void Player::ControlMove(const glm::vec3& input, float r) {
    engine::CharacterController* controller = _controller.get();
    // A dead player or one without a controller neither walks nor turns, and the aim line stays
    // where it was.
    if (!controller || _status == UNIT_STATUS::DIE) return;
    engine::Transform* t = transform();

    // Only walking depends on this test; turning and the aim line below still run without control.
    if (IsContol() && gameObject()->activeInHierarchy()) {
        glm::vec3 m = input;
        const float q = glm::dot(m, m);
        // q is the squared length, so a diagonal of (1, 0, 1) gives 2 and is cut to length 1.
        // Shorter input keeps its length and walks more slowly.
        if (q > 1.0f) m = glm::normalize(m);
        float s = GetSpeed();
        const glm::vec3 world = t->rotation() * m;
        float angle = 0.0f;
        // Normalising a zero vector would give NaN, so a resting stick keeps the angle at 0.
        if (q > 0.0f) {
            const float c = glm::dot(glm::normalize(world), t->forward());
            // Rounding can push the dot product just past 1, where acos returns NaN. Pure strafing
            // gives 0 and thus 90 degrees.
            angle = glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
        }
        s *= MovementRules::AngleFactor(angle, _stats._minAngleSpeed, _currentShotSlow,
                                        _stats._bonusSlow);
        s *= MinigunFactor();
        // This replaces the speed instead of scaling it, so boosts, angle and minigun no longer
        // count. It must come after them.
        if (HaveChicken() || _honey) s = CHICKEN_SPEEED;
        // GetShotAngle reads this for the spread. Half stick at speed 4 gives q = 0.25 and stores
        // 1, while the controller moves at 2.
        _lastMoveSpeed = q * s;
        controller->SimpleMove(world * s);
    }

    if (r != 0.0f) {
        const float turn = r * MinigunFactor();
        // The turn is in degrees and multiplied from the left, so it goes around the world's up
        // axis. With r = 10 and a cooling minigun the player turns 5 degrees.
        t->SetRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 1.0f, 0.0f)) *
                       t->rotation());
    }

    engine::LineRenderer* line = _pointer.get();
    if (line && line->enabled() && _weaponData) {
        // Read after the turn, so the line follows the new facing.
        const glm::vec3 from = t->position() + kChest;
        line->SetPositions({from, from + t->forward() * kAimLineLength});
    }
}

glm::vec3 Player::GetShotingPosition() const {
    return transform()->position() + kChest + transform()->forward() * _stats._scope;
}

void Player::Warp(const glm::vec3& position, const glm::quat& rotation) {
    transform()->SetPositionAndRotation(position, rotation);
    // A jump to a spawn point is not a walk (no movement, no mission distance).
    _lastPos = position;
}

void Player::UpdateFootSound() {
    if (_playType == PLAY_TYPE::ZOMBIE) return;
    if (!_isMove) {
        // Standing still clears the timer, so the first step after a stop waits the full delay.
        _footSoundTime = 0.0f;
        return;
    }
    _footSoundTime += engine::Time::deltaTime();
    if (_footSoundTime < FOOT_SOUND_DELAY) return;
    // Subtracting keeps the overshoot: a frame that runs 0.02 s past the delay brings the next
    // step 0.02 s closer, and the rhythm does not drift.
    _footSoundTime -= FOOT_SOUND_DELAY;
    SoundManager::PlayEffect(_team == TEAM::PLAYER ? MY_FOOT_SOUND : OTHER_FOOT_SOUND,
                             transform()->position());
}

// ---------------------------------------------------------------- state stream

void Player::OnStreamWrite(relay::ValueArray& out) {
    // HasStreamChange compares the current pose with the one remembered here.
    _lastStreamPos = transform()->position();
    _lastStreamRot = transform()->rotation();
    out.emplace_back(_lastStreamPos);
    out.emplace_back(_lastStreamRot);
    // Hits land on the owner's client only; the copies show its HP (none
    // before the character's first initialisation).
    const bool hasHP = _maxHP > 0.0f;
    out.emplace_back(hasHP ? _currentHP : -1.0f);
    // The order position, rotation, HP, maximum must match the indexes in OnStreamRead. A maximum
    // of -1 makes the reader leave the HP out.
    out.emplace_back(hasHP ? _maxHP : -1.0f);
}

void Player::OnStreamRead(const relay::ValueArray& in, double sentAt) {
    // Position and rotation are required, while HP is optional, so a shorter message still moves
    // the copy.
    if (in.size() < 2 || !in[0].IsVector3() || !in[1].IsQuaternion()) return;
    const glm::vec3 position = in[0].AsVector3();
    const glm::quat rotation = in[1].AsQuaternion();
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return;
    StreamPose pose{position, rotation};
    if (in.size() >= 4 && in[2].IsFloat() && in[3].IsFloat()) {
        const float current = in[2].AsFloat();
        const float max = in[3].AsFloat();
        // Bad HP values drop only the HP; the pose is still pushed. A position that is not finite
        // has already dropped the whole message.
        if (std::isfinite(current) && std::isfinite(max) && max > 0.0f) {
            pose.hp = current;
            pose.maxHp = max;
        }
    }
    // The HP shows when the pose does, so it keeps the stream's own timing.
    _follower.Push(sentAt, engine::Time::timeAsDouble(), pose);
}

bool Player::HasStreamChange() const {
    // True is returned only for a player who stands still but whose pose differs from the last one
    // written, such as after a turn on the spot.
    if (_isMove) return false;
    return transform()->position() != _lastStreamPos || transform()->rotation() != _lastStreamRot;
}

void Player::FollowStream() {
    if (std::optional<StreamPose> pose = _follower.Sample(engine::Time::timeAsDouble())) {
        transform()->SetPositionAndRotation(pose->position, pose->rotation);
        if (pose->maxHp > 0.0f) {
            // The maximum is set first, so SetCurrentHP runs against the new one. Without a sample
            // the copy stays where it is.
            _maxHP = pose->maxHp;
            SetCurrentHP(pose->hp);
        }
    }
}
