/*
 * Turns ground rectangles and obstacle shapes into a Detour navigation mesh and answers point and
 * path queries on it. Build runs Recast's stages in a fixed order: triangles, voxel height field,
 * filters, compact field, footprints cut out, erosion, regions, contours, polygons, then Detour's
 * packed data. A stage that fails fills error and returns null, while the smart pointers free the
 * intermediate results. The queries share one dtNavMeshQuery whose search nodes they overwrite, so
 * calls on one object must not overlap in time.
 */
#include "engine/nav/NavMeshData.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "engine/physics/Collision.h"

namespace hm {
namespace {

constexpr unsigned char kWalkableArea = 0;  // the area index polygons of plain ground get
// A path search that runs out of nodes ends with a partial path, which CalculatePath reports as
// false.
constexpr int kMaxQueryNodes = 2048;
// A longer route is cut off at this many polygons; its last one is then not the goal, so it counts
// as incomplete.
constexpr int kMaxPathPolys = 256;
constexpr int kRandomAttempts = 16;
// Half sizes of the search box around each path end: the box is 4 wide and 8 tall.
constexpr float kPathQueryExtents[3] = {2.f, 4.f, 2.f};
// Footprints are cut out one cell wider: Recast keeps only cells whose centre lies outside them.
constexpr float kFootprintGrowCells = 1.f;

// One deleter with an overload per Recast type, so every early return in Build releases what was
// allocated so far.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Triangles to rasterize: the ground first, then the obstacles.
struct Soup {
    // Three floats per vertex and three vertex indices per triangle, the flat layout Recast reads.
    std::vector<float> verts;
    std::vector<int> tris;

