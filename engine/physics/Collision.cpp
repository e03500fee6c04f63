/*
 * Answers overlap, contact and ray queries between boxes, spheres and capsules. Spheres and
 * capsules are both treated as a core segment p0-p1 with a radius, which leaves three pairings:
 * segment with segment, segment with box in the box's local frame, and box with box by separating
 * axes. Overlap gives just a yes or no and takes shortcuts; ComputeContact also yields a depth and
 * a normal pointing from the second shape towards the first. Raycast picks a routine by shape
 * type.
 */
#include "engine/physics/Collision.h"

#include <cmath>
#include <utility>

namespace hm::collision {
namespace {

constexpr float kEpsilon = 1e-6f;
constexpr float kGolden = 0.6180339887f;
// Each round keeps 61.8% of the interval, so 40 rounds leave about 4e-9 of the segment, finer than
// a float resolves near 1.
constexpr int kSearchIterations = 40;

bool IsRound(const Shape& s) {
    return s.type != ShapeType::Box;
}

glm::vec3 ToLocal(const Shape& box, const glm::vec3& p) {
    // Plain dot products undo the rotation only because the axes are unit length and
    // perpendicular; LocalDirToWorld relies on the same.
    const glm::vec3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

glm::vec3 LocalDirToWorld(const Shape& box, const glm::vec3& v) {
    return box.axes[0] * v.x + box.axes[1] * v.y + box.axes[2] * v.z;
}

float DistanceSqToBox(const glm::vec3& p, const glm::vec3& h) {
    // Clamping gives the nearest point of the box, so a point inside has distance zero.
    const glm::vec3 d = p - glm::clamp(p, -h, h);
    return glm::dot(d, d);
}

// Whether the local-space segment a–b passes through the box of half extents h.
bool SegmentHitsBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& h) {
    const glm::vec3 d = b - a;
    // t0 to t1 is the stretch of the segment inside the slabs tested so far. From x = -3 to 1
    // against h.x = 1 it becomes 0.5 to 1; once it is empty, the segment misses.
    float t0 = 0.f, t1 = 1.f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this slab can't be divided by d[i]; it is either within the slab
        // all along or outside it.
        if (std::abs(d[i]) < kEpsilon) {
            if (std::abs(a[i]) > h[i]) return false;
            continue;
        }
        const float inv = 1.f / d[i];
        float ta = (-h[i] - a[i]) * inv;
        float tb = (h[i] - a[i]) * inv;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// The squared distance from the box to the segment is convex along the segment, so a golden
// section search finds its minimum. Stops early once the distance is below stopBelowSq.
float ClosestSegmentPointToBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& h, float stopBelowSq,
                               glm::vec3& onSegment) {
    const glm::vec3 d = b - a;
    auto f = [&](float t) { return DistanceSqToBox(a + d * t, h); };
    if (glm::dot(d, d) < kEpsilon * kEpsilon) {
        onSegment = a;
        return f(0.f);
    }
    float lo = 0.f, hi = 1.f;
    // Since 0.618 squared equals 1 - 0.618, one inner point of each interval is also an inner
    // point of the next, so each round needs just one new distance.
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < kSearchIterations; ++i) {
        // Squared distances are not negative, so a bound of 0 turns the early stop off and
        // searches for the real minimum.
        if (std::min(f1, f2) < stopBelowSq) break;
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = f(x2);
        }
    }
    float best = f1 < f2 ? x1 : x2;
    float bestF = std::min(f1, f2);
    // The search samples inner points only, so a minimum at an end would be approached but not
    // reached.
    for (float end : {0.f, 1.f}) {
        const float fe = f(end);
        if (fe < bestF) bestF = fe, best = end;
    }
    onSegment = a + d * best;
    return bestF;
}

