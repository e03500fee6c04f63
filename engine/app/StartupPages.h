#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>

namespace hm {

// The libraries' pages that only start-up reads: the dynamic linker walks each library's
// relocation and symbol tables once while loading it, and the GL driver's shader compiler runs
// its start-up code once. The kernel keeps them resident though nothing reads them again: about
// 22 MB of the software rasteriser's compiler library alone. Dropping them from the process
// after start-up leaves them in the page cache, so a page read again comes back with a minor
// fault. Only mappings of files that were never written are dropped: dropping a written private
// page would bring back the file's bytes in its place.
class StartupPages {
public:
    struct Range {
        std::uintptr_t begin = 0, end = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };

    // The mappings in a /proc/<pid>/smaps listing that can be dropped: private, not writable,
    // of a file, with no page of their own (none written, none copied).
    static std::vector<Range> Droppable(std::istream& smaps);

    // Drops this process's droppable mappings from its resident memory; returns the bytes they
    // span (0 where the system has no such listing).
    static std::size_t Release();
};

}  // namespace hm
