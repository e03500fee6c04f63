#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hm {

// A mono 16-bit sound held in memory. Clips are shared (std::shared_ptr<const AudioClip>) between
// the clip table, the sources and the back end, so replacing a clip never frees one that plays.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;
    // A clip made only to be timed, for a back end that plays nothing, has its length here and no
    // samples.
    size_t timedFrames = 0;

    size_t frames() const { return samples.empty() ? timedFrames : samples.size(); }
    float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.f; }
};

}  // namespace hm
