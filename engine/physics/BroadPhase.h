#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/Shape.h"

namespace hm {

// A uniform grid over the ground plane (x, z) that finds boxes near each other, so the cost of a
// physics step follows the number of nearby pairs rather than the square of all colliders.
// Boxes are numbered 0..n-1 in insertion order; very large boxes (the ground, big zones) are
// kept aside and tested against everything rather than filling hundreds of cells.
class BroadPhase {
public:
    explicit BroadPhase(float cellSize = 4.f);

    void Clear();
    // Adds the next box; returns its number.
    int Insert(const Aabb& box);
    int size() const { return int(boxes_.size()); }
    const Aabb& box(int id) const { return boxes_[size_t(id)]; }

    // Calls fn(a, b) once for every pair of boxes that overlap.
    template <class Fn>
    void ForEachPair(Fn&& fn) const;
    // Appends the numbers of the boxes overlapping box, each once.
    void Query(const Aabb& box, std::vector<int>& out) const;

private:
    struct Cell {
        int64_t key;
        int head;  // first entry, -1 for an empty slot
    };
    struct Entry {
        int id;
        int next;
    };

    int CellCoord(float v) const;
    static int64_t Key(int x, int z) { return int64_t((uint64_t(uint32_t(x)) << 32) | uint32_t(z)); }
    Cell& Slot(int64_t key);
    const Cell* Find(int64_t key) const;
    void Grow();

    float cellSize_;
    float invCellSize_;
    std::vector<Aabb> boxes_;
    std::vector<Entry> entries_;
    std::vector<Cell> cells_;
    std::vector<int> used_;  // the slots of cells_ in use
    std::vector<int> oversized_;
    std::vector<int> oversizedIndex_;  // per box: its place in oversized_, or -1
    mutable std::vector<uint32_t> stamps_;
    mutable uint32_t stamp_ = 0;
};

template <class Fn>
void BroadPhase::ForEachPair(Fn&& fn) const {
    for (int slot : used_) {
        const Cell& cell = cells_[size_t(slot)];
        for (int e = cell.head; e >= 0; e = entries_[size_t(e)].next) {
            const int a = entries_[size_t(e)].id;
            const Aabb& ba = boxes_[size_t(a)];
            for (int f = entries_[size_t(e)].next; f >= 0; f = entries_[size_t(f)].next) {
                const int b = entries_[size_t(f)].id;
                const Aabb& bb = boxes_[size_t(b)];
                if (!ba.Overlaps(bb)) continue;
                // A pair sharing several cells is reported only from the cell holding the
                // corner of their common region.
                const int64_t owner =
                    Key(CellCoord(std::max(ba.min.x, bb.min.x)), CellCoord(std::max(ba.min.z, bb.min.z)));
                if (owner != cell.key) continue;
                fn(a, b);
            }
        }
    }
    for (size_t i = 0; i < oversized_.size(); ++i) {
        const int a = oversized_[i];
        for (int b = 0; b < size(); ++b) {
            // Pairs of two oversized boxes are reported from the earlier one only.
            const int j = oversizedIndex_[size_t(b)];
            if (j >= 0 && size_t(j) <= i) continue;
            if (boxes_[size_t(a)].Overlaps(boxes_[size_t(b)])) fn(a, b);
        }
    }
}

}  // namespace hm
