#pragma once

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

    float length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.f; }
};

}  // namespace hm
