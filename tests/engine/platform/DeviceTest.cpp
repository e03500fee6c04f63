/*
 * Exercises the parts of Device that depend on the host: the system language, opening links, the
 * device id and network reachability. Each test replaces what Device would take from the machine:
 * environment variables through EnvGuard, the link launcher through OpenUrlTest, the data
 * directory through DataDir::Prepare on a temporary folder, and the reachability object through a
 * fixed one. Those replacements outlive a single call, so fixtures and guards undo the environment
 * and launcher changes.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/DataDir.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace hm::test {
namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    // A null value unsets the variable. The old value is recorded only on the first call for a
    // name, so setting the same name twice still restores what was there before the guard.
    void Set(const char* name, const char* value) {
        if (saved_.end() ==
            std::find_if(saved_.begin(), saved_.end(), [&](auto& s) { return s.first == name; })) {
            const char* old = std::getenv(name);
            // The text is copied before setenv runs, because setenv may invalidate the pointer
            // that getenv returned. An unset variable is stored as nullopt, which keeps it apart
            // from one set to an empty string.
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DeviceLanguageTest, LanguageOfLocaleNames) {
    // The language is the part before the region, encoding or modifier, in lower case: "VI_vn"
    // gives "vi" and "sr_RS@latin" gives "sr". Two or three ASCII letters are accepted; one
    // letter, four letters, digits, "C", "POSIX" and an empty name all give "en".
    const std::pair<const char*, const char*> cases[] = {
        {"vi_VN.UTF-8", "vi"}, {"en_US.UTF-8", "en"}, {"de_DE@euro", "de"}, {"VI_vn", "vi"},
        {"vi", "vi"},          {"pt-BR", "pt"},       {"fil_PH", "fil"},    {"sr_RS@latin", "sr"},
        {"C", "en"},           {"POSIX", "en"},       {"C.UTF-8", "en"},    {"", "en"},
        {"1234", "en"},        {"abcd_EF", "en"},     {"v", "en"},          {"é_FR", "en"},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(Device::LanguageFromLocale(locale), language) << locale;
}

TEST(DeviceLanguageTest, LcAllThenLcMessagesThenLang) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
    };
    // Null stands for an unset variable. An empty one is passed over in the same way, so the
    // second row skips LC_ALL and takes "vi" from LC_MESSAGES, and the fourth gets down to LANG.
    // With nothing set the answer is "en".
    const Case cases[] = {
        {"fr_FR.UTF-8", "vi_VN.UTF-8", "de_DE.UTF-8", "fr"},
        {"", "vi_VN.UTF-8", "de_DE.UTF-8", "vi"},
        {nullptr, nullptr, "vi_VN.UTF-8", "vi"},
        {nullptr, "", "de_DE", "de"},
        {nullptr, nullptr, nullptr, "en"},
    };
    for (const auto& c : cases) {
        // Created inside the loop, so the environment is restored before the next row starts.
        EnvGuard env;
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(Device::SystemLanguage(), c.language)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The replacement records the link and reports success, so no browser is started. It
        // captures this, so TearDown must put the previous launcher back before the fixture is
        // destroyed.
        previous = Device::SetUrlLauncher([this](const std::string& url) {
            launched.push_back(url);
            return true;
        });
    }
    void TearDown() override { Device::SetUrlLauncher(std::move(previous)); }

    Device::UrlLauncher previous;
    std::vector<std::string> launched;
    LogCapture log;
};

TEST_F(OpenUrlTest, HandsOverHttpAndHttpsOnly) {
    const char* allowed[] = {"https://offers.example.com/wall?uid=abc%20d&sig=1", "http://example.com",
                             "HTTPS://EXAMPLE.COM/", "https://[::1]:8080/x"};
    for (const char* url : allowed) EXPECT_TRUE(Device::OpenURL(url)) << url;
    // The links must arrive unchanged and in order: the upper-case one is accepted without being
    // rewritten, and the escapes in the query are kept.
    EXPECT_EQ(launched, std::vector<std::string>(std::begin(allowed), std::end(allowed)));
    EXPECT_EQ(log.lines.size(), 0u) << log.All();
}

TEST_F(OpenUrlTest, RefusesOtherSchemesAndMalformedLinks) {
    const char* refused[] = {"file:///home/player/.ssh/id_rsa",
                             "javascript:alert(document.cookie)",
                             "JavaScript:alert(1)",
                             "data:text/html,<script>alert(1)</script>",
                             "mailto:someone@example.com",
                             "ftp://example.com/",
                             "hollowmead://reward",
                             "-https://example.com",
                             "--help",
                             "",
                             "example.com",
                             "http:example.com",
                             "http:/example.com",
                             "https://",
                             "https:///etc/passwd",
                             "https://example.com/a b",
                             "https://example.com/\n--new-window",
                             " https://example.com"};
    for (const char* url : refused) EXPECT_FALSE(Device::OpenURL(url)) << url;
    // gtest evaluates the streamed message only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(launched.empty()) << launched.front();
    // One log line for each refused link, including the empty one.
    EXPECT_EQ(log.lines.size(), std::size(refused));
    // The log names the scheme, never the rest of the link.
    EXPECT_EQ(log.Count("scheme 'file'"), 1) << log.All();
    // Two links match, "javascript:" and "JavaScript:", so the different spelling does not change
    // the logged name.
    EXPECT_EQ(log.Count("scheme 'javascript'"), 2) << log.All();
    EXPECT_EQ(log.Count("id_rsa"), 0);
    EXPECT_EQ(log.Count("cookie"), 0);
    EXPECT_EQ(log.Count("passwd"), 0);
}

// Lower-case hex only. The third group starts with 4, the version, and the fourth with 8, 9, a or
// b, the variant. Used with regex_match, which must match the whole string, so a trailing newline
// would fail.
const std::regex kUuidV4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

TEST(DeviceIdTest, MadeOnceAndKeptInTheDataDirectory) {
    TempDir first;
    TempDir second;
    ASSERT_TRUE(DataDir::Prepare(first.path.string()));
    const std::string id = Device::DeviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, kUuidV4)) << id;
    EXPECT_EQ(ReadFile(first.path / "device-id"), id + "\n");

    // A different data directory has no id file yet, so a new id has to be made for it; the id
    // belongs to the directory and not to the process.
    ASSERT_TRUE(DataDir::Prepare(second.path.string()));
    const std::string other = Device::DeviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(other, kUuidV4)) << other;
    EXPECT_NE(other, id);

    // Back in the first folder the id is read from its file.
    WriteFile(first.path / "device-id", "0a1b2c3d-0000-4000-8000-00000000abcd\n");
    // The planted id differs from the one generated earlier, so getting it back shows that the
    // file was read again and no remembered value was used.
    ASSERT_TRUE(DataDir::Prepare(first.path.string()));
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), "0a1b2c3d-0000-4000-8000-00000000abcd");
}

TEST(DeviceIdTest, UnreadableFileIsSetAsideAndReplaced) {
    TempDir dir;
    WriteFile(dir.path / "device-id", "not an id");
    LogCapture log;
    ASSERT_TRUE(DataDir::Prepare(dir.path.string()));
    const std::string id = Device::DeviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, kUuidV4)) << id;
    EXPECT_EQ(ReadFile(dir.path / "device-id"), id + "\n");
    EXPECT_EQ(log.Count((dir.path / "device-id").string(), "device-id.unreadable-"), 1) << log.All();
    int aside = 0;
    // The end of the new name is not known here, so the folder is searched by prefix. The old text
    // must survive in exactly one file.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        if (entry.path().filename().string().starts_with("device-id.unreadable-")) {
            ++aside;
            EXPECT_EQ(ReadFile(entry.path()), "not an id");
        }
    EXPECT_EQ(aside, 1);
}

// Gives an answer chosen at construction, so the test does not depend on the machine's network.
class FixedReachability : public Reachability {
public:
    explicit FixedReachability(bool reachable) : reachable(reachable) {}
    bool IsReachable() override { return reachable; }
    bool reachable;
};

TEST(DeviceReachabilityTest, AReplacementDecides) {
    Device::SetReachability(std::make_unique<FixedReachability>(false));
    EXPECT_FALSE(Device::IsNetworkReachable());
    // Swapping the object changes the answer, so the earlier false was not cached.
    Device::SetReachability(std::make_unique<FixedReachability>(true));
    EXPECT_TRUE(Device::IsNetworkReachable());
    Device::SetReachability(nullptr);
}

}  // namespace
}  // namespace hm::test
