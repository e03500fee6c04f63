/*
 * Counts down frames after a scene loads or unloads, then releases free heap memory once; another
 * load or unload restarts the count.
 */
#include "engine/app/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hm {

HeapTrim::HeapTrim(std::function<void()> release)
    : release_(release ? std::move(release) : std::function<void()>(ReleaseFreeHeap)) {}

void HeapTrim::OnSceneLoaded(int) {
    framesLeft_ = kFramesAfterLoad;
}

void HeapTrim::OnSceneUnloaded(int) {
    framesLeft_ = kFramesAfterLoad;
}

void HeapTrim::EndFrame() {
    // From 120, the 120th call reaches 0 and releases; -1 means idle.
    if (framesLeft_ < 0 || --framesLeft_ > 0) return;
    framesLeft_ = -1;
    release_();
}

void HeapTrim::ReleaseFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void HeapTrim::CapArenas() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace hm
