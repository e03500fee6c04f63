/*
 * Moves an upright capsule in short steps, pushing it out of whatever it enters after each one.
 * MoveCapsule first frees the start position; then, for each step, Mover::Resolve corrects the
 * trial position while the motion still to come loses its part running into the surface, which
 * makes the capsule slide. A step stopped by a wall is retried by TryStepUp as a climb. If nothing
 * walkable was touched and the move wasn't upward, a last probe settles the capsule onto ground
 * just below.
 */
#include "engine/physics/CapsuleMotion.h"

#include <cmath>

#include "engine/physics/Collision.h"

namespace hm {
namespace {

// Pushing slightly past the surface keeps the next pass from finding the same contact again.
constexpr float kPushMargin = 1e-4f;
constexpr float kTouchTolerance = 1e-3f;
constexpr float kCeilingCos = 0.7f;
constexpr int kResolvePasses = 6;
constexpr float kLiftMinY = 0.1f;

class Mover {
public:
    Mover(const CapsuleMotionSettings& s, std::span<const Shape> solids)
        : s_(s), solids_(solids), walkableCos_(std::cos(glm::radians(glm::clamp(s.slopeLimit, 0.f, 90.f)))) {}

    uint8_t Classify(const glm::vec3& n) const {
        // Normals point from the surface to the capsule, so y near 1 means floor. A slopeLimit of
        // 45 gives a cosine of 0.707, and the slack admits a slope right at the limit despite
        // rounding.
        if (n.y >= walkableCos_ - 1e-4f) return CollisionBelow;
        if (n.y <= -kCeilingCos) return CollisionAbove;
        return CollisionSides;
    }

    // Calls fn(contact) for the ground plane and every solid the capsule at c intersects.
    template <class Fn>
    void ForEachContact(const glm::vec3& c, Fn&& fn) const {
        const Shape capsule = Shape::UprightCapsule(c, s_.radius, s_.height);
        if (s_.groundPlane) {
            // The bottom lies at least one radius under the centre, even if height is less than
            // the diameter.
            const float bottom = c.y - std::max(s_.height * 0.5f, s_.radius);
            if (bottom < s_.groundHeight) fn(Contact{{0, 1, 0}, s_.groundHeight - bottom});
        }
        for (const Shape& solid : solids_) {
            Contact contact;
            if (collision::ComputeContact(capsule, solid, contact)) fn(contact);
        }
    }

    bool Deepest(const glm::vec3& c, Contact& best) const {
        best.depth = 0.f;
        bool found = false;
        ForEachContact(c, [&](const Contact& ct) {
            if (ct.depth > best.depth) best = ct, found = true;
        });
        return found;
    }

    bool Penetrating(const glm::vec3& c) const {
        Contact ct;
        return Deepest(c, ct) && ct.depth > kTouchTolerance;
    }

    bool TouchesGround(const glm::vec3& c) const {
        bool ground = false;
        ForEachContact(c, [&](const Contact& ct) { ground |= Classify(ct.normal) == CollisionBelow; });
        return ground;
    }

    // Pushes the capsule out of whatever it intersects, deepest first; onNormal sees each push.
    // With lift, surfaces facing upwards push it straight up (settling onto a ledge's edge
    // instead of sliding back off it).
    template <class Fn>
    uint8_t Resolve(glm::vec3& c, bool lift, Fn&& onNormal) const {
        uint8_t flags = CollisionNone;
        for (int pass = 0; pass < kResolvePasses; ++pass) {
            // Contacts are found afresh on each pass, since one push can clear or create others.
            // The pass limit ends the work in tight corners, so c may still overlap something on
            // return.
            Contact ct;
            if (!Deepest(c, ct)) break;
            // Rising by h gains h * normal.y along the normal, hence the division: depth 0.07 with
            // normal.y 0.7 needs a lift of 0.1. The lower bound on normal.y keeps the lift under
            // about ten times the depth.
            if (lift && ct.normal.y > kLiftMinY)
                c.y += (ct.depth + kPushMargin) / ct.normal.y;
            else
                c += ct.normal * (ct.depth + kPushMargin);
            flags |= Classify(ct.normal);
            onNormal(ct.normal);
        }
        return flags;
    }

    float maxStep() const { return std::max(s_.radius * 0.5f, 0.01f); }