    int Vertex(const glm::vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return int(verts.size() / 3) - 1;
    }
    void Triangle(int a, int b, int c) { tris.insert(tris.end(), {a, b, c}); }
    int triangleCount() const { return int(tris.size() / 3); }
};

// Recast counts a triangle as facing up when (b - a) × (c - a) has a positive y; in this world's
// left-handed axes that is a triangle running clockwise seen from above.
void AddGround(Soup& soup, const NavMeshGround& g) {
    const float x0 = g.center.x - g.size.x * 0.5f, x1 = g.center.x + g.size.x * 0.5f;
    const float z0 = g.center.z - g.size.y * 0.5f, z1 = g.center.z + g.size.y * 0.5f;
    const float y = g.center.y;
    const int a = soup.Vertex({x0, y, z0}), b = soup.Vertex({x0, y, z1});
    const int c = soup.Vertex({x1, y, z1}), d = soup.Vertex({x1, y, z0});
    // For a 2 by 3 rectangle, b - a is (0, 0, 3) and c - a is (2, 0, 3), so the cross product's y
    // is 3 * 2 = 6: facing up.
    soup.Triangle(a, b, c);
    soup.Triangle(a, c, d);
}

void AddBox(Soup& soup, const glm::vec3& center, const glm::vec3 (&axes)[3], const glm::vec3& h) {
    int v[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the sign along each axis: corner 5 (binary 101) is +x, -y, +z. The
        // face table below relies on this numbering.
        const glm::vec3 s((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
        v[i] = soup.Vertex(center + axes[0] * (h.x * s.x) + axes[1] * (h.y * s.y) + axes[2] * (h.z * s.z));
    }
    // Obstacles are rasterized as solid, unwalkable volume, so their winding does not matter.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        soup.Triangle(v[f[0]], v[f[1]], v[f[2]]);
        soup.Triangle(v[f[0]], v[f[2]], v[f[3]]);
    }
}

// Upright round volumes (posts, trunks, animals' pens' posts) become octagonal prisms around them;
// anything else round is blocked out by its bounding box.
void AddRound(Soup& soup, const Shape& s) {
    const glm::vec3 d = s.p1 - s.p0;
    const glm::vec3 lo = glm::min(s.p0, s.p1) - glm::vec3(s.radius),
                    hi = glm::max(s.p0, s.p1) + glm::vec3(s.radius);
    // Just the horizontal part is tested, so a shape whose two ends coincide also becomes a prism.
    if (glm::length(glm::vec2(d.x, d.z)) > 1e-3f) {
        const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        AddBox(soup, (lo + hi) * 0.5f, axes, (hi - lo) * 0.5f);
        return;
    }
    // The octagon is drawn around the circle, not inside it: dividing by cos(22.5°) puts the
    // middle of each side at the radius. A radius of 1 gives corners at about 1.082.
    const float r = s.radius / std::cos(glm::pi<float>() / 8.f);
    int bottom[8], top[8];
    for (int i = 0; i < 8; ++i) {
        const float a = glm::two_pi<float>() * float(i) / 8.f;
        const glm::vec2 p(s.center.x + r * std::cos(a), s.center.z + r * std::sin(a));
        bottom[i] = soup.Vertex({p.x, lo.y, p.y});
        top[i] = soup.Vertex({p.x, hi.y, p.y});
    }
    for (int i = 0; i < 8; ++i) {
        const int j = (i + 1) % 8;
        soup.Triangle(bottom[i], bottom[j], top[j]);
        soup.Triangle(bottom[i], top[j], top[i]);
        // The caps are fans around corner 0. Six triangles, i from 1 to 6, close an octagon; i = 7
        // would read past the arrays.
        if (i >= 1 && i < 7) {
            soup.Triangle(bottom[0], bottom[i], bottom[i + 1]);
            soup.Triangle(top[0], top[i + 1], top[i]);
        }
    }
}

// The ground of an obstacle: the highest ground rectangle under it, else the lowest one.
float GroundUnder(const NavMeshBuildInput& input, const Aabb& box) {
    float lowest = INFINITY, under = -INFINITY;
    for (const NavMeshGround& g : input.grounds) {
        lowest = std::min(lowest, g.center.y);
        const glm::vec2 half = g.size * 0.5f;
        // Overlap is tested in x and z, and touching edges count. With grounds at heights 0 and 1
        // under the box, the result is 1.
        if (box.max.x >= g.center.x - half.x && box.min.x <= g.center.x + half.x &&
            box.max.z >= g.center.z - half.y && box.min.z <= g.center.z + half.y)
            under = std::max(under, g.center.y);
    }
    return std::isfinite(under) ? under : lowest;
}

// The outline of a volume seen from above, as a convex polygon in Recast's (x, y, z) layout.
std::vector<float> Footprint(const Shape& s, float grow) {
    std::vector<glm::vec2> points;
    if (s.type == ShapeType::Box) {
        // All three half extents grow, because on a tilted box the local y axis adds to the
        // outline too.
        const glm::vec3 h = s.halfExtents + glm::vec3(grow);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 p = s.center + s.axes[0] * (h.x * ((i & 1) ? 1.f : -1.f)) +
                                s.axes[1] * (h.y * ((i & 2) ? 1.f : -1.f)) +
                                s.axes[2] * (h.z * ((i & 4) ? 1.f : -1.f));
            // Dropping y projects all eight corners; the hull below discards those that fall
            // inside the outline.
            points.emplace_back(p.x, p.z);
        }
    } else {
        // Each end contributes an octagon around its circle, and the hull of both covers the sweep
        // between them. Coinciding ends just yield duplicates, which the hull drops.
        const float r = (s.radius + grow) / std::cos(glm::pi<float>() / 8.f);
        for (const glm::vec3& end : {s.p0, s.p1})
            for (int i = 0; i < 8; ++i) {
                const float a = glm::two_pi<float>() * float(i) / 8.f;
                points.emplace_back(end.x + r * std::cos(a), end.z + r * std::sin(a));
            }
    }
    // Convex hull (monotone chain).
    std::sort(points.begin(), points.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive when o, a, b turn left. The loops pop on zero as well, which removes collinear and
    // repeated points.
    auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.f) --k;
        hull[k++] = points[i];
    }
    // The way back starts at the second-to-last point, as the last is already on the hull. The
    // floor t keeps this pass from popping corners of the first chain.
    for (size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.f) --k;
        hull[k++] = points[i];
    }
    // The second chain ends on the starting point again, so that repeat is cut off.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> verts;
    // The y of 0 is a filler: rcMarkConvexPolyArea takes its height range as separate arguments.
    for (const glm::vec2& p : hull) verts.insert(verts.end(), {p.x, 0.f, p.y});
    return verts;
}

// A polygon passes when its flags share a bit with the mask. Polygon flags are 16 bits wide, so -1
// becomes 0xffff and admits every flag.
dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

}  // namespace

