#include <gtest/gtest.h>

#include <string>

#include "game/core/data/GameDataLoader.h"
#include "game/rewards/RewardTexts.h"

namespace hm {
namespace {

// The rows the rewards name are the texts they mean in the game's own language table, so a row
// moved by another addition to the table shows here and not as a wrong caption.
TEST(RewardTexts, TheRowsTheRewardsNameHoldTheirTexts) {
    const GameDataLoad load = LoadGameData(HM_CONTENT_DIR);
    ASSERT_TRUE(load.ok());
    const auto& rows = load.data.Language.data;
    struct Case {
        int row;
        const char* english;
    };
    for (const Case& c :
         {Case{RewardTexts::kGemsShort, "Not enough gems!"}, Case{RewardTexts::kFreeSpin, "Free spin!"},
          Case{RewardTexts::kNoPurchases, "Purchases are not available in this version"},
          Case{RewardTexts::kDouble, "x2"}, Case{RewardTexts::kDoubleExp, "x2 EXP"},
          Case{RewardTexts::kEveryDay, "Every day for a week"}}) {
        ASSERT_LT(size_t(c.row), rows.size());
        EXPECT_EQ(rows[size_t(c.row)].eng, c.english) << "row " << c.row;
    }
}

}  // namespace
}  // namespace hm