    // Climbs a ledge no higher than stepOffset: up, forward by step, then back down. Returns
    // whether the capsule got further along the step's horizontal direction than progress.
    bool TryStepUp(const glm::vec3& before, const glm::vec3& step, float progress, glm::vec3& out,
                   uint8_t& flags) const {
        const glm::vec3 up = before + glm::vec3(0, s_.stepOffset, 0);
        // Headroom is checked before moving forward, so a low ceiling rules the climb out.
        if (Penetrating(up)) return false;
        glm::vec3 trial = up + step;
        if (Penetrating(trial)) return false;
        uint8_t dropFlags = CollisionNone;
        bool hitWall = false;
        float drop = s_.stepOffset;
        // Lowers in slices no longer than maxStep, so a thin ledge isn't passed over, and stops at
        // the first walkable contact.
        while (drop > 0.f && !(dropFlags & CollisionBelow)) {
            const float d = std::min(drop, maxStep());
            trial.y -= d;
            drop -= d;
            dropFlags |= Resolve(trial, true, [&](const glm::vec3& n) { hitWall |= n.y <= kLiftMinY; });
        }
        if (hitWall) return false;
        // The step needs a horizontal part to normalize; MoveCapsule checks that before calling.
        const glm::vec3 dir = glm::normalize(glm::vec3(step.x, 0, step.z));
        if (glm::dot(trial - before, dir) <= progress + 1e-4f) return false;
        out = trial;
        flags = dropFlags;
        return true;
    }

private:
    // Settings and solids are borrowed, so both must outlive the Mover.
    const CapsuleMotionSettings& s_;
    std::span<const Shape> solids_;
    float walkableCos_;
};

}  // namespace

CapsuleMotionResult MoveCapsule(const glm::vec3& center, const glm::vec3& delta,
                                const CapsuleMotionSettings& settings, std::span<const Shape> solids) {
    const Mover mover(settings, solids);
    CapsuleMotionResult result;
    glm::vec3 pos = center;
    glm::vec3 remaining = delta;
    const float maxStep = mover.maxStep();
    // A move of 2 units at radius 0.5 takes 8 steps of 0.25, so the budget is 40; the spare steps
    // still leave the loop bounded.
    int budget = int(glm::length(delta) / maxStep) + 32;

    // Start from a free position, should something have moved into the capsule.
    result.flags |= mover.Resolve(pos, false, [](const glm::vec3&) {});

    while (budget-- > 0) {
        const float len = glm::length(remaining);
        if (len < 1e-6f) break;
        const glm::vec3 step = len > maxStep ? remaining * (maxStep / len) : remaining;
        const glm::vec3 before = pos;
        const glm::vec3 remainingBefore = remaining - step;
        glm::vec3 next = before + step;
        glm::vec3 nextRemaining = remainingBefore;
        float blocked = 0.f;
        const uint8_t flags = mover.Resolve(next, false, [&](const glm::vec3& n) {
            // Only the part heading into the surface goes: (1, -1, 0) left over a floor with
            // normal (0, 1, 0) becomes (1, 0, 0).
            const float into = glm::dot(nextRemaining, n);
            if (into < 0.f) nextRemaining -= n * into;
            if (mover.Classify(n) == CollisionSides) blocked = std::max(blocked, -glm::dot(step, n));
        });

        const float horizontal = glm::length(glm::vec2(step.x, step.z));
        // A climb is tried only when over a quarter of the horizontal step runs into a wall;
        // merely grazing one keeps sliding.
        if ((flags & CollisionSides) && settings.stepOffset > 0.f && horizontal > 1e-6f &&
            blocked > 0.25f * horizontal) {
            const glm::vec3 dir = glm::vec3(step.x, 0, step.z) / horizontal;
            glm::vec3 climbed;
            uint8_t climbFlags = CollisionNone;
            if (mover.TryStepUp(before, step, glm::dot(next - before, dir), climbed, climbFlags)) {
                pos = climbed;
                // The climb cleared the wall, so the motion left is taken as it was before sliding
                // trimmed it.
                remaining = remainingBefore;
                result.flags |= climbFlags;
                continue;
            }
        }
        pos = next;
        remaining = nextRemaining;
        result.flags |= flags;
    }

    result.grounded = result.flags & CollisionBelow;
    // Upward moves are left out, or the start of a jump would be pulled back to the ground.
    if (!result.grounded && delta.y <= 0.f) {
        // Ground within the skin width below: settle onto it, so walking down a small drop or a
        // gentle slope keeps the feet on the ground.
        glm::vec3 probe = pos - glm::vec3(0, settings.skinWidth, 0);
        if (mover.TouchesGround(probe)) {
            mover.Resolve(probe, true, [](const glm::vec3&) {});
            // The settled position is taken only if it is free; otherwise the capsule stays where
            // the steps left it.
            if (!mover.Penetrating(probe)) {
                pos = probe;
                result.grounded = true;
            }
        }
    }
    result.center = pos;
    return result;
}

}  // namespace hm
