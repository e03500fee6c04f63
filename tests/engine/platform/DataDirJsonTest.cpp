/*
 * Checks how the data directory is chosen and created, and how JSON files load or fail. The
 * directory tests steer DataDir through environment variables, which the fixture saves before each
 * test and puts back afterwards. The JSON tests write small files into a temporary folder and look
 * at the parsed value or at the error text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/DataDir.h"
#include "engine/platform/Json.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace hm::test {
namespace {

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    }
    void TearDown() override {
        // A variable that was unset has no entry in saved, so XDG_DATA_HOME is cleared first; the
        // loop then sets it again only if it had a value.
        unsetenv("XDG_DATA_HOME");
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(DataDirTest, OverrideThenXdgDataHomeThenHome) {
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(DataDir::Resolve("/tmp/mine"), "/tmp/mine");
    EXPECT_EQ(DataDir::Resolve(), "/data/xdg/hollowmead");
    // A relative XDG_DATA_HOME is not valid and is ignored.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(DataDir::Resolve(), "/home/player/.local/share/hollowmead");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataDir::Resolve(), "/home/player/.local/share/hollowmead");
}

TEST_F(DataDirTest, PrepareCreatesTheFolderOrSaysWhichCannotBe) {
    TempDir dir;
    setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    const auto made = DataDir::Prepare();
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, dir.path / "hollowmead");
    EXPECT_TRUE(std::filesystem::is_directory(*made));
    EXPECT_EQ(DataDir::Current(), made);

    // A regular file as the parent makes creating "sub" fail whatever the permissions are.
    WriteFile(dir.path / "plain-file", "");
    LogCapture log;
    const auto blocked = dir.path / "plain-file" / "sub";
    EXPECT_FALSE(DataDir::Prepare(blocked.string()));
    // The failed call also drops the directory that the first Prepare had set.
    EXPECT_FALSE(DataDir::Current());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.Count(blocked.string(), "cannot be created"), 1) << log.All();
}

TEST(JsonTest, LoadsAFile) {
    TempDir dir;
    WriteFile(dir.path / "products.json", R"({"products": [{"id": 0, "name": "Wheat"}]})");
    const JsonResult result = Json::LoadFile(dir.path / "products.json");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ((*result.value)["products"][0]["name"], "Wheat");
}

TEST(JsonTest, ErrorsNameTheFileAndThePlace) {
    TempDir dir;
    const auto file = dir.path / "levels.json";
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"{\n  \"a\": 1,,\n}", ":2:10: "},
        {"[1, 2,\n 3\n", ":3:1: "},
        {"", ":1:1: "},
        {"{\"name\": \"Wh\xC3\n\"}", ":1:"},
    };
    for (const auto& c : cases) {
        WriteFile(file, c.text);
        const JsonResult result = Json::LoadFile(file);
        EXPECT_FALSE(result) << c.text;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(result.error.rfind(file.string() + c.where, 0), 0u) << result.error;
        EXPECT_EQ(result.error.find("json.exception"), std::string::npos) << result.error;
    }
    const JsonResult missing = Json::LoadFile(dir.path / "missing.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find((dir.path / "missing.json").string()), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace hm::test
