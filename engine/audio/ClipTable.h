#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace hm {

// The game's clips, addressed by index. Indices need not be contiguous.
class ClipTable {
public:
    void Set(int index, std::shared_ptr<const AudioClip> clip);
    void Set(int index, AudioClip clip);
    // The clip at index, or null when there is none.
    std::shared_ptr<const AudioClip> Find(int index) const;
    std::vector<int> Indices() const;
    size_t size() const { return clips_.size(); }

private:
    std::map<int, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace hm
