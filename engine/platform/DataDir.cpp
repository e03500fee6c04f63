/*
 * Works out the folder for the player's files, creates it and remembers it. Resolve only builds a
 * path, while Prepare creates that path and records it in the static that Current reads. Current
 * is therefore unset until a Prepare succeeds, and again after one fails.
 */
#include "engine/platform/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace hm {

namespace {

std::optional<std::filesystem::path>& CurrentDir() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::filesystem::path HomeDir() {
    // The user database is asked only when HOME is unset or empty, and the working directory is
    // the last resort.
    if (std::string home = Env("HOME"); !home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return ".";
}

}  // namespace

std::filesystem::path DataDir::Resolve(const std::string& overridePath) {
    if (!overridePath.empty()) return overridePath;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (std::filesystem::path xdg = Env("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "hollowmead";
    return HomeDir() / ".local" / "share" / "hollowmead";
}

std::optional<std::filesystem::path> DataDir::Prepare(const std::string& overridePath) {
    const std::filesystem::path dir = Resolve(overridePath);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Also rejects a path that exists but is no folder; ec may be clear then, hence the fixed text
    // in the log.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        Log::Error("data directory ", dir.string(),
                   " cannot be created: ", ec ? ec.message() : std::string("not a directory"));
        CurrentDir().reset();
        return std::nullopt;
    }
    CurrentDir() = dir;
    return dir;
}

const std::optional<std::filesystem::path>& DataDir::Current() {
    return CurrentDir();
}

}  // namespace hm
