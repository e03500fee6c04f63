#pragma once

#include <filesystem>
#include <optional>

namespace hm {

// Renames a file the game cannot read to "<name>.unreadable-<local date and time>" next to it, so a
// fresh one can be started without losing the old bytes. Never replaces an existing file: a
// second file set aside in the same second gets "-2", "-3"... Returns the new path, or null when the
// rename failed (the file is then left where it was).
std::optional<std::filesystem::path> SetAsideUnreadable(const std::filesystem::path& file);

}  // namespace hm
