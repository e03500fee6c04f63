#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace hm {

// The GL driver keeps some allocations for the life of the process (compiled shader variants,
// its configuration) and unloads itself at exit, so the leak checker cannot even name them. While
// one of these is alive, the leak checker ignores what is allocated, so GL calls are wrapped in it.
struct [[maybe_unused]] DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() {
        __lsan_disable();
    }
    ~DriverAllocations() {
        __lsan_enable();
    }
#else
    DriverAllocations() = default;
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace hm
