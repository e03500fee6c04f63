/*
 * Rebuilds the interface mesh each frame while reusing the quads of elements whose key is
 * unchanged. Build visits world labels, then canvases, and hands each element to Add, which
 * compares key_ with the element's part from last frame. meshes_[current_] is last frame's mesh
 * and is only read during a build; the other one is written from the first difference on. Until
 * then nothing is copied, and if no difference turns up the old mesh stays current.
 */
#include "engine/ui/UiMeshCache.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiKey.h"
#include "engine/ui/UiWalk.h"
#include "engine/ui/WorldText.h"

namespace hm {
namespace {

// Where and how a graphic is drawn besides its own settings, in one go (floats only, so no
// padding).
struct Placed {
    glm::mat4 localToScreen;
    float alpha;
    Rect clip, rect;
    glm::vec4 color, tint;
};
// 16 floats of matrix, 1 of alpha, 4 for each of two rectangles and 4 for each of two colours.
// Padding would put stray bytes in the key and make equal placements differ.
static_assert(sizeof(Placed) == 33 * sizeof(float));

void MergeOpaque(Rect& into, const Rect& r) {
    if (r.width() * r.height() > into.width() * into.height()) into = r;
}

}  // namespace

UiMeshCache::Part* UiMeshCache::Find(const void* owner) {
    if (cursor_ < parts_.size() && parts_[cursor_].owner == owner) return &parts_[cursor_];
    // The index is built at most once per Build, and only when an element is not at the cursor. It
    // stays valid because parts_ keeps its size and order until the final swap.
    if (!indexed_) {
        index_.clear();
        for (size_t i = 0; i < parts_.size(); ++i) index_.emplace(parts_[i].owner, i);
        indexed_ = true;
    }
    const auto it = index_.find(owner);
    return it == index_.end() ? nullptr : &parts_[it->second];
}

void UiMeshCache::Diverge() {
    if (!same_) return;
    same_ = false;
    UiMesh& out = meshes_[1 - current_];
    out.Clear();
    if (next_.empty()) return;
    const Part& end = next_.back();
    // next_ holds just the matching parts here, and they fill last frame's mesh from its start
    // without gaps, so one range copies them all. Add must therefore call this before it appends
    // its own part.
    out.Append(meshes_[current_], 0, end.firstVertex + end.vertexCount, 0, end.firstIndex + end.indexCount,
               sameOpaque_);
}

template <class Populate>
void UiMeshCache::Add(const void* owner, bool reusable, Populate&& populate) {
    Part* found = reusable ? Find(owner) : nullptr;
    Part* old = found && found->key == key_ ? found : nullptr;
    if (old && same_ && cursor_ < parts_.size() && old == &parts_[cursor_]) {
        const uint32_t vertex = next_.empty() ? 0 : next_.back().firstVertex + next_.back().vertexCount;
        const uint32_t index = next_.empty() ? 0 : next_.back().firstIndex + next_.back().indexCount;
        // A graphic that is not reusable leaves no part, so its quads show up only as a gap. If a
        // 40-vertex burst stood before this element and is gone, the part starts at 40 where 0 is
        // expected, and the run ends.
        if (old->firstVertex == vertex && old->firstIndex == index) {
            // It stands where it stood last frame: nothing to copy while all before it do too.
            MergeOpaque(sameOpaque_, old->opaque);
            next_.push_back(std::move(*old));
            ++cursor_;
            return;
        }
    }
    Diverge();
    UiMesh& out = meshes_[1 - current_];
    Part part;
    part.owner = owner;
    part.firstVertex = uint32_t(out.vertices.size());
    part.firstIndex = uint32_t(out.indices.size());
    if (old) {
        out.Append(meshes_[current_], old->firstVertex, old->vertexCount, old->firstIndex, old->indexCount,
                   old->opaque);
        part.vertexCount = old->vertexCount;
        part.indexCount = old->indexCount;
        part.opaque = old->opaque;
        part.key = std::move(old->key);
    } else {
        // Populating an empty mesh gives the opaque rectangle of this element alone; in out it
        // would be mixed with those of earlier elements.
        scratch_.Clear();
        populate(scratch_);
        ++populated_;
        part.vertexCount = uint32_t(scratch_.vertices.size());
        part.indexCount = uint32_t(scratch_.indices.size());
        part.opaque = scratch_.opaque();
        out.Append(scratch_, 0, scratch_.vertices.size(), 0, scratch_.indices.size(), scratch_.opaque());
        part.key = key_;
    }
    // Later elements are looked for after this one's place last frame.
    if (found) cursor_ = size_t(found - parts_.data()) + 1;
    if (reusable) next_.push_back(std::move(part));
}

const UiMesh& UiMeshCache::Build() {
    using ui_key::Put;
    next_.clear();
    indexed_ = false;
    cursor_ = 0;
    same_ = true;
    sameOpaque_ = Rect{};
    if (EventSystem* es = EventSystem::current()) {
        if (const Camera* camera = Camera::main(); camera && !es->worldTexts().empty()) {
            // What a label's place on the screen depends on besides the label.
            std::string view;
            Put(view, camera->viewProjectionMatrix());
            Put(view, camera->pixelWidth());
            Put(view, camera->pixelHeight());
            Put(view, camera->rect);
            Put(view, camera->nearClipPlane);
            Put(view, camera->transform()->up());
            std::vector<std::pair<float, WorldText*>> labels;
            for (WorldText* t : es->worldTexts()) labels.emplace_back(t->Depth(*camera), t);
            // Larger depths come first and are painted over by smaller ones; equal depths keep
            // their order in worldTexts.
            std::stable_sort(labels.begin(), labels.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            for (auto& [depth, label] : labels) {
                key_ = view;
                label->AppendLookKey(key_);
                Add(label, true, [&](UiMesh& m) { label->Populate(m, *camera); });
            }
        }
        for (Canvas* canvas : es->canvases()) {
            WalkCanvas(*canvas, [&](GameObject& o, const UiNodeState& state) {
                const UiDrawContext ctx{state.localToScreen, state.alpha, state.clip, state.rect};
                const auto& components = o.components();
                // The first component is the transform.
                for (size_t i = 1; i < components.size(); ++i) {
                    Graphic* g = Graphic::Of(*components[i]);
                    if (!g || !g->enabled()) continue;
                    const Graphic& graphic = *g;
                    key_.clear();
                    // Owners are matched by address, which a new object may inherit from a
                    // destroyed one. The dynamic type keeps a graphic of another class from
                    // matching the old key.
                    Put(key_, &typeid(graphic));
                    Put(key_, Placed{ctx.localToScreen, ctx.alpha, ctx.clip, ctx.rect, g->color, g->tint()});
                    const bool reusable = g->AppendLookKey(key_);
                    Add(g, reusable, [&](UiMesh& m) { g->Populate(m, ctx); });
                }
            });
        }
    }
    const UiMesh& last = meshes_[current_];
    const uint32_t vertices = next_.empty() ? 0 : next_.back().firstVertex + next_.back().vertexCount;
    const uint32_t indices = next_.empty() ? 0 : next_.back().firstIndex + next_.back().indexCount;
    // Matching every visited element is not enough. The cursor test catches parts missing from the
    // end, and the two totals catch trailing quads of a graphic that left no part.
    const bool unchanged = same_ && cursor_ == parts_.size() && vertices == last.vertices.size() &&
                           indices == last.indices.size();
    if (!unchanged) {
        Diverge();
        current_ = 1 - current_;
    }
    // What was not drawn this frame is forgotten.
    std::swap(parts_, next_);
    // The next Build writes only to the other mesh, so this one keeps its contents until the Build
    // after that at the earliest.
    return meshes_[current_];
}

}  // namespace hm
