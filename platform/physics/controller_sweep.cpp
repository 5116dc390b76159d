#include "platform/physics/controller_sweep.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collision_body.h"
#include "platform/physics/ray_tests.h"

namespace engine {
namespace {

// Closer than this at the start of a sweep counts as touching.
constexpr float kTouching = 1e-4f;
// A solid's up axis this close to the world's counts as upright.
constexpr float kUpright = 1.0f - 1e-5f;

Collider* ColliderOf(const btCollisionObject* o) {
    return static_cast<Collider*>(o->getUserPointer());
}

// Bullet's sweep for what is not swept exactly; the same filter as the
// exact path: touching something it is moving away from does not stop it.
struct BulletSweep : btCollisionWorld::ClosestConvexResultCallback {
    BulletSweep(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), dir((to - from).normalized()) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    btVector3 dir;
};

bool Upright(const btTransform& xf) {
    return std::abs(xf.getBasis().getColumn(1).y()) >= kUpright;
}

// A ray against a capsule whose axis runs along `axis` (0 x, 1 y, 2 z) in
// the frame the ray is given in, centred at c.
bool RayCapsuleAlong(int axis, const glm::vec3& c, const glm::vec3& o, const glm::vec3& d, float r,
                     float hs, float maxDistance, float& t, glm::vec3& n) {
    auto swap = [axis](glm::vec3 v) {
        if (axis != 1) std::swap(v[axis], v[1]);
        return v;
    };
    if (!raytest::Capsule(swap(o - c), swap(d), r, hs, maxDistance, t, n)) return false;
    n = swap(n);
    return true;
}

// A ray against a box of half extents h with its edges rounded by r (the
// box grown by r in every direction): the union of the box grown along each
// axis alone and the capsules around its twelve edges.
bool RayRoundedBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, float r,
                   float maxDistance, float& t, glm::vec3& normal) {
    bool found = false;
    float best = maxDistance;
    float ti = 0.0f;
    glm::vec3 ni(0.0f);
    auto take = [&](bool hit) {
        if (hit && (!found || ti < best)) {
            found = true;
            best = ti;
            normal = ni;
        }
    };
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 grown = h;
        grown[axis] += r;
        take(raytest::Box(o, d, grown, best, ti, ni));
    }
    for (int axis = 0; axis < 3; ++axis) {
        int a = (axis + 1) % 3, b = (axis + 2) % 3;
        for (float sa : {-1.0f, 1.0f})
            for (float sb : {-1.0f, 1.0f}) {
                glm::vec3 c(0.0f);
                c[a] = sa * h[a];
                c[b] = sb * h[b];
                take(RayCapsuleAlong(axis, c, o, d, r, h[axis], best, ti, ni));
            }
    }
    if (found) t = best;
    return found;
}

}  // namespace

ControllerCapsule::ControllerCapsule(const CharacterController& cc) {
    Transform* t = cc.transform();
    glm::vec3 s = glm::abs(t->lossyScale());
    offset = t->rotation() * (cc.center() * t->lossyScale());
    radius = std::max(cc.radius() * std::max(s.x, s.z), 1e-3f);
    float height = std::max(cc.height() * s.y, 2.0f * radius);
    halfSegment = height * 0.5f - radius;
}

ControllerSweeper::ControllerSweeper(PhysicsWorld& world, const CharacterController& cc)
    : world_(world), cc_(cc), capsule_(cc) {}

void ControllerSweeper::Gather(const glm::vec3& feetLo, const glm::vec3& feetHi) {
    candidates_.clear();
    glm::vec3 reach(capsule_.radius, capsule_.halfSegment + capsule_.radius, capsule_.radius);
    // Bullet's boxes are a little fat; a margin keeps every solid a sweep
    // could report.
    reach += glm::vec3(0.05f);
    glm::vec3 lo = feetLo + capsule_.offset - reach, hi = feetHi + capsule_.offset + reach;

    struct Visit : btBroadphaseAabbCallback {
        explicit Visit(ControllerSweeper& s) : self(s) {}
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            Collider* c = ColliderOf(obj);
            if (!Queryable(*c, self.cc_.collisionMask()) ||
                c->transform()->IsChildOf(self.cc_.transform()))
                return true;
            Method method = Method::Bullet;
            const CollisionBody& body = *c->body();
            if (self.world_.bulletControllerSweeps()) {
                // as chosen for a comparison
            } else if (body.kind == ColliderShape::Kind::Sphere ||
                       (body.kind == ColliderShape::Kind::Capsule &&
                        Upright(obj->getWorldTransform())))
                method = Method::Round;
            else if (body.kind == ColliderShape::Kind::Box && Upright(obj->getWorldTransform()))
                method = Method::Box;
            self.candidates_.push_back(
                {obj, method, ToGlm(proxy->m_aabbMin), ToGlm(proxy->m_aabbMax)});
            return true;
        }
        ControllerSweeper& self;
    } visit(*this);
    world_.bulletWorld().getBroadphase()->aabbTest(ToBt(lo), ToBt(hi), visit);
}