// The query refers to the mesh, so it goes first. Both calls accept null, which Build relies on
// when it gives up on a half-filled object.
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshBuildInput& input, std::string& error) {
    const NavMeshBuildSettings& s = input.settings;
    if (input.grounds.empty()) {
        error = "navigation mesh: no walkable ground was given";
        return nullptr;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(s.cellSize > 0.f) || !(s.cellHeight > 0.f)) {
        error = "navigation mesh: cell size and cell height must be positive";
        return nullptr;
    }

    Soup soup;
    // The bounds come from the grounds alone, so parts of obstacles beyond them are clipped away
    // when rasterized.
    glm::vec3 bmin(INFINITY), bmax(-INFINITY);
    for (const NavMeshGround& g : input.grounds) {
        AddGround(soup, g);
        const glm::vec3 half(g.size.x * 0.5f, 0.f, g.size.y * 0.5f);
        bmin = glm::min(bmin, g.center - half);
        bmax = glm::max(bmax, g.center + half);
    }
    // Taken before obstacles are appended: exactly this prefix of the triangles, two per
    // rectangle, may be marked walkable.
    const int groundTriangles = soup.triangleCount();
    // Recast rounds surfaces up to the next voxel boundary: put the lowest ground just below one,
    // so the mesh lies on the ground rather than up to a cell height above it.
    bmin.y -= (std::ceil(1.f / s.cellHeight) + 0.99f) * s.cellHeight;
    // Leaves room above the highest ground for the agent's height, so obstacles hanging over it
    // are still recorded.
    bmax.y += s.agentHeight + 1.f;
    for (const Shape& o : input.obstacles) {
        if (o.type == ShapeType::Box)
            AddBox(soup, o.center, o.axes, o.halfExtents);
        else
            AddRound(soup, o);
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    // With 0.2 the lowest ground lies 5.99 cells above bmin.y and rounds up to 6, which is 0.002
    // above its real height.
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid does not promise more room
    // than the agent has. The defaults give 10 cells of height, 2 of climb and, from 0.4 / 0.25 =
    // 1.6, a radius of 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(12.f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region limits count cells, so their real size follows cellSize: at 0.25, 64 cells are 4
    // square units and 400 are 25. Isolated regions below the first are dropped; those below the
    // second are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour's own limit per polygon; dtCreateNavMeshData refuses a larger value.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.cellSize * 6.f;
    cfg.detailSampleMaxError = s.cellHeight;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied in 64 bits because width times height can overflow an int. The limit equals a
    // square of 1024 units a side at cell size 0.25.
    if (int64_t(cfg.width) * cfg.height > 4096ll * 4096ll) {
        error = "navigation mesh: the ground is too large for the cell size";
        return nullptr;
    }

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "navigation mesh: out of memory for the height field";
        return nullptr;
    }
    // Ground triangles are walkable when flat enough (and facing up); obstacles never are.
    std::vector<unsigned char> areas(size_t(soup.triangleCount()), RC_NULL_AREA);
    // Given the ground prefix alone; obstacle entries keep RC_NULL_AREA from the initialization
    // above.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), int(soup.verts.size() / 3),
                            soup.tris.data(), groundTriangles, areas.data());
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), int(soup.verts.size() / 3), soup.tris.data(),
                              areas.data(), soup.triangleCount(), *solid, cfg.walkableClimb)) {
        error = "navigation mesh: rasterizing the scene failed";
        return nullptr;
    }
    // This filter can make a span walkable again, when its top is within the climb of a walkable
    // one below. The next two take walkability away at ledges and under low ceilings, so they must
    // have the last word.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "navigation mesh: out of memory for the compact height field";
        return nullptr;
    }
    // The triangles of a box only give it walls and a roof: the ground inside stays walkable, so
    // the footprint of every obstacle taller than a step is cut out. Lower ones (kerbs, a ground
    // slab) are walked over.
    for (const Shape& o : input.obstacles) {
        const Aabb box = collision::Bounds(o);
        const float ground = GroundUnder(input, box);
        // With ground at 0 and a climb of 0.4, a kerb topping out at 0.3 is left alone and a crate
        // reaching 1 is cut out.
        if (box.max.y <= ground + s.agentClimb) continue;
        const std::vector<float> outline = Footprint(o, s.cellSize * kFootprintGrowCells);
        // Fewer than nine floats is fewer than three corners, an outline without area.
        if (outline.size() < 9) continue;
        // The range starts one climb below the box, so ground slightly under its foot is cut too.
        // Ground further below a raised obstacle stays, subject to the height filter.
        rcMarkConvexPolyArea(&ctx, outline.data(), int(outline.size() / 3), box.min.y - s.agentClimb,
                             box.max.y, RC_NULL_AREA, *chf);
    }
    // Erosion follows the cutting so that the agent's radius is kept from obstacles as well as
    // from outer borders. Monotone partitioning needs no distance field, so none is built.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) ||
        !rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "navigation mesh: partitioning the walkable area failed";
        return nullptr;
    }
    // The later stages read the compact field, so the larger one can be released early.
    solid.reset();

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!contours || !poly || !detail ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly) ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        error = "navigation mesh: building polygons failed";
        return nullptr;
    }
    if (poly->npolys == 0) {
        error = "navigation mesh: nothing is walkable (every polygon was blocked or eroded)";
        return nullptr;
    }
    // Detour filters by flags, which Recast leaves at zero: every query would find nothing.
    for (int i = 0; i < poly->npolys; ++i) {
        // Recast's walkable value is 63, too far to shift into a 16-bit flag. Remapped to 0 it
        // gives 1 << 0 = 1, the bit that an area mask of 1 selects.
        if (poly->areas[i] == RC_WALKABLE_AREA) poly->areas[i] = kWalkableArea;
        poly->flags[i] = static_cast<unsigned short>(1u << poly->areas[i]);
    }

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants these three in world units, unlike the cell counts in cfg: 2.0 here against 10
    // there.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    // Polygon vertices are stored as cell counts from this corner, so origin and cell sizes must
    // be those of the grid that produced them.
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets nearest-polygon lookups skip most polygons instead of scanning them all.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "navigation mesh: packing the polygons failed";
        return nullptr;
    }
    std::unique_ptr<NavMeshData> out(new NavMeshData());
    out->settings_ = s;
    out->polygonCount_ = poly->npolys;
    out->mesh_ = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands data to the mesh once init succeeds. Until then it belongs to this
    // function, hence the dtFree on failure.
    if (!out->mesh_ || dtStatusFailed(out->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "navigation mesh: Detour refused the mesh";
        return nullptr;
    }
    out->query_ = dtAllocNavMeshQuery();
    if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_, kMaxQueryNodes))) {
        // No dtFree here: the mesh owns data by now, and destroying out frees both.
        error = "navigation mesh: out of memory for the query";
        return nullptr;
    }
    return out;
}

