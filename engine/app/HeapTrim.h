#pragma once

#include <functional>

#include "engine/core/WorldSystem.h"

namespace hm {

// Hands the heap pages that a scene's building freed back to the system, once the scene's first
// frames have been drawn (its uploads and the driver's first-use work done): the allocator keeps
// freed pages in the middle of its heap otherwise, and they count in the game's memory for the
// rest of the run.
class HeapTrim : public WorldSystem {
public:
    static constexpr int kFramesAfterLoad = 120;

    // release defaults to the C library's trim (nothing where there is none).
    explicit HeapTrim(std::function<void()> release = {});

    void OnSceneLoaded(int buildIndex) override;
    void OnSceneUnloaded(int buildIndex) override;
    void EndFrame() override;

    // Returns the C library's free heap pages to the system now.
    static void ReleaseFreeHeap();
    // Each of the software rasteriser's worker threads would get a malloc arena of its own, and
    // the part-used pages of a dozen arenas add megabytes to the game's peak; two serve as well.
    // Called first thing, before any thread starts.
    static void CapArenas();

private:
    std::function<void()> release_;
    int framesLeft_ = -1;  // until the next release; -1 when none is due
};

}  // namespace hm
