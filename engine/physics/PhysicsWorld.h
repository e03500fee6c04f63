#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Shape.h"

namespace hm {

class Collider;
class GameObject;
class Rigidbody;

// The physics of one World: the enabled colliders and rigid bodies, the trigger overlaps and the
// flat ground plane the farm stands on. On every fixed step it moves the bodies, then finds the
// overlapping pairs that involve a trigger and reports OnTriggerEnter (the step an overlap
// begins), OnTriggerStay (every step it lasts) and OnTriggerExit (the step it ends) to both sides.
// Colliders of the same object never report each other.
class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    glm::vec3 gravity{0.f, -9.81f, 0.f};
    // An endless floor at groundHeight; switch it off when the scene brings its own ground collider.
    bool groundPlane = true;
    float groundHeight = 0.f;

    void FixedStep(float dt) override;

    // Re-reads every collider's Transform. Queries do it on their own once per frame; call it
    // after moving colliders when a query in the same frame must see the new places.
    void SyncTransforms();

    // Solid volumes whose bounds touch box, leaving out the colliders of ignore and its children.
    void GatherSolids(const Aabb& box, const GameObject* ignore, std::vector<Shape>& out);
    // The nearest solid collider hit by the ray (triggers are passed through).
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit);

    int colliderCount() const { return int(colliders_.size()); }
    int overlapCount() const { return int(pairs_.size()); }

    // Called by Collider and Rigidbody as they are enabled and disabled.
    void Register(Collider* collider);
    void Unregister(Collider* collider);  // ends its overlaps with OnTriggerExit
    void Forget(Collider* collider);      // removal without callbacks, for destructors
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    // Refreshes one collider's cached volume after it moved (the character controller).
    void UpdateShape(Collider* collider);

private:
    // An overlap; told marks the sides that heard its enter (bit 0: a, bit 1: b), so that only
    // they hear its exit.
    struct Pair {
        uint64_t key;
        Collider* a;
        Collider* b;
        uint8_t told = 0;
    };
    enum class Event : uint8_t { Enter, Stay, Exit };
    struct PendingEvent {
        Event kind;
        uint64_t key;
        Ref<Collider> a;
        Ref<Collider> b;
        uint8_t told = 0;
    };

    void SyncIfStale();
    void RebuildGrid();
    void Integrate(Rigidbody& body, float dt);
    void FindPairs();
    void DeliverEvents();
    Pair* FindPair(uint64_t key);
    static void DeliverExit(const PendingEvent& e);
    void RemovePairsOf(Collider* collider, std::vector<PendingEvent>* exits);
    static void Deliver(Event kind, const Ref<Collider>& self, const Ref<Collider>& other);

    std::vector<Collider*> colliders_;
    std::vector<Shape> shapes_;  // the colliders' volumes at the last sync, same order
    std::vector<uint8_t> triggers_;
    std::vector<Rigidbody*> bodies_;
    BroadPhase grid_;
    bool dirty_ = true;
    int64_t syncedFrame_ = -1;
    uint32_t nextId_ = 1;

    std::vector<Pair> pairs_;  // current overlaps, sorted by key
    std::vector<Pair> newPairs_;
    std::vector<PendingEvent> events_;
    std::vector<int> queryScratch_;
    std::vector<Shape> solidScratch_;
};

}  // namespace hm
