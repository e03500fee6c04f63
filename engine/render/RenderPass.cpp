/*
 * Keeps the process-wide list of overlay passes sorted by order. Adding a pass twice changes
 * nothing, and passes of equal order stay in the order they were added.
 */
#include "engine/render/RenderPass.h"

#include "engine/render/RenderPassList.h"

namespace hm {

std::vector<RenderPassList::Entry>& RenderPassList::Entries() {
    // Built on first use, so static initialisers may register passes.
    static std::vector<Entry> entries;
    return entries;
}

void RenderPass::Add(RenderPass* pass, int order) {
    auto& entries = RenderPassList::Entries();
    for (auto& e : entries)
        if (e.pass == pass) return;
    auto at = entries.begin();
    while (at != entries.end() && at->order <= order) ++at;
    entries.insert(at, {pass, order});
}

void RenderPass::Remove(RenderPass* pass) {
    auto& entries = RenderPassList::Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->pass == pass) {
            entries.erase(it);
            return;
        }
}

}  // namespace hm
