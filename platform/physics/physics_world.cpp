/*
 * Keeps Bullet's collision objects in step with the colliders, answers ray, sweep and overlap
 * queries, and sends trigger enter and exit calls. Add and MarkDirty only queue a collider in
 * dirty_; the queries drain that queue through SyncMoving before they ask Bullet, and Step syncs
 * all colliders before it compares trigger overlaps. Rays take candidates from Bullet's broad
 * phase and test them one by one, while sphere sweeps and overlaps go through Bullet entirely. The
 * lists hold plain pointers, so a collider must be removed before it is destroyed.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collision_body.h"
#include "platform/physics/layers.h"
#include "platform/physics/ray_tests.h"

namespace engine {
namespace {

// One collision world per engine, stepped in that engine's physics phase.
struct EnginePhysics {
    // The hook captures this object's address, so the object must stay in place for as long as the
    // engine can run the phase.
    explicit EnginePhysics(Engine& engine) {
        engine.AddHook(FramePhase::Physics, [this] { world.Step(); });
    }
    PhysicsWorld world;
};

// A point on a surface counts as inside, so a ray may start on a wall.
constexpr float kInsideTolerance = 1e-4f;

// Works only for objects whose user pointer is their Collider. The probes built in OverlapSphere
// and Depenetrate leave it null, so callbacks must not ask for the probe's collider.
Collider* ColliderOf(const btCollisionObject* o) {
    return static_cast<Collider*>(o->getUserPointer());
}
Collider* ColliderOf(const btBroadphaseProxy* p) {
    return ColliderOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// Lets Depenetrate ignore colliders below the controller's own transform, which would otherwise
// push the controller away from itself.
bool SameHierarchy(const Collider& c, const Transform& root) {
    return c.transform()->IsChildOf(&root);
}

struct ClosestSphereSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSphereSweep(const btVector3& from, const btVector3& to, int m, const glm::vec3& o,
                       float r)
        : ClosestConvexResultCallback(from, to), mask(m), origin(o), radius(r) {}
    // Rejects a collider that already touches the start sphere before Bullet sweeps against it;
    // otherwise it would be the hit at distance zero. With radius 0.5, a collider for which
    // Outside gives 0.4 is passed over, and one with 0.6 can be hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Collider* c = ColliderOf(proxy);
        return Queryable(*c, mask) && c->body()->Outside(origin) > radius + kInsideTolerance;
    }
    int mask;
    glm::vec3 origin;
    float radius;
};

// Collects the colliders in contact with one object, self. Bullet calls back for each contact
// point, so a set is used to name a collider once however many points it has. The caller must set
// self before the test.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    explicit Overlaps(std::function<bool(Collider&)> f) : filter(std::move(f)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter(*ColliderOf(proxy));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Points can be reported while the shapes are still slightly apart, with a positive
        // distance. Zero counts as touching.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the two objects in either order, so the one that is not self is the
        // collider found.
        const btCollisionObject* other =
            a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        found.insert(ColliderOf(other));
        return 0;
    }
    std::function<bool(Collider&)> filter;
    const btCollisionObject* self = nullptr;
    std::unordered_set<Collider*> found;
};

// The capsule always stands upright: the object's rotation turns the centre offset but not the
// capsule itself. With center (0, 1, 0), scale 2 and no rotation, feet at height 0 put the
// capsule's centre at height 2.
btTransform ControllerTransform(const CharacterController& cc, const glm::vec3& feet) {
    Transform* t = cc.transform();
    glm::vec3 offset = t->rotation() * (cc.center() * t->lossyScale());
    return btTransform(btQuaternion::getIdentity(), ToBt(feet + offset));
}

// Bullet takes the length between the cap centres, not the full height, so both cap radii come
// off. Radius 0.5 and height 2 at scale 1 give a length of 1. A height below twice the radius is
// raised to it, which leaves a sphere and never a negative length.
btCapsuleShape ControllerShape(const CharacterController& cc) {
    glm::vec3 s = glm::abs(cc.transform()->lossyScale());
    float r = std::max(cc.radius() * std::max(s.x, s.z), 1e-3f);
    float h = std::max(cc.height() * s.y, 2.0f * r);
    return btCapsuleShape(r, h - 2.0f * r);
}

// One collider's answer to a ray: where the ray enters it, if it does.
struct RayEntry {
    float distance;
    glm::vec3 normal;
};

// Box, sphere and capsule are tested in the body's local space, where they are centred on the
// origin; meshes go to Bullet in world space. The body's transform only rotates and moves, so with
// a unit dir the local t is also the world distance.
bool RayAgainst(Collider& c, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                RayEntry& out) {
    CollisionBody& body = *c.body();
    const btCollisionObject& obj = body.object;
    const btTransform& xf = obj.getWorldTransform();
    if (body.kind == ColliderShape::Kind::Mesh) {
        btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        // Without this flag, a ray starting just behind a wall's surface would hit the back of the
        // triangle it should look out from.
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(&obj),
                                        obj.getCollisionShape(), xf, cb);
        if (!cb.hasHit()) return false;
        // Bullet gives the hit as a fraction of the segment: 0.25 of a 40 unit ray is a distance
        // of 10.
        out.distance = cb.m_closestHitFraction * maxDistance;
        out.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
        return true;
    }
    glm::vec3 o = ToGlm(xf.invXform(ToBt(origin)));
    // The basis is a pure rotation, so its transpose is its inverse. A direction takes no
    // translation, unlike the origin above.
    glm::vec3 d = ToGlm(xf.getBasis().transpose() * ToBt(dir));
    float t = 0.0f;
    glm::vec3 n;
    bool hit = false;
    switch (body.kind) {
        case ColliderShape::Kind::Box:
            hit = raytest::Box(o, d, body.halfExtents, maxDistance, t, n);
            break;
        case ColliderShape::Kind::Sphere:
            hit = raytest::Sphere(o, d, body.radius, maxDistance, t, n);
            break;
        case ColliderShape::Kind::Capsule:
            hit = raytest::Capsule(o, d, body.radius, body.halfSegment, maxDistance, t, n);
            break;
        case ColliderShape::Kind::Mesh:
            break;
    }
    if (!hit) return false;
    out.distance = t;
    out.normal = glm::normalize(ToGlm(xf.getBasis() * ToBt(n)));
    return true;
}

// Visits the broad phase's candidates along a ray.
struct RayCandidates : btBroadphaseRayCallback {
    // The base class leaves its ray fields for the derived class to fill, and the walk through the
    // tree reads them to cull boxes. The two points must differ, as a zero vector cannot be
    // normalised.
    RayCandidates(const btVector3& from, const btVector3& to, std::function<void(Collider&)> f)
        : visit(std::move(f)) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a very large inverse instead of a division
            // by zero.
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        // As dir has unit length, this is the length of the ray: 30 for a ray from the origin to
        // (0, 0, 30).
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        visit(*ColliderOf(proxy));
        return true;
    }
    std::function<void(Collider&)> visit;
};

// Gives the same key in either order, so two triggers that find each other make one pair. Serials
// 7 and 3 give 3 in the upper half and 7 in the lower, whichever comes first. Keys stay distinct
// while serials fit in 32 bits.
uint64_t PairKey(const Collider& a, const Collider& b) {
    uint64_t x = a.handleSerial(), y = b.handleSerial();
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

// Handlers may destroy or deactivate anything, so the receivers are gathered as Refs before the
// first call and looked up again before each one. Iterating the live component list instead would
// break as soon as a handler changed it. An object that is inactive by now gets no call, for exits
// as well as enters.
void Deliver(Collider& self, Collider& other, bool enter) {
    GameObject* go = self.gameObject();
    if (!go->activeInHierarchy()) return;
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    Ref<Collider> otherRef(&other);
    for (auto& r : receivers) {
        Behaviour* b = r.get();
        Collider* o = otherRef.get();
        // The order matters: go is a plain pointer and is read only once the receiver is known to
        // be alive.
        if (!b || !o || !go->activeInHierarchy()) continue;
        if (enter)
            b->OnTriggerEnter(*o);
        else
            b->OnTriggerExit(*o);
    }
}

}  // namespace

// Members are built in the order declared and destroyed in reverse. The later ones hold pointers
// to earlier ones, so the order must stay.
struct PhysicsWorld::Bullet {
    Bullet() {
        // Pairs are never read: nothing to find when proxies move.
        broadphase.m_deferedcollide = true;
    }
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache noPairs;
    btDbvtBroadphase broadphase{&noPairs};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
};

PhysicsWorld* PhysicsWorld::Get() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->State<EnginePhysics>().world : nullptr;
}

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()) {}

btCollisionWorld& PhysicsWorld::bulletWorld() {
    return bt_->world;
}

// Each Remove shortens colliders_, so the loop ends. Bodies belong to their colliders and can
// outlive the world; Remove unhooks their transform watchers and takes them out of Bullet while
// bt_ still exists.
PhysicsWorld::~PhysicsWorld() {
    while (!colliders_.empty()) Remove(*colliders_.back());
}

// The slot stores the collider's index in the list, or -1 when it is absent. That makes a second
// insert do nothing and lets Erase work without a search.
void PhysicsWorld::Insert(std::vector<Collider*>& list, Collider& c, Slot slot) {
    CollisionBody& body = *c.body_;
    if (body.*slot >= 0) return;
    body.*slot = static_cast<int>(list.size());
    list.push_back(&c);
}

// Order within the lists carries no meaning (ties between hits go by
// registration serial), so the last entry fills the gap.
void PhysicsWorld::Erase(std::vector<Collider*>& list, Collider& c, Slot slot) {
    // Erasing B from [A, B, C, D] gives [A, D, C], with D's slot changed from 3 to 1.
    CollisionBody& body = *c.body_;
    int at = body.*slot;
    if (at < 0) return;
    Collider* last = list.back();
    list[static_cast<size_t>(at)] = last;
    // Has to come before the slot is reset below: when c is itself the last entry, this writes its
    // old index back and the -1 must win.
    last->body_.get()->*slot = at;
    list.pop_back();
    body.*slot = -1;
}

// Membership of moving_ and triggers_ is decided here from the flags of the moment. A collider
// whose flags change later must be removed and added again to change lists.
void PhysicsWorld::Add(Collider& c) {
    if (!c.body_) c.body_ = std::make_unique<CollisionBody>(c);
    CollisionBody& body = *c.body_;
    if (body.inWorld) return;
    body.inWorld = true;
    body.placed = false;
    body.builtVersion = 0;  // build afresh
    Insert(colliders_, c, &CollisionBody::allSlot);
    if (!c.isStatic()) {
        Insert(moving_, c, &CollisionBody::movingSlot);
        // Remembered so that Remove drops the watcher even if the collider has become static
        // since.
        body.watchedBy = this;
        c.transform()->AddWatcher(&body);
    }
    if (c.isTrigger()) Insert(triggers_, c, &CollisionBody::triggerSlot);
    // Enters Bullet with the next query or physics phase, together with
    // whatever else was added meanwhile.
    Insert(dirty_, c, &CollisionBody::pendingSlot);
}

// Goes by what the body recorded, not by the collider's current flags; Erase skips the lists it is
// not in. A collider that was never synced, or whose shape failed to build, has no broadphase
// handle and so nothing to take out of Bullet. The body itself is kept for a later Add.
void PhysicsWorld::Remove(Collider& c) {
    if (!c.body_ || !c.body_->inWorld) return;
    CollisionBody& body = *c.body_;
    if (body.object.getBroadphaseHandle()) bt_->world.removeCollisionObject(&body.object);
    body.inWorld = false;
    Erase(colliders_, c, &CollisionBody::allSlot);
    Erase(moving_, c, &CollisionBody::movingSlot);
    Erase(triggers_, c, &CollisionBody::triggerSlot);
    Erase(dirty_, c, &CollisionBody::pendingSlot);
    if (body.watchedBy) {
        c.transform()->RemoveWatcher(&body);
        body.watchedBy = nullptr;
    }
}

// Several changes before the next query cost one Sync, since a collider already queued is not
// queued again.
void PhysicsWorld::MarkDirty(Collider& c) {
    if (c.body_ && c.body_->inWorld) Insert(dirty_, c, &CollisionBody::pendingSlot);
}

// Registered colliders whose shape cannot be built stay registered but out of
// the Bullet world until a later change makes the shape usable.
void PhysicsWorld::Sync(Collider& c) {
    CollisionBody& body = *c.body_;
    Transform* t = c.transform();
    glm::vec3 scale = t->lossyScale();
    bool inBullet = body.object.getBroadphaseHandle() != nullptr;
    // The shape depends on both the version and the scale. The tolerance keeps rounding noise in
    // lossyScale from forcing a rebuild. The object leaves Bullet before the shape is replaced and
    // enters again at the end with fresh bounds.
    if (body.builtVersion != c.shapeVersion() ||
        glm::any(glm::greaterThan(glm::abs(scale - body.builtScale), glm::vec3(1e-6f)))) {
        if (inBullet) bt_->world.removeCollisionObject(&body.object);
        inBullet = false;
        body.placed = false;
        if (!body.Build(scale)) {
            // Recording the failed input stops the next Sync from building again with the same
            // values; it reaches the shape test below and returns.
            body.builtVersion = c.shapeVersion();
            body.builtScale = scale;
            return;
        }
    } else if (!body.shape) {
        return;
    }
    glm::vec3 pos = t->position();
    glm::quat rot = t->rotation();
    // Exact comparison is enough to spot an unmoved transform, which then costs no update of the
    // tree. An object outside Bullet is always placed, so that it enters with the right bounds.
    if (!(inBullet && body.placed && pos == body.lastPosition && rot == body.lastRotation)) {
        // The centre is scaled first and then rotated: (1, 0, 0) at scale 2, turned 90 degrees
        // about y, lies 2 units along negative z.
        glm::vec3 origin = pos + rot * (c.center() * scale);
        body.object.setWorldTransform(
            btTransform(btQuaternion(rot.x, rot.y, rot.z, rot.w), ToBt(origin)));
        body.lastPosition = pos;
        body.lastRotation = rot;
        body.placed = true;
        if (inBullet) bt_->world.updateSingleAabb(&body.object);
    }
    // Comes after the transform is set, because Bullet computes the bounds on adding.
    if (!inBullet) bt_->world.addCollisionObject(&body.object);
}

void PhysicsWorld::SyncMoving() {
    // Bullet's tree takes each new leaf down to its nearest neighbour, so a
    // batch added in spatial order (a row of crates) would grow one long
    // branch; a shuffled batch keeps the tree shallow. Answers do not depend
    // on the tree.
    if (dirty_.size() >= 16) {
        // Swaps each entry with one at or before it, from the back. This leaves the pendingSlot
        // values wrong, which is harmless only because the loop below resets them before anything
        // can erase by them.
        for (size_t i = dirty_.size() - 1; i > 0; --i) {
            shuffle_ ^= shuffle_ << 13;
            shuffle_ ^= shuffle_ >> 17;
            shuffle_ ^= shuffle_ << 5;
            std::swap(dirty_[i], dirty_[shuffle_ % (i + 1)]);
        }
    }
    // Following changes nothing that marks a collider again.
    for (Collider* c : dirty_) {
        // Resetting the slot lets a later MarkDirty queue the collider again. Nothing may be
        // queued during this loop, as growing dirty_ would invalidate the iteration.
        c->body_->pendingSlot = -1;
        Sync(*c);
    }
    dirty_.clear();
    if (resyncAll_)
        for (size_t i = 0; i < moving_.size(); ++i) Sync(*moving_[i]);
}

// The second pass also catches static colliders that were moved: nothing watches their transforms,
// so they follow here unless someone marks them dirty.
void PhysicsWorld::SyncAll() {
    SyncMoving();
    for (size_t i = 0; i < colliders_.size(); ++i) Sync(*colliders_[i]);
}

void PhysicsWorld::Step() {
    SyncAll();

    UpdateTriggers();
}

// Works in two stages: first it finds all pairs touching now and compares them with touching_,
// then it calls game code, exits before enters. Handlers may add or remove colliders, so no call
// may go out while triggers_ is being walked.
void PhysicsWorld::UpdateTriggers() {
    std::unordered_map<uint64_t, TriggerPair> now;
    for (Collider* trigger : triggers_) {
        // A trigger whose shape could not be built is not in Bullet and cannot overlap.
        if (!trigger->body()->object.getBroadphaseHandle()) continue;
        Overlaps cb([trigger](Collider& other) {
            if (&other == trigger) return false;
            if (other.gameObject() == trigger->gameObject()) return false;
            // Two static colliders make no pair, but a static trigger still notices a moving
            // visitor.
            return !(trigger->isStatic() && other.isStatic());
        });
        cb.self = &trigger->body()->object;
        bt_->world.contactTest(&trigger->body()->object, cb);
        for (Collider* other : cb.found)
            now.try_emplace(PairKey(*trigger, *other), TriggerPair{trigger, other});
    }

    std::vector<TriggerPair> exits, enters;
    for (auto& [key, pair] : touching_)
        if (!now.count(key)) exits.push_back(pair);
    for (auto& [key, pair] : now)
        if (!touching_.count(key)) enters.push_back(pair);
    // Stored before the calls go out, so handlers run with this frame's pairs already in place.
    touching_ = std::move(now);

    for (auto& p : exits) {
        Collider* a = p.trigger.get();
        Collider* b = p.other.get();
        if (!a || !b) continue;  // one side is gone: nothing to name as the other
        Deliver(*a, *b, false);
        // Both sides are told. The Refs are read again because the first call may have destroyed
        // either collider.
        if ((a = p.trigger.get()) && (b = p.other.get())) Deliver(*b, *a, false);
    }
    for (auto& p : enters) {
        Collider* a = p.trigger.get();
        Collider* b = p.other.get();
        if (!a || !b) continue;
        Deliver(*a, *b, true);
        if ((a = p.trigger.get()) && (b = p.other.get())) Deliver(*b, *a, true);
    }
}

// Reports hits in no particular order; callers pick or sort. dir must have unit length and
// maxDistance must be finite, since the ray's end point is computed from them.
void PhysicsWorld::CastRay(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                           int mask, bool everyCollider,
                           const std::function<void(Collider&, float, const glm::vec3&)>& onHit) {
    SyncMoving();
    auto test = [&](Collider& c) {
        // colliders_ also holds colliders that are not in Bullet, so this test makes both ways of
        // finding candidates agree.
        if (!c.body() || !c.body()->object.getBroadphaseHandle() || !Queryable(c, mask)) return;
        // Passes over a collider that contains the origin or has it on its surface, so a ray fired
        // from the face of a box does not hit that box.
        if (c.body()->Outside(origin) <= kInsideTolerance) return;
        RayEntry e;
        if (RayAgainst(c, origin, dir, maxDistance, e)) onHit(c, e.distance, e.normal);
    };
    if (everyCollider) {
        for (size_t i = 0; i < colliders_.size(); ++i) test(*colliders_[i]);
        return;
    }
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayCandidates cb(from, to, test);
    bt_->broadphase.rayTest(from, to, cb);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                           int mask, RaycastHit* hit) {
    return Closest(origin, dir, maxDistance, mask, false, hit);
}

bool PhysicsWorld::Closest(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                           int mask, bool everyCollider, RaycastHit* hit) {
    RaycastHit best;
    // Starting from maxDistance lets a hit at exactly that distance count, through the last
    // condition below. Of two colliders hit at distance 5 with serials 9 and 4, the one with 4
    // wins.
    best.distance = maxDistance;
    CastRay(origin, dir, maxDistance, mask, everyCollider,
            [&](Collider& c, float t, const glm::vec3& n) {
                // Equal distances go to the collider registered first, so the answer
                // does not depend on how the candidates were found.
                if (t < best.distance ||
                    (t == best.distance && best.collider &&
                     c.handleSerial() < best.collider->handleSerial()) ||
                    (t == best.distance && !best.collider)) {
                    best.collider = &c;
                    best.distance = t;
                    best.normal = n;
                }
            });
    if (!best.collider) return false;
    best.point = origin + dir * best.distance;
    // Null when the caller only wants yes or no. On a miss the caller's hit is not written.
    if (hit) *hit = best;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& dir,
                                                 float maxDistance, int mask) {
    std::vector<RaycastHit> out;
    CastRay(origin, dir, maxDistance, mask, false, [&](Collider& c, float t, const glm::vec3& n) {
        RaycastHit r;
        r.collider = &c;
        r.distance = t;
        r.normal = n;
        r.point = origin + dir * t;
        out.push_back(r);
    });
    // The serial settles equal distances, so the order does not depend on how the tree was walked.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->handleSerial() < b.collider->handleSerial();
    });
    return out;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& dir,
                              float maxDistance, int mask, RaycastHit* hit) {
    SyncMoving();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    // The filter gets the radius as asked for, while the swept shape is never smaller than 1e-4.
    ClosestSphereSweep cb(from, to, mask, origin, radius);
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    bt_->world.convexSweepTest(&sphere, a, b, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->collider = ColliderOf(cb.m_hitCollisionObject);
        hit->point = ToGlm(cb.m_hitPointWorld);
        hit->normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
        // The fraction is of the centre's travel: 0.3 of a 10 unit sweep is 3.
        hit->distance = cb.m_closestHitFraction * maxDistance;
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   int mask) {
    SyncMoving();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world, so other queries cannot find it. It points to the
    // sphere above, which must outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlaps cb([mask](Collider& c) { return Queryable(c, mask); });
    cb.self = &probe;
    bt_->world.contactTest(&probe, cb);
    std::vector<Collider*> out(cb.found.begin(), cb.found.end());
    // Registration order keeps the answer stable from run to run.
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->handleSerial() < b->handleSerial(); });
    return out;
}

bool PhysicsWorld::RaycastEveryCollider(const glm::vec3& origin, const glm::vec3& dir,
                                        float maxDistance, int mask, RaycastHit* hit) {
    return Closest(origin, dir, maxDistance, mask, true, hit);
}

// Each pass undoes only the deepest overlap and tests again, since one push can clear other
// overlaps or cause new ones. After four passes some overlap may remain, as in a narrow gap. It
// does not call SyncMoving itself, so solids stand where the last sync left them.
glm::vec3 PhysicsWorld::Depenetrate(const CharacterController& cc, glm::vec3 pos) {
    btCapsuleShape capsule = ControllerShape(cc);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    for (int iteration = 0; iteration < 4; ++iteration) {
        probe.setWorldTransform(ControllerTransform(cc, pos));
        struct Deepest : btCollisionWorld::ContactResultCallback {
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                Collider* c = ColliderOf(proxy);
                return Queryable(*c, cc->collisionMask()) && !SameHierarchy(*c, *cc->transform());
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int,
                                     int, const btCollisionObjectWrapper*, int, int) override {
                float depth = -cp.getDistance();
                if (depth <= depthFound) return 0;
                depthFound = depth;
                btVector3 n = cp.m_normalWorldOnB;  // from B towards A
                // The normal points towards A, so it is flipped when the probe is B and the push
                // always leads out of the solid. A capsule 0.2 deep in a floor gets (0, 0.2, 0).
                push = ToGlm(a->getCollisionObject() == self ? n : -n) * depth;
                return 0;
            }
            const CharacterController* cc = nullptr;
            const btCollisionObject* self = nullptr;
            // Overlaps no deeper than this are ignored, so a controller merely resting on a
            // surface is not pushed.
            float depthFound = 1e-4f;
            glm::vec3 push{0.0f};
        } cb;
        cb.cc = &cc;
        cb.self = &probe;
        bt_->world.contactTest(&probe, cb);
        // No push means that nothing deep enough was found, and further passes would find the
        // same.
        if (cb.push == glm::vec3(0.0f)) break;
        pos += cb.push;
    }
    return pos;
}

}  // namespace engine
