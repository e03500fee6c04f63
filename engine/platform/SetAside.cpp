/*
 * Renames an unusable file to the first free time-stamped name beside it, trying numbered endings
 * when the plain one is taken.
 */
#include "engine/platform/SetAside.h"

#include <system_error>

#include "engine/platform/WallClock.h"

namespace hm {

std::optional<std::filesystem::path> SetAsideUnreadable(const std::filesystem::path& file) {
    const std::string base = file.string() + ".unreadable-" + WallClock::FormatFileStamp(WallClock::Now());
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path target = n == 1 ? base : base + "-" + std::to_string(n);
        // A name that is taken, or cannot be checked, is passed over, as rename may replace an
        // existing target.
        if (std::filesystem::exists(target, ec) || ec) continue;
        std::filesystem::rename(file, target, ec);
        if (ec) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

}  // namespace hm