bool NavMeshData::SamplePosition(const glm::vec3& point, float maxDistance, int areaMask,
                                 NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // A mask without any of the low 16 bits would match no polygon, so it fails before searching.
    if (!(maxDistance > 0.f) || (areaMask & 0xffff) == 0) return false;
    const dtQueryFilter filter = FilterFor(areaMask);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    glm::vec3 nearest(point);
    // An empty search box still reports success, with no polygon.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, extents, &filter, &ref, &nearest.x)) || ref == 0)
        return false;
    // The search volume is a cube, whose corners reach beyond maxDistance. With a limit of 1, a
    // point offset by (0.9, 0, 0.9) is inside the cube but 1.27 away, and is refused.
    const float distance = glm::length(nearest - point);
    if (distance > maxDistance) return false;
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    hit.position = nearest;
    hit.distance = distance;
    hit.hit = true;
    hit.mask = 1 << area;
    return true;
}

bool NavMeshData::RandomPointInCircle(const glm::vec3& center, float radius, std::mt19937& rng,
                                      glm::vec3& out) const {
    // Detour's own search around a circle strays far outside it; sample the disc and snap instead.
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    // SamplePosition refuses a distance of zero, so a tiny radius still gets two cells to snap
    // across. The radius test below still applies to the result.
    const float snap = std::max(radius, settings_.cellSize * 2.f);
    for (int attempt = 0; attempt < kRandomAttempts; ++attempt) {
        // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at half
        // the radius, and the inner half holds a quarter of the area. Without it they would crowd
        // the centre.
        const float r = radius * std::sqrt(unit(rng));
        const float a = glm::two_pi<float>() * unit(rng);
        const glm::vec3 p(center.x + r * std::cos(a), center.y, center.z + r * std::sin(a));
        NavMeshHit hit;
        if (!SamplePosition(p, snap, -1, hit)) continue;
        const glm::vec2 offset(hit.position.x - center.x, hit.position.z - center.z);
        // Snapping can push a point out of the circle. Height is ignored, and the small slack
        // absorbs rounding.
        if (glm::length(offset) > radius + 1e-3f) continue;
        out = hit.position;
        return true;
    }
    // After every attempt has failed, out keeps the value the caller gave it.
    return false;
}

bool NavMeshData::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                std::vector<glm::vec3>& corners) const {
    corners.clear();
    const dtQueryFilter filter = FilterFor(-1);
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start(from), end(to);
    query_->findNearestPoly(&from.x, kPathQueryExtents, &filter, &startRef, &start.x);
    query_->findNearestPoly(&to.x, kPathQueryExtents, &filter, &endRef, &end.x);
    // The lookups' status is not needed: a reference still at zero means no polygon was near that
    // end.
    if (!startRef || !endRef) return false;
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(
            query_->findPath(startRef, endRef, &start.x, &end.x, &filter, path, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    // When the goal cannot be reached, findPath succeeds with a route to the polygon it found
    // closest to it.
    const bool complete = path[count - 1] == endRef;
    // The end is pulled onto the last polygon reached, so the corners stay on the mesh.
    if (!complete) query_->closestPointOnPoly(path[count - 1], &end.x, &end.x, nullptr);
    float straight[kMaxPathPolys * 3];
    int straightCount = 0;
    // Pulls the polygon corridor taut, leaving the start, the turning points and the end.
    query_->findStraightPath(&start.x, &end.x, path, count, straight, nullptr, nullptr, &straightCount,
                             kMaxPathPolys);
    for (int i = 0; i < straightCount; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    // False can come with corners filled: they lead as near to the goal as the search got.
    return complete;
}

}  // namespace hm
