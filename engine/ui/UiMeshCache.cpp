#include "engine/ui/UiMeshCache.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiKey.h"
#include "engine/ui/UiWalk.h"
#include "engine/ui/WorldText.h"

namespace hm {

template <class Populate>
void UiMeshCache::Add(const void* owner, bool reusable, Populate&& populate) {
    UiMesh& out = meshes_[current_];
    Part part;
    if (auto it = reusable ? parts_.find(owner) : parts_.end();
        it != parts_.end() && it->second.key == key_) {
        auto node = parts_.extract(it);
        Part& p = node.mapped();
        const uint32_t firstVertex = uint32_t(out.vertices.size()), firstIndex = uint32_t(out.indices.size());
        out.Append(meshes_[1 - current_], p.firstVertex, p.vertexCount, p.firstIndex, p.indexCount, p.opaque);
        p.firstVertex = firstVertex;
        p.firstIndex = firstIndex;
        next_.insert(std::move(node));
        return;
    }
    scratch_.Clear();
    populate(scratch_);
    ++populated_;
    part.firstVertex = uint32_t(out.vertices.size());
    part.firstIndex = uint32_t(out.indices.size());
    part.vertexCount = uint32_t(scratch_.vertices.size());
    part.indexCount = uint32_t(scratch_.indices.size());
    part.opaque = scratch_.opaque();
    out.Append(scratch_, 0, scratch_.vertices.size(), 0, scratch_.indices.size(), scratch_.opaque());
    if (!reusable) return;
    part.key = key_;
    next_.insert_or_assign(owner, std::move(part));
}

const UiMesh& UiMeshCache::Build() {
    using ui_key::Put;
    current_ = 1 - current_;
    meshes_[current_].Clear();
    next_.clear();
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
                for (const auto& c : o.components()) {
                    auto* g = dynamic_cast<Graphic*>(c.get());
                    if (!g || !g->enabled()) continue;
                    key_.clear();
                    const Graphic& graphic = *g;
                    Put(key_, &typeid(graphic));
                    Put(key_, ctx.localToScreen);
                    Put(key_, ctx.alpha);
                    Put(key_, ctx.clip);
                    Put(key_, ctx.rect);
                    Put(key_, g->color);
                    Put(key_, g->tint());
                    const bool reusable = g->AppendLookKey(key_);
                    Add(g, reusable, [&](UiMesh& m) { g->Populate(m, ctx); });
                }
            });
        }
    }
    // What was not drawn this frame is forgotten.
    std::swap(parts_, next_);
    return meshes_[current_];
}

}  // namespace hm
