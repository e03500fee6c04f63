/*
 * Keeps shared clips in a map ordered by index, so Indices lists them in ascending order.
 */
#include "engine/audio/ClipTable.h"

namespace hm {

void ClipTable::Set(int index, std::shared_ptr<const AudioClip> clip) {
    // A null clip erases its entry, so a null from Find means that the index is absent.
    if (clip)
        clips_[index] = std::move(clip);
    else
        clips_.erase(index);
}

void ClipTable::Set(int index, AudioClip clip) {
    Set(index, std::make_shared<const AudioClip>(std::move(clip)));
}

std::shared_ptr<const AudioClip> ClipTable::Find(int index) const {
    auto it = clips_.find(index);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<int> ClipTable::Indices() const {
    std::vector<int> out;
    out.reserve(clips_.size());
    for (const auto& [index, clip] : clips_) out.push_back(index);
    return out;
}

}  // namespace hm