// Penetration of a capsule (segment a–b, radius r, in box-local space) whose core crosses the
// box: the separating axis of least overlap among the box faces and the segment-edge crosses.
Contact DeepCapsuleInBox(const glm::vec3& a, const glm::vec3& b, float r, const glm::vec3& h) {
    // The box's three face axes come first, followed by up to three edge crosses. A sphere has no
    // core direction and adds none, and a cross with a nearly parallel edge is dropped for want of
    // a reliable direction.
    glm::vec3 candidates[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int count = 3;
    const glm::vec3 d = b - a;
    if (glm::dot(d, d) > kEpsilon) {
        for (int i = 0; i < 3; ++i) {
            glm::vec3 axis(0.f);
            axis[i] = 1.f;
            const glm::vec3 c = glm::cross(d, axis);
            const float len = glm::length(c);
            if (len > 1e-4f) candidates[count++] = c / len;
        }
    }
    Contact best;
    best.depth = INFINITY;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 n = candidates[i];
        const float pa = glm::dot(a, n), pb = glm::dot(b, n);
        const float capMin = std::min(pa, pb) - r, capMax = std::max(pa, pb) + r;
        // Half the width of the box as seen along n.
        const float ext = h.x * std::abs(n.x) + h.y * std::abs(n.y) + h.z * std::abs(n.z);
        // How far the capsule must go along +n, or along -n below, to clear the box. With h.y = 1,
        // a core point at y = 0.8 and r = 0.5, going up takes 1 - 0.3 = 0.7 and going down 1.3 + 1
        // = 2.3, so up wins.
        const float pushPlus = ext - capMin;
        const float pushMinus = capMax + ext;
        // Face axes win ties so a capsule resting on a box is pushed straight up.
        const float bias = i < 3 ? 0.f : 1e-3f;
        if (pushPlus + bias < best.depth) best = {n, pushPlus + bias};
        if (pushMinus + bias < best.depth) best = {-n, pushMinus + bias};
    }
    return best;
}

bool RoundVsBoxContact(const Shape& round, const Shape& box, Contact& out) {
    const glm::vec3 a = ToLocal(box, round.p0), b = ToLocal(box, round.p1);
    const glm::vec3& h = box.halfExtents;
    const float r = round.radius;
    // Once the core enters the box, the nearest points coincide and give no direction to push in,
    // so this case is settled first by separating axes.
    if (SegmentHitsBox(a, b, h)) {
        out = DeepCapsuleInBox(a, b, r, h);
        out.normal = LocalDirToWorld(box, out.normal);
        return true;
    }
    glm::vec3 onSegment;
    const float distSq = ClosestSegmentPointToBox(a, b, h, 0.f, onSegment);
    if (distSq >= r * r) return false;
    const float dist = std::sqrt(distSq);
    const glm::vec3 onBox = glm::clamp(onSegment, -h, h);
    // The push runs from the nearest box point to the core: radius 0.5 at distance 0.3 gives a
    // depth of 0.2.
    out.normal = LocalDirToWorld(box, (onSegment - onBox) / dist);
    out.depth = r - dist;
    return out.depth > 0.f;
}

bool RoundVsRoundContact(const Shape& a, const Shape& b, Contact& out) {
    glm::vec3 ca, cb;
    ClosestPointsOfSegments(a.p0, a.p1, b.p0, b.p1, ca, cb);
    const glm::vec3 d = ca - cb;
    const float distSq = glm::dot(d, d);
    const float r = a.radius + b.radius;
    if (distSq >= r * r) return false;
    const float dist = std::sqrt(distSq);
    if (dist > kEpsilon) {
        out.normal = d / dist;
    } else {
        // Axes crossing: push sideways, away from the other core.
        const glm::vec3 c = glm::cross(a.p1 - a.p0, b.p1 - b.p0);
        const glm::vec3 side = a.center - b.center;
        // The cross product is perpendicular to both cores, and its sign is chosen to push a
        // towards its own side. Parallel cores or spheres have no cross product and use the line
        // between centres; if the centres coincide too, up is as good as any direction.
        if (glm::length(c) > 1e-4f)
            out.normal = glm::normalize(c) * (glm::dot(c, side) < 0.f ? -1.f : 1.f);
        else if (glm::length(side) > kEpsilon)
            out.normal = glm::normalize(side);
        else
            out.normal = {0, 1, 0};
    }
    out.depth = r - dist;
    return true;
}

