/*
 * Checks that the loader accepts the shipped tables, copies their values faithfully and reports
 * broken content with exact messages. Most faults are rows of one table: each names a change to a
 * scratch copy and the messages it must cause, and a single parameterised test applies the change,
 * loads the copy and compares the whole error list. Separate tests cover faults of syntax, missing
 * rows and files, and several problems at once. For valid content the records are compared with
 * the JSON read directly, so the loader is not judged by its own output. The last tests cover the
 * content check's report and the cutting of production times.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "game/core/data/ConfigTimeAllProduct.h"
#include "game/core/data/GameDataLoader.h"
#include "tests/game/core/data/ContentDir.h"

namespace hm::test {
namespace {

using nlohmann::json;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// One way of breaking the shipped content and every message it must produce, in order.
// "{products}" and "{texts}" in a message stand for the shipped row counts.
struct BrokenContent {
    // Also becomes the last part of the test's name, so it must be unique in the table and consist
    // of letters, digits and underscores.
    const char* name;
    // Called with the test's own scratch copy. It changes files on disk and must do so before the
    // loader runs.
    std::function<void(const ContentDir&)> breakIt;
    // The comparison is exact and complete, so a change that causes a second message needs that
    // message here as well. An empty list means that the changed content must still load.
    std::vector<std::string> expected;
};

// Reads the current scratch file and not the shipped one, so several edits to one file add up. The
// result must still be valid JSON; broken syntax needs WriteText.
void Edit(const ContentDir& dir, const std::string& file, const std::function<void(json&)>& edit) {
    json table = dir.Read(file);
    edit(table);
    dir.Write(file, table);
}

// File name and edit are captured by value, because the returned function sits in a static table
// and runs long after the arguments are gone.
std::function<void(const ContentDir&)> EditOf(std::string file, std::function<void(json&)> edit) {
    return [file, edit](const ContentDir& dir) { Edit(dir, file, edit); };
}

// Works on the raw text for faults a parsed table cannot hold. An object in memory has one value
// per key, so a field written twice would be lost by reading and writing it through Edit.
std::function<void(const ContentDir&)> ReplaceText(std::string file, std::string from, std::string to) {
    return [=](const ContentDir& dir) {
        std::string text = dir.ReadText(file);
        const size_t at = text.find(from);
        // Fails loudly when the shipped text has been reworded; otherwise the file would stay
        // intact. The failure leaves this function only, so the calling test still runs on and
        // compares messages.
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        // Replaces the first occurrence and leaves later ones alone.
        dir.WriteText(file, text.replace(at, from.size(), to));
    };
}

// Lets products and texts be added to the shipped tables without changing the expected messages.
// With 24 products, "({products} rows)" would become "(24 rows)".
std::string WithCounts(std::string message) {
    // The counts come from the shipped files, so an entry that removes product or text rows from
    // its scratch copy cannot use these placeholders for the reduced count.
    const std::pair<std::string, std::string> counts[] = {
        {"{products}", std::to_string(ShippedTable("products.json")["listProduct"].size())},
        {"{texts}", std::to_string(ShippedTable("language.json")["data"].size())},
    };
    for (const auto& [key, value] : counts) {
        // Searches from the start after each replacement until no placeholder is left. This ends
        // because the inserted text is digits and cannot contain a placeholder.
        for (size_t at = message.find(key); at != std::string::npos; at = message.find(key))
            message.replace(at, key.size(), value);
    }
    return message;
}

// Rows in the messages count from 0, as do the indexes in the edits. Some numbers follow from the
// change: erasing one of 9 missions leaves 8, and a time of 0.5 is cut to 0. In the decomposed
// text "Kim cướng" the accent is character 8, counting from 1, although the two letters before it
// take two bytes each. The edits rely on shipped values, such as 6 board positions and two
// captions in level row 3, so changing those values can break an entry here.
const BrokenContent kBroken[] = {
    {"MissingField",
     EditOf("products.json", [](json& t) { t["listProduct"][3].erase("price"); }),
     {R"(data/products.json: listProduct row 3: field "price": missing)"}},
    {"WrongType",
     EditOf("products.json", [](json& t) { t["listProduct"][2]["Quantity"] = "six"; }),
     {R"(data/products.json: listProduct row 2: field "Quantity": must be a whole number, got string "six")"}},
    {"FractionForCount",
     EditOf("missions.json", [](json& t) { t["listMission"][1]["CountNeed"] = 2.5; }),
     {R"(data/missions.json: listMission row 1: field "CountNeed": must be a whole number (got 2.5))"}},
    {"NegativeQuantity",
     EditOf("products.json", [](json& t) { t["listProduct"][4]["Quantity"] = -2; }),
     {R"(data/products.json: listProduct row 4: field "Quantity": must not be negative (got -2))"}},
    {"NegativeOrderCount",
     EditOf("orders.json", [](json& t) { t["dataOders"][0]["CountOder"] = -1; }),
     {R"(data/orders.json: dataOders row 0: field "CountOder": must not be negative (got -1))"}},
    {"NegativeReward",
     EditOf("levels.json", [](json& t) { t["dataLevelUp"][5]["rewardGem"] = -5; }),
     {R"(data/levels.json: dataLevelUp row 5: field "rewardGem": must not be negative (got -5))"}},
    {"MissionThatNeverCompletes",
     EditOf("missions.json", [](json& t) { t["listMission"][4]["CountNeed"] = 0; }),
     {R"(data/missions.json: listMission row 4: field "CountNeed": must be at least 1 (got 0))"}},
    {"OrderableTimeCutToZero",
     EditOf("products.json", [](json& t) { t["listProduct"][5]["timeProduce"] = 0.5; }),
     {R"(data/products.json: listProduct row 5: field "timeProduce": must be at least 1 second for a product that can be ordered (got 0.5, which the boot cuts to 0))"}},
    // Product 0 is what an order falls back to, so it counts as orderable even without a weight.
    {"FallbackProductWithoutTime",
     EditOf("products.json",
            [](json& t) {
                // Without a weight the product is no longer drawn for orders, so the message that
                // still comes must stem from its role as fallback. The time is exactly 0, so the
                // message has no remark about cutting.
                t["listProduct"][0]["percent"] = 0;
                t["listProduct"][0]["timeProduce"] = 0;
            }),
     {R"(data/products.json: listProduct row 0: field "timeProduce": must be at least 1 second for a product that can be ordered (got 0))"}},
    {"UnorderableProductMayTakeNoTime",
     EditOf("products.json",
            [](json& t) {
                // Once the weight is 0 and the row is not product 0, neither a time nor a quantity
                // is required. This is the counterpart of the entries before and after it, which
                // fail for orderable products.
                t["listProduct"][19]["percent"] = 0;
                t["listProduct"][19]["timeProduce"] = 0;
                t["listProduct"][19]["Quantity"] = 0;
            }),
     {}},
    {"OrderableProductWithoutQuantity",
     EditOf("products.json", [](json& t) { t["listProduct"][6]["Quantity"] = 0; }),
     {R"(data/products.json: listProduct row 6: field "Quantity": must be at least 1 for a product that can be ordered (got 0))"}},
    {"EightMissions",
     EditOf("missions.json", [](json& t) { t["listMission"].erase(8); }),
     {R"(data/missions.json: field "listMission": must hold 9 missions (ids 0 to 8), found 8)"}},
    {"TooFewBoardPositions",
     EditOf("orders.json", [](json& t) { t["dataOders"][29]["CountOder"] = 7; }),
     {R"(data/orders.json: dataOders row 29: field "CountOder": 7 orders need 7 rows in "dataOders2", found 6)"}},
    {"MissionProductMissing",
     EditOf("missions.json", [](json& t) { t["listMission"][3]["idProduct"] = 42; }),
     {R"(data/missions.json: listMission row 3: field "idProduct": no product 42 in data/products.json ({products} rows))"}},
    {"LevelProductMissing",
     EditOf("levels.json", [](json& t) { t["dataLevelUp"][8]["UINew"][0] = 99; }),
     {R"(data/levels.json: dataLevelUp row 8: field "UINew[0]": no product 99 in data/products.json ({products} rows))"}},
    {"FirstOrderProductMissing",
     EditOf("orders.json", [](json& t) { t["FirstOder"]["ProductNeed"][1]["idProduct"] = 99; }),
     {R"(data/orders.json: FirstOder, ProductNeed row 1: field "idProduct": no product 99 in data/products.json ({products} rows))"}},
    {"FirstOrderTwiceTheSameProduct",
     EditOf("orders.json", [](json& t) { t["FirstOder"]["ProductNeed"][1]["idProduct"] = 8; }),
     {R"(data/orders.json: FirstOder, ProductNeed row 1: field "idProduct": product 8 already has a line (row 0))"}},
    {"TextRowMissing",
     EditOf("products.json", [](json& t) { t["listProduct"][2]["idLanguage"] = 500; }),
     {R"(data/products.json: listProduct row 2: field "idLanguage": no text row 500 in data/language.json ({texts} rows))"}},
    {"CaptionsShorterThanIcons",
     EditOf("levels.json", [](json& t) { t["dataLevelUp"][3]["idName"].erase(1); }),
     {R"(data/levels.json: dataLevelUp row 3: field "idName": must give one caption per entry of "UINew" (2), found 1)"}},
    {"DuplicateTextId",
     EditOf("language.json", [](json& t) { t["data"][5]["id"] = 4; }),
     {R"(data/language.json: data row 5: field "id": duplicate id 4 (also row 4))"}},
    {"ProductIdOffItsRow",
     EditOf("products.json", [](json& t) { t["listProduct"][7]["id"] = 70; }),
     {R"(data/products.json: listProduct row 7: field "id": must equal the row position 7 (got 70))"}},
    {"DuplicateDecoId",
     EditOf("deco.json", [](json& t) { t["listItemDeco"][2]["listDeco"][3]["id"] = 0; }),
     {R"(data/deco.json: listItemDeco row 2, listDeco row 3: field "id": duplicate id 0 (also row 0))"}},
    {"FieldWrittenTwice",
     ReplaceText("products.json", R"("name": "Potato",)", R"("name": "Potato", "name": "Spud",)"),
     {R"(data/products.json: listProduct row 4: field "name": written twice in the same object)"}},
    {"MisspeltField",
     EditOf("products.json",
            [](json& t) {
                // A reference into the table, so the changes reach the file. The value is copied
                // to the misspelt key before the right one is erased, which leaves a sound value
                // under the wrong name.
                json& row = t["listProduct"][1];
                row["Quantiy"] = row["Quantity"];
                row.erase("Quantity");
            }),
     {R"(data/products.json: listProduct row 1: field "Quantity": missing)",
      R"(data/products.json: listProduct row 1: field "Quantiy": unknown field)"}},
    {"MissingFile",
     [](const ContentDir& dir) { dir.Remove("customers.json"); },
     {"data/customers.json: cannot read the file"}},
    {"ListOfWrongType",
     EditOf("missions.json", [](json& t) { t["listMission"] = json::object(); }),
     {R"(data/missions.json: field "listMission": must be an array, got object)"}},
    {"RowOfWrongType",
     EditOf("language.json", [](json& t) { t["data"][7] = "oops"; }),
     {R"(data/language.json: data row 7: must be an object, got string "oops")"}},
    {"UnobtainableDecoItem",
     EditOf("deco.json", [](json& t) { t["listItemDeco"][1]["listDeco"][2]["typeUnlock"] = "Gold"; }),
     {R"(data/deco.json: listItemDeco row 1, listDeco row 2: field "typeUnlock": "Gold" items cannot be obtained in the game; use "Gem" or "Ads")"}},
    {"FractionOfAnAdvertisement",
     EditOf("deco.json", [](json& t) { t["listItemDeco"][0]["listDeco"][1]["price"] = 2.5; }),
     {R"(data/deco.json: listItemDeco row 0, listDeco row 1: field "price": must be a whole number of advertisements, at least 1 (got 2.5))"}},
    {"FreeDecoItem",
     EditOf("deco.json", [](json& t) { t["listItemDeco"][4]["listDeco"][0]["typeUnlock"] = "Free"; }),
     {R"(data/deco.json: listItemDeco row 4, listDeco row 0: field "typeUnlock": "Free" items cannot be obtained in the game; use "Gem" or "Ads")"}},
    {"DecoRoomWithoutItems",
     EditOf("deco.json", [](json& t) { t["listItemDeco"][3]["listDeco"] = json::array(); }),
     {R"(data/deco.json: listItemDeco row 3: field "listDeco": a room needs at least one item)"}},
    {"DecoPriceBelowOne",
     EditOf("deco.json", [](json& t) { t["listItemDeco"][0]["listDeco"][0]["price"] = 0.5; }),
     {R"(data/deco.json: listItemDeco row 0, listDeco row 0: field "price": must be at least 1 (got 0.5))"}},
    {"DecoIconNotAnEmoji",
     EditOf("deco.json", [](json& t) { t["listItemDeco"][2]["listDeco"][1]["icon"] = "teapot"; }),
     {R"(data/deco.json: listItemDeco row 2, listDeco row 1: field "icon": must be an emoji code point in hex such as "1F33E" (got "teapot"))"}},
    {"UnknownDecoModel",
     EditOf("deco.json", [](json& t) { t["listItemDeco"][1]["listDeco"][0]["model"] = "hammock"; }),
     {R"(data/deco.json: listItemDeco row 1, listDeco row 0: field "model": must be one of sofa, television, armchair, pottedPlant, bed, teddy, mirror, nightLamp, stove, teapot, diningTable, clock, bathtub, shower, toilet, rubberDuck, globe, bookshelf, computerDesk, painting (got "hammock"))"}},
    {"DecoRoomTitleOffTheTable",
     EditOf("deco.json", [](json& t) { t["listItemDeco"][0]["idLanguage"] = 9999; }),
     {R"(data/deco.json: listItemDeco row 0: field "idLanguage": no text row 9999 in data/language.json ({texts} rows))"}},
    {"FourRooms",
     EditOf("deco.json", [](json& t) { t["listItemDeco"].erase(4); }),
     {R"(data/deco.json: field "listItemDeco": must hold 5 rooms (one per tab), found 4)"}},
    {"DecomposedVietnamese",
     EditOf("language.json", [](json& t) { t["data"][12]["vni"] = "Kim c\u01B0\u01A1\u0301ng"; }),
     {R"(data/language.json: data row 12: field "vni": is not in composed form (NFC): combining mark U+0301 at character 8)"}},
    {"EmptyText",
     EditOf("language.json", [](json& t) { t["data"][10]["eng"] = ""; }),
     {R"(data/language.json: data row 10: field "eng": must not be empty)"}},
    {"BadIcon",
     EditOf("products.json", [](json& t) { t["listProduct"][0]["icon"] = "wheat"; }),
     {R"(data/products.json: listProduct row 0: field "icon": must be an emoji code point in hex such as "1F33E" (got "wheat"))"}},
    {"BadColour",
     EditOf("products.json", [](json& t) { t["listProduct"][1]["mat_product"] = "yellow"; }),
     {R"(data/products.json: listProduct row 1: field "mat_product": must be a colour "#RRGGBB" (got "yellow"))"}},
    {"UnknownShape",
     EditOf("products.json", [](json& t) { t["listProduct"][1]["mesh"] = "pyramid"; }),
     {R"(data/products.json: listProduct row 1: field "mesh": must be one of sphere, cube, cylinder, cone, capsule, sheaf (got "pyramid"))"}},
    {"PercentAbove100",
     EditOf("orders.json", [](json& t) { t["dataOders"][2]["percentProduct"][1] = 120; }),
     {R"(data/orders.json: dataOders row 2: field "percentProduct[1]": must be between 0 and 100 (got 120))"}},
    {"LevelWithoutThreshold",
     EditOf("levels.json", [](json& t) { t["dataLevelUp"][0]["expNeed"] = 0; }),
     {R"(data/levels.json: dataLevelUp row 0: field "expNeed": must be greater than 0 (got 0))"}},
    {"FirstOrderWiderThanACard",
     EditOf("orders.json",
            [](json& t) {
                // The longest percentage list sets the width of an order card, so it has to be
                // shortened in each row. One longer row left over would make room for the two
                // lines of the first order.
                for (json& row : t["dataOders"]) row["percentProduct"] = {100};
            }),
     {R"(data/orders.json: FirstOder: field "ProductNeed": 2 lines, but an order card shows at most 1 (the longest "percentProduct"))"}},
};

class BrokenContentTest : public ::testing::TestWithParam<BrokenContent> {};

// Runs once per table entry: copy the content, break it, load it, compare. The loader is given the
// folder that contains "data" and not the data folder itself.
TEST_P(BrokenContentTest, NamesFileRowAndField) {
    ContentDir dir;
    GetParam().breakIt(dir);
    // The placeholders are filled in here, when the test runs, and not while the static table is
    // being built.
    std::vector<std::string> expected;
    for (const std::string& message : GetParam().expected) expected.push_back(WithCounts(message));

    const GameDataLoad load = LoadGameData(dir.path().string());

    // Requires the same messages in the same order and no others, so it also catches a fault that
    // sets off needless follow-up messages.
    EXPECT_THAT(load.errors, ElementsAreArray(expected));
    // Ties the status to the list: the load counts as good exactly when no message is expected.
    EXPECT_EQ(load.ok(), expected.empty());
}

// Uses the entry's name as suffix, giving for example
// Fixtures/BrokenContentTest.NamesFileRowAndField/MissingField, so a single fault can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenContentTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenContent>& info) { return info.param.name; });

TEST(GameDataLoaderTest, InvalidJsonNamesLineAndColumnInCharacters) {
    ContentDir dir;
    // The comma missing after "Lúa mì": two of the letters before it take two bytes each.
    dir.WriteText(
        "products.json",
        "{\n  \"listProduct\": [\n    {\"id\": 0, \"name\": \"L\u00FAa m\u00EC\" \"x\": 1}\n  ]\n}\n");

    const GameDataLoad load = LoadGameData(dir.path().string());

    // One message is enough even though other tables refer to products: an unreadable file must
    // not cause complaints about each reference to it. The check is fatal because the first
    // element is read next.
    ASSERT_EQ(load.errors.size(), 1u);
    // The bad token "x" stands in columns 32 to 34 of the third line, and the reported column is
    // that of its closing quote. Counted in bytes it would be 36.
    EXPECT_THAT(load.errors[0], StartsWith("data/products.json:3:34: invalid JSON: "));
    // Some explanation must follow the position, but its wording is left open because it may come
    // from the JSON parser.
    EXPECT_GT(load.errors[0].size(), std::string("data/products.json:3:34: invalid JSON: ").size());
}

// An empty file exists and can be read, so it is a syntax error at the very first position and not
// a file that cannot be read.
TEST(GameDataLoaderTest, EmptyFileIsInvalidJson) {
    ContentDir dir;
    dir.WriteText("missions.json", "");

    const GameDataLoad load = LoadGameData(dir.path().string());

    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_THAT(load.errors[0], StartsWith("data/missions.json:1:1: invalid JSON: "));
}

TEST(GameDataLoaderTest, TextRowsTheCodeAsksForMustExist) {
    ContentDir dir;
    // Keeps rows 0 to 63, so 64 is the first missing row and lies right at the cut.
    Edit(dir, "language.json", [](json& t) { t["data"].erase(t["data"].begin() + 64, t["data"].end()); });

    const GameDataLoad load = LoadGameData(dir.path().string());

    // Builds the expected message from the row number and the purpose the game has for it, which
    // the loader must name too.
    auto missing = [](int row, const std::string& use) {
        return "data/language.json: data row " + std::to_string(row) +
               ": missing (the game asks for it by number: " + use + ")";
    };
    // Contains is used instead of a full list, because the cut removes many more rows and each one
    // in use adds its own message.
    EXPECT_THAT(load.errors, ::testing::Contains(missing(64, "the wheel's free-spin caption")));
    EXPECT_THAT(load.errors, ::testing::Contains(missing(83, "the sell button when the stock falls short")));
    EXPECT_THAT(load.errors, ::testing::Contains(missing(103, "the label of the next-order countdown")));
    // Row 52 lies before the cut and must not be reported, which shows that the check looks at
    // each row and does not reject the table as a whole.
    EXPECT_THAT(load.errors, ::testing::Not(::testing::Contains(HasSubstr("data row 52: missing"))));
    // Products name texts beyond the cut as well; each is reported where it is referred to.
    EXPECT_THAT(
        load.errors,
        ::testing::Contains(HasSubstr(
            R"(listProduct row 0: field "idLanguage": no text row 104 in data/language.json (64 rows))")));
}

// Faults in three files must come out of a single load, so an early problem may not end it. The
// messages follow the loader's file order and then the row order, not the order of the edits.
TEST(GameDataLoaderTest, CollectsProblemsOfEveryFile) {
    ContentDir dir;
    Edit(dir, "products.json", [](json& t) { t["listProduct"][3].erase("price"); });
    Edit(dir, "missions.json", [](json& t) { t["listMission"][4]["CountNeed"] = -3; });
    Edit(dir, "deco.json", [](json& t) { t["listItemDeco"][0]["listDeco"][0]["idleGem"] = "lots"; });
    // A second edit of the products file, made after the others. Its message still comes directly
    // after that of row 3, and the first fault is kept because Edit reads the file as already
    // changed.
    Edit(dir, "products.json", [](json& t) { t["listProduct"][9]["exp"] = -0.1; });

    const GameDataLoad load = LoadGameData(dir.path().string());

    EXPECT_THAT(
        load.errors,
        ElementsAreArray({
            R"(data/products.json: listProduct row 3: field "price": missing)",
            R"(data/products.json: listProduct row 9: field "exp": must not be negative (got -0.1))",
            R"(data/missions.json: listMission row 4: field "CountNeed": must be at least 1 (got -3))",
            R"(data/deco.json: listItemDeco row 0, listDeco row 0: field "idleGem": must be a number, got string "lots")",
        }));
}

// One message per file and nothing else: tables that could not be read must not be checked against
// each other. The list also fixes the order in which the files are reported.
TEST(GameDataLoaderTest, MissingDirectoryReportsEveryFile) {
    const GameDataLoad load = LoadGameData("/nonexistent/hollowmead");

    EXPECT_THAT(load.errors, ElementsAreArray({
                                 "data/language.json: cannot read the file",
                                 "data/products.json: cannot read the file",
                                 "data/levels.json: cannot read the file",
                                 "data/orders.json: cannot read the file",
                                 "data/missions.json: cannot read the file",
                                 "data/customers.json: cannot read the file",
                                 "data/deco.json: cannot read the file",
                             }));
}

// The records carry what the files say: checked against the files read without the loader.
TEST(GameDataLoaderTest, RecordsHoldTheFilesValues) {
    const GameDataLoad load = LoadGameData(HM_CONTENT_DIR);
    // Fatal, since the records of a failed load would give a long list of differences that hide
    // the real cause.
    ASSERT_TRUE(load.ok()) << ::testing::PrintToString(load.errors);
    const GameData& data = load.data;

    const json products = ShippedTable("products.json")["listProduct"];
    // Equal sizes are required before the loop, because it indexes both sides with the same
    // position.
    ASSERT_EQ(data.dataProduct.listProduct.size(), products.size());
    for (size_t i = 0; i < products.size(); ++i) {
        SCOPED_TRACE("product " + std::to_string(i));
        const ItemProduct& p = data.dataProduct.listProduct[i];
        const json& row = products[i];
        EXPECT_EQ(p.name, row["name"]);
        EXPECT_EQ(p.idLanguage, row["idLanguage"]);
        // JSON numbers with a fraction are held as double, so they are narrowed to float before
        // being compared with the record.
        EXPECT_FLOAT_EQ(p.price, row["price"].get<float>());
        EXPECT_EQ(p.icon, row["icon"]);
        EXPECT_FLOAT_EQ(p.exp, row["exp"].get<float>());
        EXPECT_EQ(p.levelUnlock, row["levelUnlock"]);
        EXPECT_FLOAT_EQ(p.percent, row["percent"].get<float>());
        // Fractions must still be there after loading. Cutting them is the separate step tested at
        // the end, and it runs on the loaded records.
        EXPECT_FLOAT_EQ(p.timeProduce, row["timeProduce"].get<float>())
            << "the loader must not cut times itself";
        EXPECT_EQ(p.Quantity, row["Quantity"]);
        EXPECT_EQ(p.mesh, row["mesh"]);
        // Drops the "#" and reads the rest as one hexadecimal number, so "#FF8000" must be stored
        // as 16744448, with red in the highest byte.
        EXPECT_EQ(p.mat_product, std::stoul(row["mat_product"].get<std::string>().substr(1), nullptr, 16));
    }

    // A product id in a level's icons stands for that product's icon.
    const json levels = ShippedTable("levels.json")["dataLevelUp"];
    ASSERT_EQ(data.dataLevelUp.size(), levels.size());
    bool sawProductIcon = false;
    for (size_t k = 0; k < levels.size(); ++k) {
        const levelUp& level = data.dataLevelUp[k];
        EXPECT_FLOAT_EQ(level.expNeed, levels[k]["expNeed"].get<float>());
        EXPECT_EQ(level.rewardGold, levels[k]["rewardGold"]);
        EXPECT_EQ(level.rewardGem, levels[k]["rewardGem"]);
        // The field is optional: where the file leaves it out, the record must hold an empty text.
        // The icons and captions below follow the same rule with an empty list.
        EXPECT_EQ(level.targetCameraView, levels[k].value("targetCameraView", ""));
        const json icons = levels[k].value("UINew", json::array());
        ASSERT_EQ(level.UINew.size(), icons.size());
        for (size_t j = 0; j < icons.size(); ++j) {
            // The file allows two kinds of entry. A number is a product id and must have been
            // replaced by that product's icon; a text is already an icon and must be kept as it
            // is.
            if (icons[j].is_number()) {
                sawProductIcon = true;
                EXPECT_EQ(level.UINew[j], data.dataProduct.listProduct.at(icons[j].get<size_t>()).icon);
            } else {
                EXPECT_EQ(level.UINew[j], icons[j]);
            }
        }
        EXPECT_EQ(level.idName, levels[k].value("idName", std::vector<int>{}));
    }
    // Makes sure the replacement was tried at least once. If no level named a product by number,
    // the loop would pass without having tested it.
    EXPECT_TRUE(sawProductIcon);

    const json rooms = ShippedTable("deco.json")["listItemDeco"];
    ASSERT_EQ(data.DataDeco.listItemDeco.size(), rooms.size());
    for (size_t r = 0; r < rooms.size(); ++r) {
        const ItemRoom& room = data.DataDeco.listItemDeco[r];
        EXPECT_EQ(room.name, rooms[r]["name"]);
        ASSERT_EQ(room.listDeco.size(), rooms[r]["listDeco"].size());
        for (size_t i = 0; i < room.listDeco.size(); ++i) {
            const json& row = rooms[r]["listDeco"][i];
            // Two kinds of unlocking are accepted by the loader, so whatever is not "Ads" must be
            // "Gem" here.
            EXPECT_EQ(room.listDeco[i].typeUnlock,
                      row["typeUnlock"] == "Ads" ? TypeUnlockDecoRoom::Ads : TypeUnlockDecoRoom::Gem);
            EXPECT_FLOAT_EQ(room.listDeco[i].price, row["price"].get<float>());
            EXPECT_FLOAT_EQ(room.listDeco[i].idleGem, row["idleGem"].get<float>());
        }
    }
}

TEST(GameDataLoaderTest, CheckContentReportsAndReturnsStatus) {
    std::ostringstream ok;
    // Valid content gives status 0 and a line starting with "content OK: ". What follows is left
    // open, so the summary may change.
    EXPECT_EQ(CheckContent(HM_CONTENT_DIR, ok), 0);
    EXPECT_THAT(ok.str(), StartsWith("content OK: "));

    ContentDir dir;
    Edit(dir, "missions.json", [](json& t) { t["listMission"][4]["CountNeed"] = 0; });
    std::ostringstream broken;
    // Problems give status 1, so a caller can tell the outcome without reading the text.
    EXPECT_EQ(CheckContent(dir.path().string(), broken), 1);
    // The whole report is compared: one line per message, then a line with the number of problems
    // and the folder as it was passed in. With a single fault the word is "problem" in the
    // singular.
    EXPECT_EQ(broken.str(),
              R"(data/missions.json: listMission row 4: field "CountNeed": must be at least 1 (got 0))"
              "\n1 problem in " +
                  dir.path().string() + "\n");
}

// Covers the cut by itself, on records made by hand, so neither files nor loader checks are
// involved.
TEST(ConfigTimeAllProductTest, CutsEveryTimeTowardZeroAndNothingElse) {
    DataProduct data;
    // The values separate cutting from rounding: 12.9 must become 12 and 59.999 must become 59.
    // The 0.5 becomes 0, so this step does not enforce a minimum; for products that can be ordered
    // the loader rejects such a time beforehand. 30 must stay as it is.
    for (float time : {12.9f, 0.5f, 30.f, 59.999f, 1200.6f}) {
        ItemProduct product;
        product.timeProduce = time;
        // Price and experience get fractions of their own, so cutting the wrong field would show:
        // 2.5 would turn into 2.
        product.price = 2.5f;
        product.exp = 1.5f;
        data.listProduct.push_back(product);
    }

    // Changes the records in place, so the loop below reads the same list again.
    Config_TimeAllProduct(data);

    std::vector<float> times;
    for (const ItemProduct& product : data.listProduct) {
        times.push_back(product.timeProduce);
        EXPECT_FLOAT_EQ(product.price, 2.5f);
        EXPECT_FLOAT_EQ(product.exp, 1.5f);
    }
    // Comparing floats exactly is fine here, because these whole numbers have exact float values.
    // The order must also be that in which the products were added.
    EXPECT_THAT(times, ElementsAreArray({12.f, 0.f, 30.f, 59.f, 1200.f}));
}

}  // namespace
}  // namespace hm::test
