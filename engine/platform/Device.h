#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Reachability.h"

namespace hm {

// The part of the screen the interface may cover without hiding under a notch or rounded corner,
// in pixels from the bottom-left corner.
struct SafeArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What the game asks of the device it runs on.
class Device {
public:
    // The language of the user's locale ($LC_ALL, else $LC_MESSAGES, else $LANG), as a lower-case
    // ISO 639 code: "vi_VN.UTF-8" gives "vi". "C", "POSIX", unset or malformed give "en".
    static std::string SystemLanguage();
    static std::string LanguageFromLocale(std::string_view locale);

    // A random identifier made once and kept in the data directory's "device-id" file. Without a
    // data directory, or when the file cannot be written, an identifier for this run only (logged).
    static std::string DeviceUniqueIdentifier();
    // A fresh random identifier (a version-4 UUID), kept nowhere.
    static std::string NewUniqueIdentifier();

    static const char* PlatformName();

    // Desktop windows have no cut-outs: the whole screen.
    static SafeArea GetSafeArea(int screenWidth, int screenHeight);

    // Hands an http or https URL to the system browser; any other scheme (file:, javascript:, a
    // custom app scheme) is refused and logged by its scheme only, since URLs carry user ids.
    // Returns whether the URL was handed over.
    static bool OpenURL(const std::string& url);
    // What OpenURL hands allowed URLs to; the default starts xdg-open. An empty launcher restores it.
    // Returns the previous launcher.
    using UrlLauncher = std::function<bool(const std::string& url)>;
    static UrlLauncher SetUrlLauncher(UrlLauncher launcher);

    static bool IsNetworkReachable();
    // Null restores the default, which reads the network interfaces.
    static void SetReachability(std::unique_ptr<Reachability> reachability);
};

}  // namespace hm