struct SatResult {
    bool separated = false;
    Contact contact;
};

// Boxes turned alike (most often both unturned) are separated, if at all, along a face axis.
bool SameOrientation(const Shape& a, const Shape& b) {
    // Axes are compared index by index, so a box turned by a quarter still counts as different and
    // takes the full test.
    for (int i = 0; i < 3; ++i)
        if (glm::dot(a.axes[i], b.axes[i]) < 1.f - 1e-6f) return false;
    return true;
}

SatResult BoxVsBox(const Shape& a, const Shape& b, bool wantContact) {
    const glm::vec3 offset = a.center - b.center;
    SatResult result;
    // A contact needs the overlap along each candidate axis to find the least one, so the shortcut
    // serves yes-or-no queries only.
    if (!wantContact && SameOrientation(a, b)) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(glm::dot(offset, a.axes[i])) > a.halfExtents[i] + b.halfExtents[i])
                return {true, {}};
        return result;
    }
    result.contact.depth = INFINITY;
    // Returns false when n separates the boxes. The cross of nearly parallel edges has no usable
    // direction and is passed over as not separating.
    auto test = [&](glm::vec3 n, float bias) {
        const float len = glm::length(n);
        if (len < 1e-4f) return true;
        n /= len;
        float ra = 0.f, rb = 0.f;
        for (int i = 0; i < 3; ++i) {
            ra += a.halfExtents[i] * std::abs(glm::dot(a.axes[i], n));
            rb += b.halfExtents[i] * std::abs(glm::dot(b.axes[i], n));
        }
        const float dist = glm::dot(offset, n);
        // Two cubes of half extent 1 with centres 1.5 apart along x reach 1 + 1 = 2, so they
        // overlap by 0.5.
        const float overlap = ra + rb - std::abs(dist);
        if (overlap < 0.f) return false;
        // offset runs from b to a, so flipping n when dist is negative makes the normal point
        // towards a. The bias lets a face axis win over an edge cross of nearly equal overlap.
        if (wantContact && overlap + bias < result.contact.depth)
            result.contact = {dist < 0.f ? -n : n, overlap + bias};
        return true;
    };
    // Six face axes, then nine edge crosses; a single separating axis is enough to stop.
    for (int i = 0; i < 3; ++i)
        if (!test(a.axes[i], 0.f) || !test(b.axes[i], 0.f)) return {true, {}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(a.axes[i], b.axes[j]), 1e-3f)) return {true, {}};
    return result;
}

bool RaySphere(const glm::vec3& center, float r, const glm::vec3& o, const glm::vec3& dir, float& t) {
    const glm::vec3 m = o - center;
    // dir must be of unit length, as the quadratic leaves out its squared length. From 5 units
    // away, aimed at the centre of a sphere of radius 1, b = -5 and c = 24, so disc = 1 and t = 4.
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - r * r;
    if (c <= 0.f) return false;  // starts inside
    // The origin is outside by now, so a ray heading away from the centre can't hit.
    if (b > 0.f) return false;
    const float disc = b * b - c;
    if (disc < 0.f) return false;
    t = -b - std::sqrt(disc);
    return true;
}

