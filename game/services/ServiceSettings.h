#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace hm {

// The advertising settings: the SDK key, the user id and the three ad units given to the
// network, and the two clocks of the advertising service in seconds.
struct AdSettings {
    std::string sdkKey;
    std::string userId;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    float timer = 600.f;         // play before the break prompt is offered
    float welcomeTimer = 300.f;  // the first launch's period without interstitials or prompts
};

// Where the game backend answers: "http://host:port" or https, without a trailing slash; empty
// for none, when the game plays offline.
struct BackendSettings {
    std::string address;
};

// The three web offerwalls: each service's base address (http or https), and the game's account
// on it: the BitLabs app token (a UUID), the Torox publisher and placement numbers and the ayeT
// offerwall number (decimal). An offerwall without its account is not offered.
struct OfferwallSettings {
    std::string bitlabsUrl;
    std::string bitlabsToken;
    std::string toroxUrl;
    std::string toroxPublisherId;
    std::string toroxPlacementId;
    std::string ayetUrl;
    std::string ayetOfferwallId;
};

// The settings of the online services, one section per service in services.json: the game's
// defaults in content/services.json (never a secret), and a services.json in the data folder
// that overrides them field by field.
struct ServiceSettings {
    static constexpr const char* kFileName = "services.json";

    AdSettings advertising;
    BackendSettings backend;
    OfferwallSettings offerwall;

    // Reads file over settings: each valid field present replaces the value. A broken file, an
    // unknown section or field, or a value of the wrong kind is reported in errors, naming the
    // file, the section and the field (never a value: they may be keys), and leaves that setting
    // as it was. Returns whether the file had no error.
    static bool Read(const std::filesystem::path& file, ServiceSettings& settings,
                     std::vector<std::string>& errors);
    // The content folder's settings, then the data folder's overrides (when dataDir has one).
    // Errors of the content file are returned and stop the game; those of the override are
    // logged and only cost the bad fields.
    static bool Load(const std::filesystem::path& contentDir, const std::filesystem::path* dataDir,
                     ServiceSettings& settings, std::vector<std::string>& errors);
    // Why address cannot be the backend's (only http and https, a host, no blanks), or empty.
    static std::string BackendAddressProblem(const std::string& address);
};

// --check-content for the service settings of contentDir: 0 when they are sound, else 1 with
// one message per problem.
int CheckServices(const std::string& contentDir, std::ostream& out);

}  // namespace hm
