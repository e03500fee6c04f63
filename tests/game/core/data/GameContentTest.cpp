/*
 * Checks the shipped tables for what the game's rules need beyond being loadable: a tutorial that
 * can be finished, orders that can be filled and texts in two languages. The tables are loaded
 * once for the whole suite and shared read-only, and a load error stops each test before its body.
 * Progress imitates the experience rule so the tutorial can be played through in numbers, and
 * CodePoints decodes texts so single characters can be examined. A failure here points to the
 * content, or to a rule that has moved away from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/core/data/ConfigTimeAllProduct.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/data/TextRow.h"

namespace hm::test {
namespace {

constexpr int kEgg = 8;
constexpr int kMilk = 9;
constexpr int kBread = 10;
constexpr float kFirstOrderExp = 63;  // the board pays this for the scripted first order, whatever its lines

class GameContentTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The result must not be changed by a test,
    // since the others read the same object; data() hands it out as const for that reason.
    static void SetUpTestSuite() { load_ = new GameDataLoad(LoadGameData(HM_CONTENT_DIR)); }
    static void TearDownTestSuite() {
        delete load_;
        load_ = nullptr;
    }
    // A fatal failure here skips the test body, so the tests may index the tables without looking
    // at the load errors first.
    void SetUp() override { ASSERT_TRUE(load_->ok()) << ::testing::PrintToString(load_->errors); }

    const GameData& data() const { return load_->data; }
    // The id is used as the row position; an id outside the table throws instead of reading past
    // its end.
    const ItemProduct& product(int id) const { return data().dataProduct.listProduct.at(id); }

    static GameDataLoad* load_;
};

GameDataLoad* GameContentTest::load_ = nullptr;

// The experience rule of the HUD: the surplus carries over, and one gain raises at most one level.
struct Progress {
    int level = 1;
    float exp = 0;

    // With a threshold of 10 and 8 points held, a gain of 25 makes 33, raises the level once and
    // leaves 23. Those 23 are not compared with the next threshold until the next gain. Levels
    // beyond the table go on using its last row.
    void Gain(float delta, const std::vector<levelUp>& rows) {
        const int row = std::clamp(level, 0, static_cast<int>(rows.size()) - 1);
        exp += delta;
        if (exp >= rows[row].expNeed) {
            exp -= rows[row].expNeed;
            ++level;
        }
    }
};

// Expects well-formed UTF-8: the first byte of a character alone decides its length, and a
// character cut off at the end makes at() throw.
std::vector<std::uint32_t> CodePoints(const std::string& text) {
    std::vector<std::uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For example, C3 BA gives 3, then 3 * 64 + 0x3A = 0xFA, which is "ú".
        std::uint32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text.at(i + k)) & 0x3F);
        points.push_back(cp);
        i += length;
    }
    return points;
}

TEST_F(GameContentTest, CatalogueHasWhatTheFarmNeeds) {
    // These are lower bounds, so content may grow without touching the test.
    EXPECT_GE(data().dataProduct.listProduct.size(), 16u);
    EXPECT_GE(data().dataLevelUp.size(), 41u) << "row 0 and at least 40 levels";
    EXPECT_GE(data().listnameCustomer.size(), 20u);

    // Pens yield their Quantity per collection, and the pen sounds key on eggs and milk.
    EXPECT_GE(product(kEgg).Quantity, 1);
    EXPECT_GE(product(kMilk).Quantity, 1);
    // The bakery makes bread during the tutorial, before any level-up can be relied on.
    EXPECT_EQ(product(kBread).levelUnlock, 1);

    ASSERT_EQ(data().DataDeco.listItemDeco.size(), 5u);
    for (const ItemRoom& room : data().DataDeco.listItemDeco) {
        EXPECT_GE(room.listDeco.size(), 4u) << room.name;
        EXPECT_FALSE(room.name.empty());
    }

    // Guards the test data itself: if all times were whole, cutting them at boot would change
    // nothing and could not be noticed in the shipped content.
    bool fractional = false;
    for (const ItemProduct& p : data().dataProduct.listProduct)
        fractional |= std::trunc(p.timeProduce) != p.timeProduce;
    EXPECT_TRUE(fractional) << "some authored times carry fractions for the boot to cut";
}

TEST_F(GameContentTest, FirstOrderIsSixEggsAndOneBread) {
    std::vector<std::pair<int, int>> lines;
    for (const ItemOderNeed& line : data().FirstOder.ProductNeed)
        lines.emplace_back(line.idProduct, line.countNeed);
    // The order of the lines does not matter, but a further line or another count fails.
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre(std::pair{kEgg, 6}, std::pair{kBread, 1}));
}

// Walks the tutorial's least experience: only what each mission and the first order demand. The
// order house is visible from level 3 and mission 6 is delivered there; customers come from level 4
// and mission 7 is a customer.
TEST_F(GameContentTest, TutorialReachesTheOrderHouseAndTheCustomers) {
    const std::vector<Mission>& missions = data().dataMission.listMission;
    const std::vector<levelUp>& levels = data().dataLevelUp;
    // The steps below use fixed mission positions, counted from 0. They hold only while the
    // missions keep this number and these products, hence the fatal checks.
    ASSERT_EQ(missions.size(), 9u);
    const int crop = missions[1].idProduct;
    ASSERT_EQ(missions[0].idProduct, crop) << "the tutorial sows and harvests one crop";
    ASSERT_EQ(missions[3].idProduct, kEgg);
    ASSERT_EQ(missions[5].idProduct, kBread);

    Progress player;
    // The tutorial field starts ripe, one plant per cell, and must be harvested before it is sown.
    for (int cell = 0; cell < missions[0].CountNeed; ++cell) player.Gain(product(crop).exp, levels);
    for (int cell = 0; cell < missions[1].CountNeed; ++cell) player.Gain(product(crop).exp, levels);
    int eggs = 0;
    // With a yield of 4 and a need of 6, two collections give two gains and 8 eggs. A yield of 0
    // would keep this loop from ending. The surplus stays in eggs and counts toward the first
    // order.
    while (eggs < missions[3].CountNeed) {  // one gain per collection, whatever the yield
        eggs += product(kEgg).Quantity;
        player.Gain(product(kEgg).exp, levels);
    }
    // The bakery grants the experience of its own product, bread.
    int breads = 0;
    for (; breads < missions[5].CountNeed; ++breads) player.Gain(product(kBread).exp, levels);
    EXPECT_GE(player.level, 3) << "mission 6 begins before the order house exists";

    // Only what is still missing is produced: eggs and breads left over from the missions bring no
    // second gain, which keeps this the least experience a player can have.
    for (const ItemOderNeed& line : data().FirstOder.ProductNeed) {
        if (line.idProduct == kEgg) {
            for (; eggs < line.countNeed; eggs += product(kEgg).Quantity)
                player.Gain(product(kEgg).exp, levels);
        } else if (line.idProduct == kBread) {
            for (; breads < line.countNeed; ++breads) player.Gain(product(kBread).exp, levels);
        } else {
            // A product the walk does not know how to make would leave its experience out of the
            // sum, so it is reported instead of skipped.
            ADD_FAILURE() << "the first order asks for product " << line.idProduct;
        }
    }
    player.Gain(kFirstOrderExp, levels);
    EXPECT_GE(player.level, 4) << "mission 7 begins before customers come";
}

TEST_F(GameContentTest, ThresholdsGrowSmoothlyAfterTheTutorial) {
    const std::vector<levelUp>& levels = data().dataLevelUp;
    // Starts at row 4, compared with row 3; the steps before it belong to the tutorial and may be
    // steeper. A threshold of 100 allows the next one to lie between 100 and 150.
    for (size_t k = 4; k < levels.size(); ++k) {
        EXPECT_GE(levels[k].expNeed, levels[k - 1].expNeed) << "level " << k;
        EXPECT_LE(levels[k].expNeed, 1.5f * levels[k - 1].expNeed) << "level " << k;
    }
    int withNews = 0;
    int withCamera = 0;
    for (const levelUp& level : levels) {
        withNews += !level.UINew.empty();
        withCamera += !level.targetCameraView.empty();
    }
    EXPECT_GE(withNews, 3);
    EXPECT_GE(withCamera, 3);
}

// Orders draw their lines without replacement from the unlocked products; running out would fill
// the rest with product 0, possibly twice in one order.
TEST_F(GameContentTest, OrdersNeverRunOutOfProducts) {
    const std::vector<DataOder>& rows = data().dataOders;
    // The longer of the two tables sets the range, so levels that have run past the end of the
    // order table are tried too.
    const int lastLevel = static_cast<int>(std::max(rows.size(), data().dataLevelUp.size()));
    for (int level = 1; level <= lastLevel; ++level) {
        // Levels count from 1 and rows from 0. Levels beyond the last row keep using that row,
        // while the number of unlocked products may still grow.
        const DataOder& row = rows[std::clamp(level - 1, 0, static_cast<int>(rows.size()) - 1)];
        // Each percentage above 0 can become a line, so this count is the longest order the level
        // can ask for. It is compared with the products that are both unlocked and have a weight.
        const auto lines = std::count_if(row.percentProduct.begin(), row.percentProduct.end(),
                                         [](float percent) { return percent > 0; });
        const auto unlocked =
            std::count_if(data().dataProduct.listProduct.begin(), data().dataProduct.listProduct.end(),
                          [&](const ItemProduct& p) { return p.levelUnlock <= level && p.percent > 0; });
        EXPECT_LE(lines, unlocked) << "level " << level;
    }
}

TEST_F(GameContentTest, OrderableTimesStayPositiveOnceCut) {
    // Works on a copy, because the cut changes times in place and the loaded tables are shared
    // with the other tests.
    DataProduct cut = data().dataProduct;
    Config_TimeAllProduct(cut);
    for (size_t i = 0; i < cut.listProduct.size(); ++i) {
        // Product 0 is included even without a weight, since orders fall back to it. A time of 0.9
        // would be cut to 0 and fail.
        if (cut.listProduct[i].percent > 0 || i == 0) {
            EXPECT_GE(cut.listProduct[i].timeProduce, 1.f) << "product " << i;
        }
    }
}

TEST_F(GameContentTest, TextsTheCodeAsksForExistInBothLanguages) {
    const std::vector<ItemLanguage>& rows = data().Language.data;
    for (int id : TextRow::UsedByCode) {
        // Must be fatal, as the row is read next. A negative id turns into a huge number in the
        // cast and fails here as well.
        ASSERT_LT(static_cast<size_t>(id), rows.size()) << "row " << id;
        EXPECT_FALSE(rows[id].eng.empty()) << "row " << id;
        EXPECT_FALSE(rows[id].vni.empty()) << "row " << id;
        EXPECT_NE(rows[id].eng, rows[id].vni) << "row " << id << " is not translated";
    }
    // Prefixes are followed by a blank or ": " added by the code.
    for (int id : {TextRow::LevelRequirement, TextRow::SalePrice, TextRow::NextOrder}) {
        EXPECT_NE(rows[id].eng.back(), ' ') << "row " << id;
        EXPECT_NE(rows[id].vni.back(), ' ') << "row " << id;
    }
}

TEST_F(GameContentTest, EveryTextATableNamesIsTranslated) {
    const std::vector<ItemLanguage>& rows = data().Language.data;
    // Collects text rows from products, missions and level captions. A row named several times is
    // simply checked again.
    std::vector<int> named;
    for (const ItemProduct& p : data().dataProduct.listProduct) named.push_back(p.idLanguage);
    for (const Mission& m : data().dataMission.listMission) named.push_back(m.idLanguage);
    for (const levelUp& level : data().dataLevelUp)
        named.insert(named.end(), level.idName.begin(), level.idName.end());
    for (int id : named) {
        ASSERT_LT(static_cast<size_t>(id), rows.size());
        // Equality counts as untranslated, so a word spelt the same in both languages would fail
        // here too.
        EXPECT_NE(rows[id].eng, rows[id].vni) << "row " << id << " is not translated";
    }
}

TEST_F(GameContentTest, VietnameseTextsAreComposed) {
    std::vector<std::string> texts;
    for (const ItemLanguage& row : data().Language.data) texts.push_back(row.vni);
    for (const CustomerName& name : data().listnameCustomer) texts.push_back(name.vni);
    bool accented = false;
    for (const std::string& text : texts) {
        for (std::uint32_t cp : CodePoints(text)) {
            // This range holds the combining accents. The letter "ớ" should be the single code
            // point U+1EDB and not "ơ" followed by U+0301.
            EXPECT_FALSE(cp >= 0x300 && cp <= 0x36F) << text << " holds a combining mark";
            // Accented Latin letters begin at 0xC0. Without this flag, texts stripped of their
            // accents would pass the check above unnoticed.
            accented |= cp >= 0xC0;
        }
    }
    EXPECT_TRUE(accented) << "the Vietnamese texts carry their diacritics";
}

}  // namespace
}  // namespace hm::test
