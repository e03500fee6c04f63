/*
 * Answers questions about the machine and hands links to the browser. The device id is read from
 * the current data directory or created there, then cached until that directory changes, so
 * DataDir::Prepare should run before the first request for it. Links pass the scheme and form
 * checks before they reach either the installed launcher or xdg-open. The launcher and the
 * reachability check live in function statics that callers can replace.
 */
#include "engine/platform/Device.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/InterfaceReachability.h"
#include "engine/platform/SetAside.h"

extern char** environ;

namespace hm {

namespace {

std::string NewUuid() {
    std::random_device random;
    std::array<unsigned char, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const unsigned int word = random();
        for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<unsigned char>(word >> (8 * j));
    }
    // Keeps the low four bits and forces the high ones: 0xff becomes 0x4f here, and 0xbf on the
    // next line.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes give the groups of 8, 4, 4, 4 and 12 digits that IsUuid
        // expects.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

bool IsUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// Looks at the first line only. A file that cannot be opened leaves the text empty, which fails
// the check like any other malformed content.
std::optional<std::string> ReadDeviceId(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (!IsUuid(text)) return std::nullopt;
    return text;
}

// Written to a temporary file first, so a crash never leaves a half-written identifier.
bool WriteDeviceId(const std::filesystem::path& file, const std::string& id) {
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        // Flushing here brings a write error, such as a full disk, into the stream state before it
        // is tested.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

std::string LoadOrCreateDeviceId() {
    const auto& dir = DataDir::Current();
    if (!dir) {
        Log::Warn("no data directory: the device id lasts for this run only");
        return NewUuid();
    }
    const std::filesystem::path file = *dir / "device-id";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        if (auto id = ReadDeviceId(file)) return *id;
        const auto aside = SetAsideUnreadable(file);
        Log::Warn(file.string(), " does not hold a device id; ",
                  aside ? "moved to " + aside->string() + "; " : std::string("it could not be moved; "),
                  "a new id is made");
        // The old file is still in place, so the new id is not written over it.
        if (!aside) return NewUuid();
    }
    const std::string id = NewUuid();
    if (!WriteDeviceId(file, id))
        Log::Warn(file.string(), " cannot be written: the device id lasts for this run only");
    return id;
}

// "http", "https"... when url starts with a well-formed scheme and a colon.
std::optional<std::string> SchemeOf(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == 0 || colon == std::string_view::npos || colon > 32) return std::nullopt;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return std::nullopt;
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

std::vector<pid_t>& LaunchedBrowsers() {
    static std::vector<pid_t> pids;
    return pids;
}

// xdg-open returns soon after starting the browser; its exit is collected on a later call.
void ReapLaunched() {
    auto& pids = LaunchedBrowsers();
    // With WNOHANG, waitpid returns 0 while the child still runs; a collected child or an error
    // gives another value, and the pid is dropped.
    std::erase_if(pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool LaunchWithXdgOpen(const std::string& url) {
    ReapLaunched();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // argv needs writable strings, so both are copied. The link travels as a single argument and
    // no shell parses it.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error code itself, so errno is not consulted.
    const int error = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warn("cannot start xdg-open to open a link: ", std::strerror(error));
        return false;
    }
    LaunchedBrowsers().push_back(pid);
    // True means that xdg-open was started, not that a page has opened.
    return true;
}

Device::UrlLauncher& Launcher() {
    static Device::UrlLauncher launcher;
    return launcher;
}

std::unique_ptr<Reachability>& CurrentReachability() {
    static std::unique_ptr<Reachability> reachability;
    return reachability;
}

}  // namespace

// Cuts at the first separator, so "pt_BR.UTF-8" gives "pt". "C" is too short and "POSIX" too long,
// so both fall back to "en".
std::string Device::LanguageFromLocale(std::string_view locale) {
    std::string language;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const bool letters =
        std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!letters || language.size() < 2 || language.size() > 3) return "en";
    return language;
}

std::string Device::SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides, even when it only yields the fallback: LC_ALL=C
        // with LANG=de_DE gives "en".
        if (value && *value) return LanguageFromLocale(value);
    }
    return "en";
}

std::string Device::NewUniqueIdentifier() {
    return NewUuid();
}

std::string Device::DeviceUniqueIdentifier() {
    // Kept per data directory, so tests that switch folders see each folder's own id.
    static std::optional<std::filesystem::path> cachedDir;
    static std::string cachedId;
    // Without a data directory the id comes from memory alone, and this cache is what keeps it the
    // same between calls.
    if (cachedId.empty() || cachedDir != DataDir::Current()) {
        cachedId = LoadOrCreateDeviceId();
        cachedDir = DataDir::Current();
    }
    return cachedId;
}

const char* Device::PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#else
    return "Linux";
#endif
}

SafeArea Device::GetSafeArea(int screenWidth, int screenHeight) {
    return SafeArea{0, 0, screenWidth, screenHeight};
}

bool Device::OpenURL(const std::string& url) {
    const auto scheme = SchemeOf(url);
    if (!scheme || (*scheme != "http" && *scheme != "https")) {
        Log::Warn("refused to open a link with scheme '", scheme.value_or("?"),
                  "': only http and https links are opened");
        return false;
    }
    // An authority after "//", and no raw blanks or control characters anywhere.
    const std::string_view rest = std::string_view(url).substr(scheme->size() + 1);
    const bool hasHost =
        rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/' && rest[2] != '?' && rest[2] != '#';
    // The cast matters where char is signed: bytes above 0x7f would be negative and count as
    // control characters.
    const bool clean = std::none_of(
        url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
    if (!hasHost || !clean) {
        Log::Warn("refused to open a malformed ", *scheme, " link");
        return false;
    }
    if (const UrlLauncher& launcher = Launcher()) return launcher(url);
    return LaunchWithXdgOpen(url);
}

Device::UrlLauncher Device::SetUrlLauncher(UrlLauncher launcher) {
    // Returns the previous launcher so that a caller can put it back; an empty one brings xdg-open
    // back into use.
    return std::exchange(Launcher(), std::move(launcher));
}

bool Device::IsNetworkReachable() {
    auto& reachability = CurrentReachability();
    // The default is built on first use, and again after SetReachability is given null.
    if (!reachability) reachability = std::make_unique<InterfaceReachability>();
    return reachability->IsReachable();
}

void Device::SetReachability(std::unique_ptr<Reachability> reachability) {
    CurrentReachability() = std::move(reachability);
}

}  // namespace hm