bool ControllerSweeper::SweepExact(const Candidate& cand, const glm::vec3& c, const glm::vec3& dir,
                                   float length, float& t, glm::vec3& normal, bool* exact) const {
    *exact = true;
    const CollisionBody& body = *ColliderOf(cand.object)->body();
    const btTransform& xf = cand.object->getWorldTransform();
    const float r = capsule_.radius, hs = capsule_.halfSegment;
    if (cand.method == Method::Round) {
        // Both upright: the capsule meets a sphere or capsule where its
        // centre enters a capsule of the two radii and straight parts summed.
        glm::vec3 centre = ToGlm(xf.getOrigin());
        float otherHalf = body.kind == ColliderShape::Kind::Capsule ? body.halfSegment : 0.0f;
        glm::vec3 rel = c - centre;
        float dy = std::max(0.0f, std::abs(rel.y) - hs - otherHalf);
        float gap = std::sqrt(rel.x * rel.x + rel.z * rel.z + dy * dy) - r - body.radius;
        if (gap <= kTouching) {
            *exact = false;
            return false;
        }
        return raytest::Capsule(rel, dir, r + body.radius, hs + otherHalf, length, t, normal);
    }
    // An upright box, in its own frame: the capsule's straight part stays
    // along y there, so the centre meets the box made taller by that part
    // and rounded by the radius.
    glm::vec3 o = ToGlm(xf.invXform(ToBt(c)));
    glm::vec3 d = ToGlm(xf.getBasis().transpose() * ToBt(dir));
    const glm::vec3& h = body.halfExtents;
    glm::vec3 out(std::max(std::abs(o.x) - h.x, 0.0f),
                  std::max({0.0f, o.y - hs - h.y, -h.y - (o.y + hs)}),
                  std::max(std::abs(o.z) - h.z, 0.0f));
    if (glm::length(out) - r <= kTouching) {
        *exact = false;
        return false;
    }
    glm::vec3 n;
    if (!RayRoundedBox(o, d, {h.x, h.y + hs, h.z}, r, length, t, n)) return false;
    normal = glm::normalize(ToGlm(xf.getBasis() * ToBt(n)));
    return true;
}

PhysicsWorld::SweepResult ControllerSweeper::Sweep(const glm::vec3& from,
                                                   const glm::vec3& to) const {
    PhysicsWorld::SweepResult result;
    glm::vec3 delta = to - from;
    float length = glm::length(delta);
    if (length < 1e-6f) return result;
    glm::vec3 dir = delta / length;
    glm::vec3 a = from + capsule_.offset, b = to + capsule_.offset;
    glm::vec3 half(capsule_.radius, capsule_.halfSegment + capsule_.radius, capsule_.radius);
    glm::vec3 lo = glm::min(a, b) - half - glm::vec3(0.05f);
    glm::vec3 hi = glm::max(a, b) + half + glm::vec3(0.05f);

    float best = length;
    btCapsuleShape shape(capsule_.radius, 2.0f * capsule_.halfSegment);
    btTransform fromXf(btQuaternion::getIdentity(), ToBt(a)),
        toXf(btQuaternion::getIdentity(), ToBt(b));
    for (const Candidate& cand : candidates_) {
        if (glm::any(glm::lessThan(cand.aabbMax, lo)) ||
            glm::any(glm::greaterThan(cand.aabbMin, hi)))
            continue;
        float t = 0.0f;
        glm::vec3 n(0.0f);
        bool exact = false;
        if (cand.method != Method::Bullet && SweepExact(cand, a, dir, best, t, n, &exact)) {
            if (glm::dot(n, dir) > -1e-3f || t >= best) continue;
            best = t;
            result.hit = true;
            result.normal = n;
            result.point = a + dir * t - n * capsule_.radius;
            continue;
        }
        if (exact) continue;  // swept exactly and not met
        BulletSweep cb(fromXf.getOrigin(), toXf.getOrigin());
        cb.m_closestHitFraction = best / length;
        auto* obj = const_cast<btCollisionObject*>(cand.object);
        btCollisionWorld::objectQuerySingle(&shape, fromXf, toXf, obj, obj->getCollisionShape(),
                                            obj->getWorldTransform(), cb, 0.0f);
        if (!cb.hasHit() || cb.m_closestHitFraction * length >= best) continue;
        best = cb.m_closestHitFraction * length;
        result.hit = true;
        result.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
        result.point = ToGlm(cb.m_hitPointWorld);
    }
    if (result.hit) result.fraction = best / length;
    return result;
}

}  // namespace engine
