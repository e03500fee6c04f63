#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "backend/TitleData.h"

namespace hm::test {
namespace {

// The title data that scripts/backend serves carries the game's own level thresholds, row for row.
TEST(TitleDataTest, TheShippedFileHoldsTheLevelTable) {
    const std::filesystem::path content(HM_CONTENT_DIR);
    backend::TitleData title;
    std::string error;
    ASSERT_TRUE(backend::TitleData::Load(content / "title-data.json", title, &error)) << error;
    const nlohmann::json rows = nlohmann::json::parse(title.entries.at("ExpValues"));
    std::ifstream levels(content / "data" / "levels.json");
    const nlohmann::json table = nlohmann::json::parse(levels)["dataLevelUp"];
    ASSERT_EQ(rows.size(), table.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["Level"], table[i]["level"]) << i;
        EXPECT_EQ(rows[i]["ExpNeed"], table[i]["expNeed"]) << i;
    }
}

}  // namespace
}  // namespace hm::test
