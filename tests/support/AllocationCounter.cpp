/*
 * Replaces the global allocation operators with malloc and free, and counts calls to new while at
 * least one AllocationScope is open. The array forms forward to the single forms, so an array
 * allocation is counted once.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> gCount{0};
// A depth instead of a flag, so closing an inner scope does not stop the counting for an outer
// one.
std::atomic<int> gDepth{0};
}  // namespace

void* operator new(std::size_t size) {
    if (gDepth.load(std::memory_order_relaxed) > 0) gCount.fetch_add(1, std::memory_order_relaxed);
    // A request for zero bytes becomes one byte, because new must not return null and malloc(0)
    // may.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The nothrow forms must come from the same family, or the sanitizer sees a mismatched free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gDepth.load(std::memory_order_relaxed) > 0) gCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace hm::test {

AllocationScope::AllocationScope() {
    // Counting restarts from zero whenever a scope opens.
    gCount = 0;
    ++gDepth;
}
AllocationScope::~AllocationScope() {
    --gDepth;
}
size_t AllocationScope::count() const {
    return gCount.load();
}

}  // namespace hm::test
