/*
 * Finds this process's file mappings that hold no private pages and asks the kernel to drop them
 * from resident memory. Release feeds the smaps listing to Droppable, which reads each mapping's
 * header line and then the counters below it. Outside Linux, Release does nothing and returns 0.
 */
#include "engine/app/StartupPages.h"

#include <fstream>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace hm {

std::vector<StartupPages::Range> StartupPages::Droppable(std::istream& smaps) {
    std::vector<Range> ranges;
    Range current;
    bool candidate = false;
    // A mapping can only be judged once its counters have been read, so it is pushed when the next
    // header or the end of the listing arrives.
    auto close = [&] {
        if (candidate) ranges.push_back(current);
        candidate = false;
    };
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        // Counter names end in a colon, so one that contains a dash is not taken for an address
        // range.
        const size_t dash = first.find('-');
        if (dash != std::string::npos && first.back() != ':') {
            // A mapping's header: address range, permissions, offset, device, inode, path.
            close();
            std::string perms, offset, device, inode, path;
            fields >> perms >> offset >> device >> inode;
            std::getline(fields >> std::ws, path);
            try {
                current = {std::stoull(first.substr(0, dash), nullptr, 16),
                           std::stoull(first.substr(dash + 1), nullptr, 16)};
            } catch (const std::exception&) {
                // close() has already cleared candidate, so the counters under an unreadable
                // header are ignored.
                continue;
            }
            const bool ofFile = !path.empty() && path[0] == '/' && path.rfind("/memfd:", 0) != 0 &&
                                path.find(" (deleted)") == std::string::npos;
            // "r-xp" passes; "rw-p" fails on its second letter and "r--s" on its fourth.
            candidate = perms.size() == 4 && perms[1] != 'w' && perms[3] == 'p' && ofFile &&
                        current.end > current.begin;
            continue;
        }
        // A page of its own (written, or copied on write) rules the mapping out.
        if (candidate && (first == "Private_Dirty:" || first == "Anonymous:" || first == "Swap:")) {
            // With nothing after the name, kB stays -1 and the mapping is kept resident.
            long kB = -1;
            fields >> kB;
            if (kB != 0) candidate = false;
        }
    }
    close();
    return ranges;
}

std::size_t StartupPages::Release() {
#if defined(__linux__)
    std::ifstream smaps("/proc/self/smaps");
    if (!smaps) return 0;
    std::size_t bytes = 0;
    for (const Range& r : Droppable(smaps)) {
        if (madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_DONTNEED) == 0)
            bytes += r.end - r.begin;
    }
    return bytes;
#else
    return 0;
#endif
}

}  // namespace hm
