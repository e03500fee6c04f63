#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hm {

// The folder that holds the player's files (save.db, device-id, settings.json): the --data-dir
// override when given, else $XDG_DATA_HOME/hollowmead, else ~/.local/share/hollowmead.
class DataDir {
public:
    // The folder the override or the environment names; does not touch the file system.
    static std::filesystem::path Resolve(const std::string& overridePath = {});
    // Resolves and creates the folder and makes it the current one. When it cannot be created, logs
    // one line naming it and returns null (the current folder is then unset).
    static std::optional<std::filesystem::path> Prepare(const std::string& overridePath = {});
    // The folder the last Prepare made, or null.
    static const std::optional<std::filesystem::path>& Current();
};

}  // namespace hm
