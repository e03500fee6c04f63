/*
 * Checks how service settings are read, merged and reported. The fixture gives each test its own
 * temporary content and data folders and collects log lines in a vector, so a test writes JSON
 * files, loads them and inspects the result, the error list and the log. Two routes are exercised:
 * CheckServices prints problems to a stream, while ServiceSettings::Read and Load fill a settings
 * object. The tests also hold that messages name the faulty field without repeating configured
 * values, since these may be keys or tokens.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/ServiceSettings.h"

namespace hm {
namespace {

namespace fs = std::filesystem;

class ServiceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number plus the process id keeps test processes that run at the same time out
        // of each other's folders.
        dir = fs::temp_directory_path() / ("hollowmead-services-" + std::to_string(std::random_device{}()) +
                                           "-" + std::to_string(::getpid()));
        fs::create_directories(dir / "content");
        fs::create_directories(dir / "data");
        // The sink captures this fixture, so TearDown has to put the previous sink back before the
        // fixture is destroyed.
        previousSink = Log::SetSink([this](LogLevel, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        Log::SetSink(previousSink);
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller reads it. An existing file is replaced.
    void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    fs::path dir;
    std::vector<std::string> log;
    Log::Sink previousSink;
};

// Reads the real content folder, so an edit to the shipped file that adds a key or a backend
// address fails here.
TEST_F(ServiceSettingsTest, TheShippedSettingsAreSound) {
    std::ostringstream out;
    EXPECT_EQ(CheckServices(HM_CONTENT_DIR, out), 0) << out.str();
    ServiceSettings settings;
    std::vector<std::string> errors;
    ASSERT_TRUE(ServiceSettings::Read(fs::path(HM_CONTENT_DIR) / "services.json", settings, errors));
    EXPECT_GT(settings.advertising.timer, 0.f);
    EXPECT_TRUE(settings.advertising.sdkKey.empty()) << "no key is shipped";
    EXPECT_TRUE(settings.backend.address.empty()) << "offline unless told otherwise";

    const fs::path file = dir / "services.json";
    // The address is given with a trailing slash and expected back without it.
    Write(file, R"({"backend": {"address": "http://127.0.0.1:8080/"}})");
    ASSERT_TRUE(ServiceSettings::Read(file, settings, errors));
    EXPECT_EQ(settings.backend.address, "http://127.0.0.1:8080");
}

TEST_F(ServiceSettingsTest, EveryProblemNamesTheFileAndFieldButNeverTheValue) {
    struct Case {
        const char* text;
        const char* named;  // what the message must name
    };
    // Each row holds one fault. SECRET stands either in the faulty value itself or in a valid
    // field beside it, so a message that quotes the value or the surrounding text is caught.
    // Misspelled names such as sdkkey must be reported too, and unfinished JSON must be reported
    // with its line, as in services.json:1.
    const Case cases[] = {
        {R"({"advertising": {"sdkKey": "SECRET-1", "timer": "soon"}})", "advertising.timer"},
        {R"({"advertising": {"sdkKey": 12}})", "advertising.sdkKey"},
        {R"({"advertising": {"welcomeTimer": -5, "userId": "SECRET-1"}})", "advertising.welcomeTimer"},
        {R"({"advertising": {"timer": 0}})", "advertising.timer"},
        {R"({"advertising": {"sdkkey": "SECRET-1"}})", "\"sdkkey\""},
        {R"({"advertsing": {"sdkKey": "SECRET-1"}})", "\"advertsing\""},
        {R"({"advertising": ["SECRET-1"]})", "advertising"},
        {R"(["SECRET-1"])", "services.json"},
        {R"({"advertising": {"sdkKey": "SECRET-1)", "services.json:1"},
        {R"({"backend": {"address": "ftp://SECRET-1"}})", "backend.address"},
        {R"({"backend": {"address": "http:///SECRET-1"}})", "backend.address"},
        {R"({"backend": {"address": "https://h/SECRET 1"}})", "backend.address"},
        {R"({"backend": {"address": "https://h/?SECRET-1"}})", "backend.address"},
        {R"({"offerwall": {"bitlabsToken": "SECRET-1"}})", "offerwall.bitlabsToken"},
        {R"({"offerwall": {"toroxPublisherId": "12/SECRET"}})", "offerwall.toroxPublisherId"},
        {R"({"offerwall": {"ayetUrl": "javascript:SECRET"}})", "offerwall.ayetUrl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write(dir / "content" / "services.json", c.text);
        std::ostringstream out;
        EXPECT_EQ(CheckServices((dir / "content").string(), out), 1);
        EXPECT_NE(out.str().find("services.json"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(c.named), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("SECRET"), std::string::npos) << out.str();
    }
}

// Merges two files: timer goes from 600 to 120, the unit id missing from the data file stays
// house-rewarded, and the welcomeTimer of "later" is rejected, so 300 from the content file
// stands.
TEST_F(ServiceSettingsTest, TheDataFolderOverridesFieldByFieldAndABadFieldKeepsItsDefault) {
    Write(
        dir / "content" / "services.json",
        R"({"advertising": {"sdkKey": "", "rewardedAdUnitId": "house-rewarded", "timer": 600, "welcomeTimer": 300}})");
    Write(dir / "data" / "services.json",
          R"({"advertising": {"sdkKey": "SECRET-2", "timer": 120, "welcomeTimer": "later"}})");
    ServiceSettings settings;
    std::vector<std::string> errors;
    const fs::path data = dir / "data";
    ASSERT_TRUE(ServiceSettings::Load(dir / "content", &data, settings, errors));
    // A bad field in the data folder is only logged: Load still succeeds and adds nothing to
    // errors. The same list does receive an entry when the content file is broken, as the end of
    // this test shows.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(settings.advertising.sdkKey, "SECRET-2");
    EXPECT_EQ(settings.advertising.rewardedAdUnitId, "house-rewarded");
    EXPECT_EQ(settings.advertising.timer, 120.f);
    EXPECT_EQ(settings.advertising.welcomeTimer, 300.f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("advertising.welcomeTimer"), std::string::npos) << log[0];
    EXPECT_EQ(log[0].find("SECRET"), std::string::npos) << log[0];

    // A broken content file is not played.
    Write(dir / "content" / "services.json", "{");
    // Emptied so that the count below belongs to this load alone.
    errors.clear();
    EXPECT_FALSE(ServiceSettings::Load(dir / "content", &data, settings, errors));
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace hm
