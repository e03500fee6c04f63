/*
 * Keeps boxes in a hash table of grid cells, each heading a linked list threaded through one
 * shared entry array. Insert adds an entry to each cell its box covers, or sets a very large box
 * aside. Query walks the cells under its box and then the boxes set aside, with an overlap test
 * deciding. Clear empties the table but keeps its size for the next round.
 */
#include "engine/physics/BroadPhase.h"

#include <cmath>

namespace hm {
namespace {

// Boxes covering more cells than this are tested against everything instead.
constexpr int kMaxCellsPerBox = 64;

// Mixes both halves of the key (x in the high word, z in the low one) into the low bits.
size_t Hash(int64_t key) {
    uint64_t h = uint64_t(key);
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
    return size_t(h ^ (h >> 31));
}

}  // namespace

BroadPhase::BroadPhase(float cellSize) : cellSize_(cellSize), invCellSize_(1.f / cellSize) {
    // The slot count stays a power of two, since Grow doubles it, so hash & (size - 1) can pick a
    // slot.
    cells_.assign(64, Cell{0, -1});
}

void BroadPhase::Clear() {
    boxes_.clear();
    entries_.clear();
    oversized_.clear();
    oversizedIndex_.clear();
    // Resets just the slots in use. Their stale keys do no harm, as head is tested before key.
    for (int slot : used_) cells_[size_t(slot)].head = -1;
    used_.clear();
}

int BroadPhase::CellCoord(float v) const {
    // floor keeps cells equally wide across zero: with 4-unit cells, -1 falls in cell -1 and 1 in
    // cell 0. The clamp keeps far coordinates, and the later x1 - x0 + 1, within int.
    return int(std::floor(glm::clamp(v * invCellSize_, -1e9f, 1e9f)));
}

BroadPhase::Cell& BroadPhase::Slot(int64_t key) {
    // Staying at most half full leaves an empty slot to end the probing here and in Find.
    if ((used_.size() + 1) * 2 > cells_.size()) Grow();
    const size_t mask = cells_.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        Cell& c = cells_[i];
        if (c.head < 0) {
            c.key = key;
            // The caller must set head at once, as the slot still looks empty until then.
            used_.push_back(int(i));
            return c;
        }
        if (c.key == key) return c;
    }
}

const BroadPhase::Cell* BroadPhase::Find(int64_t key) const {
    const size_t mask = cells_.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        const Cell& c = cells_[i];
        if (c.head < 0) return nullptr;
        if (c.key == key) return &c;
    }
}

void BroadPhase::Grow() {
    std::vector<Cell> old = std::move(cells_);
    cells_.assign(old.size() * 2, Cell{0, -1});
    const size_t mask = cells_.size() - 1;
    for (int& slot : used_) {
        const Cell& c = old[size_t(slot)];
        size_t i = Hash(c.key) & mask;
        while (cells_[i].head >= 0) i = (i + 1) & mask;
        cells_[i] = c;
        slot = int(i);
    }
}

int BroadPhase::Insert(const Aabb& box) {
    const int id = int(boxes_.size());
    boxes_.push_back(box);
    const int x0 = CellCoord(box.min.x), x1 = CellCoord(box.max.x);
    const int z0 = CellCoord(box.min.z), z1 = CellCoord(box.max.z);
    // With 4-unit cells, a square from 0 to 31 covers 8 x 8 = 64 cells and stays in the grid; from
    // 0 to 32 it covers 81 and is set aside.
    if (int64_t(x1 - x0 + 1) * int64_t(z1 - z0 + 1) > kMaxCellsPerBox) {
        oversizedIndex_.push_back(int(oversized_.size()));
        oversized_.push_back(id);
        return id;
    }
    oversizedIndex_.push_back(-1);
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
            Cell& c = Slot(Key(x, z));
            entries_.push_back({id, c.head});
            c.head = int(entries_.size()) - 1;
        }
    }
    return id;
}

void BroadPhase::Query(const Aabb& box, std::vector<int>& out) const {
    if (stamps_.size() < boxes_.size()) stamps_.resize(boxes_.size(), 0);
    // When the counter wraps to zero, old stamps could match new ones, so they are wiped.
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    const int x0 = CellCoord(box.min.x), x1 = CellCoord(box.max.x);
    const int z0 = CellCoord(box.min.z), z1 = CellCoord(box.max.z);
    auto visit = [&](int id) {
        if (stamps_[size_t(id)] == stamp_) return;
        stamps_[size_t(id)] = stamp_;
        if (boxes_[size_t(id)].Overlaps(box)) out.push_back(id);
    };
    if (int64_t(x1 - x0 + 1) * int64_t(z1 - z0 + 1) > int64_t(boxes_.size()) * 4) {
        // A query wider than the whole population: scanning the boxes is cheaper.
        for (int id = 0; id < size(); ++id) visit(id);
        return;
    }
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
            const Cell* c = Find(Key(x, z));
            if (!c) continue;
            for (int e = c->head; e >= 0; e = entries_[size_t(e)].next) visit(entries_[size_t(e)].id);
        }
    }
    for (int id : oversized_) visit(id);
}

}  // namespace hm