bool RayBox(const Shape& box, const glm::vec3& origin, const glm::vec3& dir, float& t, glm::vec3& normal) {
    const glm::vec3 o = ToLocal(box, origin);
    const glm::vec3 d = {glm::dot(dir, box.axes[0]), glm::dot(dir, box.axes[1]), glm::dot(dir, box.axes[2])};
    const glm::vec3& h = box.halfExtents;
    float tEnter = -INFINITY, tExit = INFINITY;
    int enterAxis = -1;
    float enterSign = 0.f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kEpsilon) {
            if (std::abs(o[i]) > h[i]) return false;
            continue;
        }
        float ta = (-h[i] - o[i]) / d[i];
        float tb = (h[i] - o[i]) / d[i];
        float sign = -1.f;
        if (ta > tb) std::swap(ta, tb), sign = 1.f;
        // The ray enters the box at the last slab it enters, so that slab gives the normal: -1 for
        // the low face, 1 for the high one.
        if (ta > tEnter) tEnter = ta, enterAxis = i, enterSign = sign;
        tExit = std::min(tExit, tb);
        if (tEnter > tExit) return false;
    }
    // A negative entry means the origin is inside the box or the box lies behind it; neither
    // counts as a hit.
    if (enterAxis < 0 || tEnter < 0.f) return false;
    t = tEnter;
    glm::vec3 n(0.f);
    n[enterAxis] = enterSign;
    normal = LocalDirToWorld(box, n);
    return true;
}

bool RayCapsule(const Shape& cap, const glm::vec3& o, const glm::vec3& dir, float& t, glm::vec3& normal) {
    const float r = cap.radius;
    const glm::vec3 d = cap.p1 - cap.p0;
    const float dd = glm::dot(d, d);
    {
        const float s = ClosestParameterOnSegment(o, cap.p0, cap.p1);
        const glm::vec3 q = o - (cap.p0 + d * s);
        if (glm::dot(q, q) <= r * r) return false;  // starts inside
    }
    // A ray starting outside enters the capsule where it first enters the side or either end
    // sphere, so the smallest distance wins.
    float best = INFINITY;
    if (dd > kEpsilon) {
        // The side: the ray against the infinite cylinder, kept where it lies between the caps.
        const glm::vec3 m = o - cap.p0;
        const float md = glm::dot(m, d), nd = glm::dot(dir, d), mn = glm::dot(m, dir);
        // The cylinder equation is multiplied by dd, which avoids normalizing d. When a is near
        // zero the ray runs along the axis and can only meet the end spheres.
        const float a = dd - nd * nd;
        const float k = glm::dot(m, m) - r * r;
        const float c = dd * k - md * md;
        const float b = dd * mn - nd * md;
        if (std::abs(a) > kEpsilon) {
            const float disc = b * b - a * c;
            if (disc >= 0.f) {
                const float tc = (-b - std::sqrt(disc)) / a;
                // Position along the axis, scaled so that 0 is at p0 and dd at p1; hits beyond
                // either belong to the end spheres or to nothing.
                const float along = md + tc * nd;
                if (tc >= 0.f && along >= 0.f && along <= dd) best = tc;
            }
        }
    }
    float ts;
    if (RaySphere(cap.p0, r, o, dir, ts) && ts < best) best = ts;
    if (RaySphere(cap.p1, r, o, dir, ts) && ts < best) best = ts;
    if (!std::isfinite(best)) return false;
    t = best;
    const glm::vec3 p = o + dir * t;
    const float s = ClosestParameterOnSegment(p, cap.p0, cap.p1);
    normal = glm::normalize(p - (cap.p0 + d * s));
    return true;
}

}  // namespace

float ClosestParameterOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = b - a;
    const float dd = glm::dot(d, d);
    // A segment of no length, such as a sphere's core, would divide by zero; its start stands for
    // all of it.
    if (dd < kEpsilon * kEpsilon) return 0.f;
    return glm::clamp(glm::dot(p - a, d) / dd, 0.f, 1.f);
}

void ClosestPointsOfSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                             const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2) {
    // Finds the nearest points of the two endless lines as parameters s and t, then limits both to
    // 0..1. The branches before the general case handle segments short enough to count as points.
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.f, t = 0.f;
    if (a <= kEpsilon && e <= kEpsilon) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kEpsilon) {
        t = glm::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = glm::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel lines have no single nearest pair, so s starts at 0 and t follows from it.
            s = denom > kEpsilon ? glm::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // Limiting t moves the nearest point on the first segment, so s is worked out again.
            // For (0,0,0)-(2,0,0) and (3,1,0)-(3,3,0), t = -0.5 becomes 0 and s stays 1, giving
            // (2,0,0) and (3,1,0).
            if (t < 0.f) {
                t = 0.f;
                s = glm::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = glm::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Aabb Bounds(const Shape& s) {
    if (s.type == ShapeType::Box) {
        glm::vec3 ext(0.f);
        // Adding the absolute axes gives the reach of the farthest corner: a cube of half extent 1
        // turned 45 degrees about y reaches 1.41 in x and z.
        for (int i = 0; i < 3; ++i) ext += glm::abs(s.axes[i]) * s.halfExtents[i];
        return {s.center - ext, s.center + ext};
    }
    const glm::vec3 r(s.radius);
    return {glm::min(s.p0, s.p1) - r, glm::max(s.p0, s.p1) + r};
}

// Shapes that merely touch count as overlapping here, while ComputeContact wants a depth above
// zero.
bool Overlap(const Shape& a, const Shape& b) {
    if (IsRound(a) && IsRound(b)) {
        glm::vec3 ca, cb;
        ClosestPointsOfSegments(a.p0, a.p1, b.p0, b.p1, ca, cb);
        const float r = a.radius + b.radius;
        return glm::dot(ca - cb, ca - cb) <= r * r;
    }
    if (!IsRound(a) && !IsRound(b)) return !BoxVsBox(a, b, false).separated;
    const Shape& round = IsRound(a) ? a : b;
    const Shape& box = IsRound(a) ? b : a;
    const glm::vec3 p = ToLocal(box, round.p0), q = ToLocal(box, round.p1);
    const float rr = round.radius * round.radius;
    // The cheap tests of both ends and of a crossing come first. The search is left for a core
    // passing near an edge, and it may stop as soon as it gets below the squared radius.
    if (DistanceSqToBox(p, box.halfExtents) <= rr || DistanceSqToBox(q, box.halfExtents) <= rr) return true;
    if (SegmentHitsBox(p, q, box.halfExtents)) return true;
    glm::vec3 onSegment;
    return ClosestSegmentPointToBox(p, q, box.halfExtents, rr, onSegment) <= rr;
}

bool ComputeContact(const Shape& a, const Shape& b, Contact& out) {
    if (IsRound(a) && IsRound(b)) return RoundVsRoundContact(a, b, out);
    if (!IsRound(a) && !IsRound(b)) {
        const SatResult sat = BoxVsBox(a, b, true);
        if (sat.separated || sat.contact.depth <= 0.f) return false;
        out = sat.contact;
        return true;
    }
    if (IsRound(a)) return RoundVsBoxContact(a, b, out);
    // The swapped call returns a normal pointing towards b, so it is turned round to keep pointing
    // towards a.
    if (!RoundVsBoxContact(b, a, out)) return false;
    out.normal = -out.normal;
    return true;
}

// dir must be of unit length for t to be a distance comparable with maxDistance. A ray starting
// inside a shape misses it, and t and normal are written only on a hit.
bool Raycast(const Shape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& t,
             glm::vec3& normal) {
    float hitT = 0.f;
    glm::vec3 hitNormal(0.f);
    bool hit = false;
    switch (s.type) {
        case ShapeType::Box:
            hit = RayBox(s, origin, dir, hitT, hitNormal);
            break;
        case ShapeType::Sphere:
            hit = RaySphere(s.center, s.radius, origin, dir, hitT);
            if (hit) hitNormal = glm::normalize(origin + dir * hitT - s.center);
            break;
        case ShapeType::Capsule:
            hit = RayCapsule(s, origin, dir, hitT, hitNormal);
            break;
    }
    if (!hit || hitT > maxDistance) return false;
    t = hitT;
    normal = hitNormal;
    return true;
}

}  // namespace hm::collision
