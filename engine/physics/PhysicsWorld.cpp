/*
 * Keeps the registered colliders in a dense list, with their world volumes and trigger flags
 * copied into arrays that share its index, and answers queries from those copies. A fixed step
 * refreshes the copies, moves the non-kinematic bodies, refreshes again if one moved, then
 * compares the new overlaps with those of the previous step and delivers the differences as
 * callbacks. Adding or removing a collider marks the copies dirty, and the next query or step
 * rebuilds them. Callbacks may change these lists during delivery, so events hold Refs and pairs
 * are looked up again by key.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace hm {
namespace {

constexpr float kCellSize = 4.f;
// Added to each push so that the body ends just clear of the surface, not exactly on it.
constexpr float kPushMargin = 1e-4f;
constexpr float kFriction = 0.6f;
constexpr int kMaxBodySubsteps = 256;

// Puts a in the upper half: ids 2 and 5 give 0x200000005, so sorting by key sorts by a, then by b.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return (uint64_t(a) << 32) | b;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : grid_(kCellSize) {}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->index_ = -1;
    }
    // A body that outlives this system tests world_ before calling back, so it must find null
    // there.
    for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

// ---- membership -------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* collider) {
    if (collider->world_ == this) return;
    collider->world_ = this;
    collider->index_ = int(colliders_.size());
    // Each registration takes a new id, so a collider that is disabled and enabled again starts
    // new overlaps instead of continuing old ones.
    collider->id_ = nextId_++;
    colliders_.push_back(collider);
    dirty_ = true;
}

void PhysicsWorld::Unregister(Collider* collider) {
    if (collider->world_ != this) return;
    std::vector<PendingEvent> exits;
    RemovePairsOf(collider, &exits);
    Forget(collider);
    // Exits go out last, from a local list: the collider is already out of every array, so a
    // callback may register or remove colliders freely.
    for (const PendingEvent& e : exits) DeliverExit(e);
}

void PhysicsWorld::Forget(Collider* collider) {
    if (collider->world_ != this) return;
    RemovePairsOf(collider, nullptr);
    const size_t index = size_t(collider->index_);
    // Fills the gap with the last collider: removing index 1 of 4 moves index 3 into slot 1. The
    // cached arrays no longer line up after that, hence dirty_. When the collider is itself the
    // last, its index_ is written here and reset below, so that order matters.
    colliders_[index] = colliders_.back();
    colliders_[index]->index_ = int(index);
    colliders_.pop_back();
    collider->world_ = nullptr;
    collider->index_ = -1;
    dirty_ = true;
}

void PhysicsWorld::Register(Rigidbody* body) {
    if (body->world_ == this) return;
    body->world_ = this;
    bodies_.push_back(body);
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    if (body->world_ != this) return;
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), body));
    body->world_ = nullptr;
}

void PhysicsWorld::RemovePairsOf(Collider* collider, std::vector<PendingEvent>* exits) {
    // remove_if keeps the order of the remaining pairs, so pairs_ stays sorted for the binary
    // search in FindPair.
    auto keep = std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) {
        if (p.a != collider && p.b != collider) return false;
        if (exits) exits->push_back({Event::Exit, p.key, p.a, p.b, p.told});
        return true;
    });
    pairs_.erase(keep, pairs_.end());
}

// ---- volumes ----------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    const size_t n = colliders_.size();
    shapes_.resize(n);
    triggers_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        shapes_[i] = colliders_[i]->WorldShape();
        triggers_[i] = colliders_[i]->isTrigger;
    }
    RebuildGrid();
    dirty_ = false;
    syncedFrame_ = Time::frameCount();
}

void PhysicsWorld::SyncIfStale() {
    if (dirty_ || syncedFrame_ != Time::frameCount()) SyncTransforms();
}

void PhysicsWorld::RebuildGrid() {
    grid_.Clear();
    // Inserted in collider order, because the ids the grid hands back are used as indexes into
    // colliders_, shapes_ and triggers_.
    for (const Shape& s : shapes_) grid_.Insert(collision::Bounds(s));
}

void PhysicsWorld::UpdateShape(Collider* collider) {
    // While dirty_ is set, index_ may not match shapes_; the coming sync reads this collider
    // anyway.
    if (collider->world_ != this || dirty_) return;
    shapes_[size_t(collider->index_)] = collider->WorldShape();
}

void PhysicsWorld::GatherSolids(const Aabb& box, const GameObject* ignore, std::vector<Shape>& out) {
    SyncIfStale();
    out.clear();
    queryScratch_.clear();
    grid_.Query(box, queryScratch_);
    const Transform* own = ignore ? ignore->transform() : nullptr;
    for (int id : queryScratch_) {
        if (triggers_[size_t(id)]) continue;
        if (own && colliders_[size_t(id)]->transform()->IsChildOf(own)) continue;
        out.push_back(shapes_[size_t(id)]);
    }
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit) {
    const float len = glm::length(direction);
    // Rejects a direction too short to normalize, and the negated test also turns away a NaN
    // distance.
    if (len < 1e-9f || !(maxDistance > 0.f)) return false;
    const glm::vec3 dir = direction / len;
    SyncIfStale();
    bool found = false;
    float best = maxDistance;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (triggers_[i]) continue;
        float t;
        glm::vec3 normal;
        // Passing best as the limit shortens the ray with every hit, so a later collider replaces
        // the result only if it is no farther away.
        if (!collision::Raycast(shapes_[i], origin, dir, best, t, normal)) continue;
        found = true;
        best = t;
        hit.collider = colliders_[i];
        hit.distance = t;
        hit.point = origin + dir * t;
        hit.normal = normal;
    }
    return found;
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    // Integrate reads shapes_ by index, so the copies must be fresh before the bodies move, and
    // FindPairs needs them refreshed once more afterwards.
    SyncTransforms();
    bool moved = false;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i]->isKinematic) continue;
        Integrate(*bodies_[i], dt);
        moved = true;
    }
    if (moved) SyncTransforms();
    FindPairs();
    DeliverEvents();
}

void PhysicsWorld::Integrate(Rigidbody& body, float dt) {
    if (body.useGravity) body.velocity += gravity * dt;
    if (body.mass > 0.f) body.velocity += body.pendingForce_ / body.mass * dt;
    body.pendingForce_ = glm::vec3(0.f);
    // Dividing, not subtracting, keeps strong drag from reversing the motion: drag 1 over 0.02 s
    // turns speed 10 into about 9.8.
    if (body.drag > 0.f) body.velocity *= 1.f / (1.f + body.drag * dt);

    Transform* t = body.transform();
    Shape shape = Shape::Sphere(t->position(), 0.f);
    for (const auto& c : body.gameObject()->components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (collider && collider->world_ == this && !collider->isTrigger) {
            shape = shapes_[size_t(collider->index_)];
            break;
        }
    }

    glm::vec3 remaining = body.velocity * dt;
    const Aabb start = collision::Bounds(shape);
    // The box spans the volume at the start and end of the full move, so one gathering serves all
    // substeps.
    GatherSolids(start.Union(collision::Bounds(shape.Translated(remaining))).Expanded(0.05f),
                 body.gameObject(), solidScratch_);

    float extent = shape.radius;
    if (shape.type == ShapeType::Box)
        extent = std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
    // Substeps of half the smallest extent keep the body from jumping through thin solids: a
    // sphere of radius 0.5 advances at most 0.25 at a time, a point 0.02.
    const float maxStep = std::max(extent * 0.5f, 0.02f);
    // The lowest point relative to the center stays constant, since the body only translates here.
    const float startBottom = start.min.y - shape.center.y;

    glm::vec3 offset(0.f);
    for (int step = 0; step < kMaxBodySubsteps; ++step) {
        const float len = glm::length(remaining);
        if (len < 1e-7f) break;
        const glm::vec3 move = len > maxStep ? remaining * (maxStep / len) : remaining;
        offset += move;
        remaining -= move;
        // Each pass resolves the deepest contact only. Leaving one surface can push the body into
        // another, as in a corner, so the test is repeated up to four times.
        for (int pass = 0; pass < 4; ++pass) {
            const Shape moved = shape.Translated(offset);
            Contact deepest;
            deepest.depth = 0.f;
            if (groundPlane) {
                const float bottom = moved.center.y + startBottom;
                if (bottom < groundHeight) deepest = {{0, 1, 0}, groundHeight - bottom};
            }
            for (const Shape& solid : solidScratch_) {
                Contact c;
                if (collision::ComputeContact(moved, solid, c) && c.depth > deepest.depth) deepest = c;
            }
            if (deepest.depth <= 0.f) break;
            const glm::vec3 n = deepest.normal;
            offset += n * (deepest.depth + kPushMargin);
            // Stop against the surface; friction takes speed off along it in proportion to the
            // speed lost into it.
            const float vn = glm::dot(body.velocity, n);
            if (vn < 0.f) {
                glm::vec3 tangent = body.velocity - n * vn;
                const float speed = glm::length(tangent);
                // With speed 5 along the surface and vn = -2, friction leaves 5 - 0.6 * 2 = 3.8;
                // the max stops the slide at zero instead of turning it back.
                if (speed > 0.f) tangent *= std::max(0.f, speed + kFriction * vn) / speed;
                body.velocity = tangent;
            }
            const float into = glm::dot(remaining, n);
            // Drops the part of the remaining move that points into the surface, so later substeps
            // slide along it.
            if (into < 0.f) remaining -= n * into;
        }
    }
    t->SetPosition(t->position() + offset);
}

void PhysicsWorld::FindPairs() {
    newPairs_.clear();
    grid_.ForEachPair([&](int i, int j) {
        if (!triggers_[size_t(i)] && !triggers_[size_t(j)]) return;
        Collider* a = colliders_[size_t(i)];
        Collider* b = colliders_[size_t(j)];
        if (a->gameObject() == b->gameObject()) return;
        if (!collision::Overlap(shapes_[size_t(i)], shapes_[size_t(j)])) return;
        // Ordering by id gives a pair the same key and the same sides in every step, even when
        // Forget has changed the indexes; the told bits depend on that.
        if (a->id_ > b->id_) std::swap(a, b);
        newPairs_.push_back({PairKey(a->id_, b->id_), a, b});
    });
    std::sort(newPairs_.begin(), newPairs_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    // Exits first, so a farmer crossing from one zone into the next leaves before entering.
    events_.clear();
    // Both lists are sorted by key, so one walk finds the keys that vanished and a second sorts
    // the rest. Old keys {3, 7} and new keys {7, 9} give Exit 3, then Stay 7 and Enter 9.
    size_t i = 0, j = 0;
    while (i < pairs_.size()) {
        if (j < newPairs_.size() && newPairs_[j].key <= pairs_[i].key) {
            if (newPairs_[j].key == pairs_[i].key) ++i;
            ++j;
            continue;
        }
        const Pair& p = pairs_[i++];
        events_.push_back({Event::Exit, p.key, p.a, p.b, p.told});
    }
    i = 0;
    for (Pair& p : newPairs_) {
        while (i < pairs_.size() && pairs_[i].key < p.key) ++i;
        const bool existed = i < pairs_.size() && pairs_[i].key == p.key;
        if (existed) p.told = pairs_[i].told;
        events_.push_back({existed ? Event::Stay : Event::Enter, p.key, p.a, p.b});
    }
    pairs_.swap(newPairs_);
}

PhysicsWorld::Pair* PhysicsWorld::FindPair(uint64_t key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

void PhysicsWorld::DeliverExit(const PendingEvent& e) {
    if (e.told & 1) Deliver(Event::Exit, e.a, e.b);
    if (e.told & 2) Deliver(Event::Exit, e.b, e.a);
}

void PhysicsWorld::DeliverEvents() {
    // Callbacks may disable or destroy colliders: an overlap ended by a callback has already
    // delivered its exit to the sides that heard its enter, so its remaining events are dropped.
    std::vector<PendingEvent> events = std::move(events_);
    for (const PendingEvent& e : events) {
        if (e.kind == Event::Exit) {
            DeliverExit(e);
            continue;
        }
        Pair* p = FindPair(e.key);
        if (!p) continue;
        // Set before the callback, so that if the callback ends the overlap, this side still hears
        // its exit.
        if (e.kind == Event::Enter) p->told |= 1;
        Deliver(e.kind, e.a, e.b);
        // The callback may have changed pairs_, which leaves the old pointer invalid.
        p = FindPair(e.key);
        if (!p) continue;
        if (e.kind == Event::Enter) p->told |= 2;
        Deliver(e.kind, e.b, e.a);
    }
    events.clear();
    events_ = std::move(events);
}

void PhysicsWorld::Deliver(Event kind, const Ref<Collider>& self, const Ref<Collider>& other) {
    Collider* s = self.Get();
    Collider* o = other.Get();
    if (!s || !o) return;
    GameObject* go = s->gameObject();
    // Goes by index and reads the size on every pass, because a callback may add components and
    // move the storage.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        switch (kind) {
            case Event::Enter:
                c->OnTriggerEnter(*o);
                break;
            case Event::Stay:
                c->OnTriggerStay(*o);
                break;
            case Event::Exit:
                c->OnTriggerExit(*o);
                break;
        }
        if (!self.Get() || !other.Get()) return;
    }
}

}  // namespace hm
