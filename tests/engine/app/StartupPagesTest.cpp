#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/StartupPages.h"

namespace hm {
namespace {

// One mapping of a /proc/<pid>/smaps listing, with the fields the choice reads.
std::string Mapping(const std::string& header, long privateDirty = 0, long anonymous = 0, long swap = 0) {
    return header +
           "\nSize:                 64 kB\nRss:                  32 kB\nPrivate_Clean:        32 kB\n" +
           "Private_Dirty:      " + std::to_string(privateDirty) +
           " kB\nAnonymous:          " + std::to_string(anonymous) +
           " kB\nSwap:               " + std::to_string(swap) + " kB\nVmFlags: rd ex mr mw me\n";
}

// Only a private, read-only mapping of a real file with no page of its own is dropped: a written
// page (a relocated table, a debugger's breakpoint) would come back as the file's bytes.
TEST(StartupPages, DropsOnlyUnwrittenReadOnlyMappingsOfFiles) {
    const struct {
        const char* what;
        std::string mapping;
        bool dropped;
    } cases[] = {
        {"library code", Mapping("7f0000000000-7f0000010000 r-xp 00001000 08:01 123 /usr/lib/libfoo.so.1"),
         true},
        {"library tables", Mapping("7f0000000000-7f0000010000 r--p 00000000 08:01 123 /usr/lib/libfoo.so.1"),
         true},
        {"relocated read-only data",
         Mapping("7f0000000000-7f0000010000 r--p 00050000 08:01 123 /usr/lib/libfoo.so.1", 32, 32), false},
        {"code with a breakpoint", Mapping("7f0000000000-7f0000010000 r-xp 00001000 08:01 123 /bin/game", 4),
         false},
        {"swapped copy", Mapping("7f0000000000-7f0000010000 r--p 00001000 08:01 123 /bin/game", 0, 0, 4),
         false},
        {"writable data", Mapping("7f0000000000-7f0000010000 rw-p 00060000 08:01 123 /usr/lib/libfoo.so.1"),
         false},
        {"shared file", Mapping("7f0000000000-7f0000010000 r--s 00000000 08:01 124 /tmp/shared.bin"), false},
        {"anonymous", Mapping("7f0000000000-7f0000010000 r--p 00000000 00:00 0"), false},
        {"heap", Mapping("55d000000000-55d000100000 rw-p 00000000 00:00 0                          [heap]"),
         false},
        {"vdso", Mapping("7ffd00000000-7ffd00002000 r-xp 00000000 00:00 0                          [vdso]"),
         false},
        {"memfd", Mapping("7f0000000000-7f0000010000 r-xp 00000000 00:05 9 /memfd:jit (deleted)"), false},
        {"deleted file",
         Mapping("7f0000000000-7f0000010000 r-xp 00000000 08:01 125 /usr/lib/old.so (deleted)"), false},
        {"unreadable range", Mapping("zz-7f0000010000 r-xp 00000000 08:01 123 /usr/lib/libfoo.so.1"), false},
    };
    for (const auto& c : cases) {
        std::istringstream smaps(c.mapping);
        const auto ranges = StartupPages::Droppable(smaps);
        EXPECT_EQ(ranges.size(), c.dropped ? 1u : 0u) << c.what;
        if (c.dropped && !ranges.empty()) {
            EXPECT_EQ(ranges[0], (StartupPages::Range{0x7f0000000000, 0x7f0000010000})) << c.what;
        }
    }

    // In a listing, each mapping is judged by its own fields only.
    std::istringstream listing(
        Mapping("7f0000000000-7f0000010000 r--p 00050000 08:01 123 /usr/lib/libfoo.so.1", 32, 32) +
        Mapping("7f0000020000-7f0000030000 r-xp 00001000 08:01 123 /usr/lib/libfoo.so.1") +
        Mapping("7f0000030000-7f0000040000 rw-p 00060000 08:01 123 /usr/lib/libfoo.so.1") +
        Mapping("7f0000040000-7f0000050000 r--p 00000000 08:01 126 /usr/lib/libbar.so.2"));
    EXPECT_EQ(StartupPages::Droppable(listing),
              (std::vector<StartupPages::Range>{{0x7f0000020000, 0x7f0000030000},
                                                {0x7f0000040000, 0x7f0000050000}}));
}

long ResidentFileKB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssFile:", 0) == 0) return std::stol(line.substr(8));
    return -1;
}

// Dropped pages leave this process's resident memory, and the code and read-only data in them
// still run and read right afterwards, coming back from the page cache.
TEST(StartupPages, ReleaseShrinksResidentFilesAndTheCodeStillRuns) {
    const long before = ResidentFileKB();
    if (before < 0) GTEST_SKIP() << "no /proc/self/status here";
    EXPECT_GT(StartupPages::Release(), 0u);
    const long after = ResidentFileKB();
    EXPECT_LT(after, before - 512) << "before " << before << " kB, after " << after << " kB";

    std::ostringstream text;
    text << 1.5 << ' ' << std::string("still runs");
    EXPECT_EQ(text.str(), "1.5 still runs");
}

}  // namespace
}  // namespace hm
