/*
 * Checks how scene files in JSON become placements and built game objects, and that each problem
 * in them is reported in words an author can act on. Small scenes are put together as JSON by the
 * helpers below, go through SceneFile::Parse, and are then either built or handed to the later
 * checks, which look at references, farm rules or the built objects. One error list in the fixture
 * collects the messages of all these stages, so a test first makes sure that parsing left it
 * empty. Messages are compared as whole texts in most tests, so a change of wording, order or
 * placement index shows up here. The last two tests run CheckScenes over whole content folders.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/data/GameDataLoader.h"
#include "game/farm/FieldController.h"
#include "game/farm/ItemOnField.h"
#include "game/farm/TreeGrowUp.h"
#include "game/farm/UnlockItem.h"
#include "game/prefabs/PrefabCatalogue.h"
#include "game/prefabs/SceneFile.h"
#include "game/prefabs/ui/OrderBoardPrefab.h"
#include "tests/game/core/data/ContentDir.h"
#include "tests/support/TempStore.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Makes the JSON of one placement without judging it, so the broken cases can pass a position of
// two numbers or an empty name. With null values the "values" field is left out altogether, while
// an empty list is written and reaches the parser.
json Placement(const std::string& prefab, const std::string& name, json position = {0, 0, 0},
               json values = nullptr) {
    json p = {{"prefab", prefab}, {"name", name}, {"position", std::move(position)}};
    if (!values.is_null()) p["values"] = std::move(values);
    return p;
}

// Takes the placement by value, so the caller's JSON stays as it was and calls can be nested to
// set several fields. A field that is not there yet is added, which is how the misspelt "positon"
// gets in.
json With(json placement, const char* field, json value) {
    placement[field] = std::move(value);
    return placement;
}

// The index in a message such as "placement 1" is the place in this list, counted from 0.
json SceneJson(std::vector<json> placements) {
    return {{"placements", std::move(placements)}};
}

// Base of all tests that parse a scene. GoogleTest makes a new fixture for each test, so errors
// never carry over from one test to the next.
class SceneFileTest : public test::WorldTest {
protected:
    // Must come before the first parse: a placement is only accepted if its prefab name is known,
    // as the "Feild" case shows.
    SceneFileTest() { RegisterScenePrefabs(); }

    // Empties the list first, so a loop over cases compares only the messages of its own file.
    // Checks that a test calls afterwards write into the same list.
    SceneFile Parse(const json& root) {
        errors.clear();
        return SceneFile::Parse(root, "scenes/test.json", errors);
    }

    std::vector<std::string> errors;
};

// One faulty placement and the single full message it must give.
struct BrokenCase {
    const char* label;
    json placement;
    const char* message;
};

// Each case breaks one thing only, so that exactly one message is due. The name in brackets is
// missing from the message where there is no usable one: no name, an empty name, or a placement
// that is no object. The nameless manager names "Ground" as its player, which exists, so only its
// own name is left to report.
TEST_F(SceneFileTest, EveryBrokenPlacementIsNamedWithItsField) {
    const std::vector<BrokenCase> cases = {
        {"no prefab",
         {{"name", "A"}, {"position", {0, 0, 0}}},
         R"(scenes/test.json: placement 1 ("A"): field "prefab": missing)"},
        {"unknown prefab", Placement("Feild", "A"),
         R"(scenes/test.json: placement 1 ("A"): field "prefab": no prefab is called "Feild")"},
        {"no name",
         {{"prefab", "Rock"}, {"position", {0, 0, 0}}},
         R"(scenes/test.json: placement 1: field "name": missing)"},
        {"empty name", Placement("Rock", ""),
         R"(scenes/test.json: placement 1: field "name": must be a text that is not empty (got ""))"},
        {"same name twice", Placement("Rock", "Ground"),
         R"(scenes/test.json: placement 1 ("Ground"): field "name": "Ground" is already the name of placement 0)"},
        {"no position",
         {{"prefab", "Rock"}, {"name", "A"}},
         R"(scenes/test.json: placement 1 ("A"): field "position": missing)"},
        {"short position", Placement("Rock", "A", {1, 2}),
         R"(scenes/test.json: placement 1 ("A"): field "position": must be [x, y, z] (got [1,2]))"},
        {"text in position", Placement("Rock", "A", {1, "2", 3}),
         R"(scenes/test.json: placement 1 ("A"): field "position": must be [x, y, z] (got [1,"2",3]))"},
        {"rotation as text", With(Placement("Rock", "A"), "rotation", "90"),
         R"(scenes/test.json: placement 1 ("A"): field "rotation": must be degrees about the vertical axis (got "90"))"},
        {"zero scale", With(Placement("Rock", "A"), "scale", 0),
         R"(scenes/test.json: placement 1 ("A"): field "scale": must be a number or [x, y, z], above 0 (got 0))"},
        {"negative scale axis", With(Placement("Rock", "A"), "scale", {1, -1, 1}),
         R"(scenes/test.json: placement 1 ("A"): field "scale": must be a number or [x, y, z], above 0 (got [1,-1,1]))"},
        {"values as a list", Placement("Rock", "A", {0, 0, 0}, json::array()),
         R"(scenes/test.json: placement 1 ("A"): field "values": must be an object (got []))"},
        {"position among the values", Placement("Rock", "A", {0, 0, 0}, {{"position", {1, 0, 1}}}),
         R"(scenes/test.json: placement 1 ("A"): field "values": "position" is the placement's own field, not one of its values)"},
        {"misspelt field", With(Placement("Rock", "A"), "positon", {0, 0, 0}),
         R"(scenes/test.json: placement 1 ("A"): field "positon": not a field of a placement (prefab, name, position, rotation, scale, values))"},
        {"not an object", json(3), R"(scenes/test.json: placement 1: must be an object (got 3))"},
        {"a nameless game manager",
         {{"prefab", "GameManager"}, {"position", {0, 0, 0}}, {"values", {{"player", "Ground"}}}},
         R"(scenes/test.json: placement 1: field "name": missing)"},
    };
    for (const BrokenCase& c : cases) {
        // The sound "Ground" goes first, which makes the case under test placement 1 and gives the
        // "same name twice" case a placement 0 to clash with.
        const SceneFile file = Parse(SceneJson({Placement("Ground", "Ground"), c.placement}));
        // ElementsAre with one entry also fails on a second message, so a fault may not set off
        // follow-up reports.
        EXPECT_THAT(errors, ElementsAre(c.message)) << c.label;
        // The broken placement is left out, the good one kept.
        ASSERT_EQ(file.placements.size(), 1u) << c.label;
        // Reached only if one placement is left, since the ASSERT above leaves the test otherwise;
        // the index is therefore valid.
        EXPECT_EQ(file.placements[0].name, "Ground");
    }
}

// A manager's values must be names of placements in the same file, and unknown keys are refused.
// List entries are counted from 0: in ["Spot", 3] the 3 is entry 1. The null in targetArrowLookat
// is allowed and gives no message.
TEST_F(SceneFileTest, TheGameManagerNamesOnlyPlacementsOfItsFile) {
    Parse(SceneJson(
        {Placement("Marker", "Spot"), Placement("GameManager", "GameManager", {0, 0, 0},
                                                {{"player", "Farmer"},
                                                 {"targetMissionLookat", {"Spot", 3}},
                                                 {"targetArrowLookat", {nullptr, "Spot", "Nowhere"}},
                                                 {"targetMision", json::array()}})}));
    // The messages follow the order of the keys in the JSON object, which nlohmann::json keeps
    // sorted, not the order they are written in above: "targetMision" comes before
    // "targetMissionLookat" because "i" sorts before "s".
    EXPECT_THAT(
        errors,
        ElementsAre(
            R"(scenes/test.json: placement 1 ("GameManager"): field "player": "Farmer" is not the name of a placement)",
            R"(scenes/test.json: placement 1 ("GameManager"): field "targetArrowLookat entry 2": "Nowhere" is not the name of a placement)",
            R"(scenes/test.json: placement 1 ("GameManager"): field "targetMision": not a value of the game manager (player, objArrow, objUnlockLevel4, targetMissionLookat, targetArrowLookat))",
            R"(scenes/test.json: placement 1 ("GameManager"): field "targetMissionLookat entry 1": must be the name of a placement (got 3))"));
}

// A root that is a list, one whose key is misspelt and one whose "placements" is a number all give
// the same single message; the misspelt key is not reported a second time as an unknown field.
TEST_F(SceneFileTest, AFileThatIsNoSceneSaysSo) {
    for (const json& root : {json::array(), json{{"placement", json::array()}}, json{{"placements", 1}}}) {
        const SceneFile file = Parse(root);
        EXPECT_THAT(errors, ElementsAre(R"(scenes/test.json: must be an object with a "placements" list)"))
            << root;
        EXPECT_TRUE(file.placements.empty());
    }
    // With a proper list in place, even an empty one, the root passes and only the extra field is
    // reported.
    Parse({{"placements", json::array()}, {"lights", 1}});
    EXPECT_THAT(errors, ElementsAre(R"(scenes/test.json: field "lights": not a field of a scene file)"));
}

// Follows position, rotation, scale and values from the JSON into the built objects, then checks
// that the manager's names have become references to those same objects.
TEST_F(SceneFileTest, PlacementsAreBuiltWhereTheFileSaysAndTheManagerIsWiredByName) {
    const SceneFile file = Parse(SceneJson({
        Placement("Field", "WheatField", {-4, 0, -12}, {{"idProduct", 0}, {"isTut", true}}),
        With(With(Placement("Tree", "Oak", {3, 0, 5}), "rotation", 90), "scale", 2),
        With(Placement("Rock", "Flat", {1, 0, 1}), "scale", {2, 0.5, 1}),
        Placement("Marker", "HenHouse", {9, 0, -11}),
        Placement("GameManager", "GameManager", {0, 0, 0},
                  {{"player", "Oak"},
                   {"objUnlockLevel4", "Flat"},
                   {"targetMissionLookat", {"WheatField", "HenHouse"}},
                   {"targetArrowLookat", {nullptr, "HenHouse"}}}),
    }));
    ASSERT_TRUE(errors.empty()) << errors[0];
    // Returns one object per placement in the order of the file; the indices used below rely on
    // that.
    const std::vector<GameObject*> built = file.Instantiate();
    ASSERT_EQ(built.size(), 5u);
    for (size_t i = 0; i < built.size(); ++i) {
        ASSERT_NE(built[i], nullptr);
        EXPECT_EQ(built[i]->name, file.placements[i].name);
    }
    // Exact comparison is fine here, because these numbers have exact float values. The rotation
    // further down may be off by a rounding error, so it gets a tolerance.
    EXPECT_EQ(built[0]->transform()->position(), glm::vec3(-4.f, 0.f, -12.f));
    const FieldController* field = built[0]->GetComponent<FieldController>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isTut);
    EXPECT_EQ(field->idProduct, 0);

    EXPECT_NEAR(built[1]->transform()->eulerAngles().y, 90.f, 1e-3f);
    // A single number scales all three axes alike, so 2 becomes (2, 2, 2); a list such as [2, 0.5,
    // 1] sets each axis by itself.
    EXPECT_EQ(built[1]->transform()->localScale(), glm::vec3(2.f));
    EXPECT_EQ(built[2]->transform()->localScale(), glm::vec3(2.f, 0.5f, 1.f));

    const GameManager* manager = built[4]->GetComponent<GameManager>();
    ASSERT_NE(manager, nullptr);
    // The player here is a Tree. Parsing and building go by name alone; that the player comes from
    // the Farmer prefab is demanded only by CheckFarm.
    EXPECT_EQ(manager->player.Get(), built[1]->transform());
    EXPECT_EQ(manager->objUnlockLevel4.Get(), built[2]);
    ASSERT_EQ(manager->targetMissionLookat.size(), 2u);
    EXPECT_EQ(manager->targetMissionLookat[0].Get(), built[0]->transform());
    EXPECT_EQ(manager->targetMissionLookat[1].Get(), built[3]->transform());
    ASSERT_EQ(manager->targetArrowLookat.size(), 2u);
    // A null entry stays as an empty reference and keeps its slot, so "HenHouse" is still found at
    // index 1.
    EXPECT_FALSE(manager->targetArrowLookat[0]);
    EXPECT_EQ(manager->targetArrowLookat[1].Get(), built[3]->transform());
}

// Farm objects save their progress under a key made of the texts of x and z with nothing between
// them, so two different places can share one key. CheckBuilt finds this on the built objects,
// which include the cells the Field prefab adds.
TEST_F(SceneFileTest, FarmObjectsWhosePlaceTextsRunTogetherAreReported) {
    // "1" + "23" and "12" + "3" make the same key text, and so do two of their cells:
    // (1, 22.3) and (12, 2.3), (1, 23.7) and (12, 3.7).
    const SceneFile clash =
        Parse(SceneJson({Placement("Field", "A", {1, 0, 23}), Placement("Field", "B", {12, 0, 3})}));
    // The names differ and each placement is sound by itself, so parsing has nothing to report;
    // the clash only shows once the fields are built.
    ASSERT_TRUE(errors.empty());
    clash.CheckBuilt(clash.Instantiate(), nullptr, errors);
    EXPECT_THAT(
        errors,
        ElementsAre(
            R"(scenes/test.json: placement 1 ("B"): "B" would keep its progress under "statusField123", as "A" of placement 0 ("A") does; farm objects need places whose x and z texts differ)",
            R"(scenes/test.json: placement 1 ("B"): "B" would keep its progress under "TimeCooldown123", as "A" of placement 0 ("A") does; farm objects need places whose x and z texts differ)",
            R"(scenes/test.json: placement 1 ("B"): "B/Cells/Cell1" would keep its progress under "StatusItemOnField122.3", as "A/Cells/Cell1" of placement 0 ("A") does; farm objects need places whose x and z texts differ)",
            R"(scenes/test.json: placement 1 ("B"): "B/Cells/Cell4" would keep its progress under "StatusItemOnField123.7", as "A/Cells/Cell4" of placement 0 ("A") does; farm objects need places whose x and z texts differ)"));

    // Differing only in height is the same place to the saved state.
    errors.clear();
    // Both fields stand at x 5 and z -5, at heights 0 and 3. As the key leaves the height out, all
    // their key texts are equal.
    const SceneFile stacked =
        Parse(SceneJson({Placement("Field", "Low", {5, 0, -5}), Placement("Field", "High", {5, 3, -5})}));
    stacked.CheckBuilt(stacked.Instantiate(), nullptr, errors);
    // Two keys of the field itself, its status and its cooldown, and one for each of its six
    // cells: eight clashes. In the case above only two of the cells clash, which makes four.
    EXPECT_EQ(errors.size(), 2u + 6u);

    // Scenery stands anywhere; neighbouring fields keep apart.
    errors.clear();
    // The rock and the marker share the place of field A exactly and still raise nothing, as they
    // save no progress by place.
    const SceneFile apart = Parse(
        SceneJson({Placement("Field", "A", {-4, 0, -12}), Placement("Field", "B", {-10, 0, -12}),
                   Placement("Rock", "Rock", {-4, 0, -12}), Placement("Marker", "Spot", {-4, 0, -12})}));
    apart.CheckBuilt(apart.Instantiate(), nullptr, errors);
    EXPECT_TRUE(errors.empty()) << errors[0];
}

// Adds the game's own data tables for the checks that compare a scene with missions, levels,
// products and orders. The expected messages therefore depend on the shipped content too, for
// example on which object the camera shows after level 4.
class SceneFarmTest : public SceneFileTest {
protected:
    SceneFarmTest() {
        GameDataLoad load = LoadGameData(HM_CONTENT_DIR);
        // An EXPECT, since GoogleTest's ASSERT macros return from the function and cannot be used
        // in a constructor. A failed load is reported, but the test body still runs.
        EXPECT_TRUE(load.ok());
        tables = std::move(load.data);
    }

    // A farm that is fit for the tutorial; each case breaks one thing.
    std::vector<json> Farm() {
        // The order matters, as the cases edit placements by index: 0 is the field, 1 the farmer,
        // 2 to 12 the markers below, so 3 is the bakery, 7 the popcorn machine, 9 the juicer and
        // 11 the bee house. The manager comes last, at 13.
        std::vector<json> p = {
            Placement("Field", "TutField", {-4, 0, -12}, {{"idProduct", 0}, {"isTut", true}}),
            Placement("Rock", "Farmer", {0, 0, -12}),
        };
        // The list's current size spreads the markers along x: HenHouse is added at size 2 and
        // stands at x 6, Machine_Loom at size 12 and stands at x 36.
        for (const char* name :
             {"HenHouse", "Machine_Bakery", "OderHouse", "CustomerSpot", "MainHouse", "Machine_Popcorn",
              "Machine_Dairy", "Machine_Juicer", "SheepPen", "BeeHouse", "Machine_Loom"})
            p.push_back(Placement("Marker", name, {double(p.size()) * 3, 0, 10}));
        // Kept last, because the cases reach it with back() and pop_back(), and what they append
        // becomes placement 14. Its nine targets are one per mission, so an object that serves two
        // missions is named twice.
        p.push_back(Placement("GameManager", "GameManager", {0, 0, 0},
                              {{"player", "Farmer"},
                               {"targetMissionLookat",
                                {"TutField", "TutField", "HenHouse", "HenHouse", "Machine_Bakery",
                                 "Machine_Bakery", "OderHouse", "CustomerSpot", "MainHouse"}}}));
        return p;
    }
    // Expects a clean parse before the farm check, so the returned messages come from the farm
    // rules alone. The list returned is a copy, and the next parse does not change it.
    std::vector<std::string> CheckFarm(const std::vector<json>& placements) {
        const SceneFile file = Parse(SceneJson(placements));
        EXPECT_TRUE(errors.empty()) << errors[0];
        file.CheckFarm(&tables, errors);
        return errors;
    }

    GameData tables;
};

TEST_F(SceneFarmTest, TheTutorialsObjectsMustBeThere) {
    // As Farm() makes it, the list has exactly one fault, the rock in the farmer's place.
    std::vector<json> farm = Farm();
    // The stand-in farmer is a rock: the guidance follows the farmer prefab only.
    EXPECT_THAT(
        CheckFarm(farm),
        ElementsAre(
            R"(scenes/test.json: placement 13 ("GameManager"): field "player": "Farmer" is not built by the Farmer prefab)"));
    // From here on the farm is free of faults; each case below starts from a copy of it, so its
    // one message can only come from its own edit.
    farm[1]["prefab"] = "Farmer";
    EXPECT_TRUE(CheckFarm(farm).empty());

    struct Case {
        const char* label;
        std::function<void(std::vector<json>&)> edit;
        std::string message;
    };
    // Each edit leaves a file that still parses, since these rules belong to CheckFarm. For
    // "isTut" only the JSON value true counts: the text "yes" is treated just like false.
    const std::vector<Case> cases = {
        {"no tutorial field", [](auto& p) { p[0]["values"]["isTut"] = false; },
         R"(scenes/test.json: no Field placement has "isTut": true; the first missions are played on it)"},
        {"two tutorial fields",
         [](auto& p) {
             // Appended behind the manager at 13, so the message speaks of placements 0 and 14.
             p.push_back(Placement("Field", "Second", {-10, 0, -12}, {{"isTut", true}}));
         },
         R"(scenes/test.json: placements 0 and 14 are both the tutorial field ("isTut": true))"},
        {"isTut as a text", [](auto& p) { p[0]["values"]["isTut"] = "yes"; },
         R"(scenes/test.json: no Field placement has "isTut": true; the first missions are played on it)"},
        {"tutorial field of corn", [](auto& p) { p[0]["values"]["idProduct"] = 1; },
         R"(scenes/test.json: placement 0 ("TutField"): field "values": the tutorial field grows 1, but the first mission is about product 0)"},
        {"eight targets", [](auto& p) { p.back()["values"]["targetMissionLookat"].erase(8); },
         R"(scenes/test.json: placement 13 ("GameManager"): field "targetMissionLookat": needs one target per mission, 9 (has 8))"},
        {"no farmer", [](auto& p) { p.back()["values"].erase("player"); },
         R"(scenes/test.json: placement 13 ("GameManager"): field "player": missing; the farmer is needed for the missions' guidance)"},
        {"no manager", [](auto& p) { p.pop_back(); },
         "scenes/test.json: no placement builds the GameManager, which the farm's objects look up"},
        {"no bakery",
         [](auto& p) {
             // The manager's targets must be renamed along with the marker. Otherwise they would
             // name a placement that is gone, parsing would report it, and the case would stop
             // before the farm check. The popcorn marker below is no target, so there the name
             // alone is changed.
             p[3]["name"] = "Bakery";
             for (json& target : p.back()["values"]["targetMissionLookat"])
                 if (target == "Machine_Bakery") target = "Bakery";
         },
         R"(scenes/test.json: no placement is called "Machine_Bakery", which the missions count)"},
        {"no popcorn plot", [](auto& p) { p[7]["name"] = "Popcorn"; },
         R"(scenes/test.json: the camera target after level 4 (data/levels.json, field "targetCameraView"): no placement is called "Machine_Popcorn")"},
        {"the juicer behind a plot",
         [](auto& p) {
             // The juicer itself is still there under its name, but a plot now reveals it, so the
             // camera target has to be the plot.
             p.push_back(
                 Placement("UnlockItem", "Plot_Juicer", {14, 0, 15}, {{"objUnlock", "Machine_Juicer"}}));
         },
         R"(scenes/test.json: the camera target after level 11 (data/levels.json, field "targetCameraView"): placement 9 ("Machine_Juicer") stands behind the plot "Plot_Juicer"; name the plot, which the camera can show)"},
        {"a pen that is no plot", [](auto& p) { p[11]["prefab"] = "AnimalPen"; },
         R"(scenes/test.json: the camera target after level 16 (data/levels.json, field "targetCameraView"): placement 11 ("BeeHouse") is built by the AnimalPen prefab, which does not turn the camera to itself)"},
    };
    for (const Case& c : cases) {
        std::vector<json> broken = farm;
        c.edit(broken);
        const SceneFile file = Parse(SceneJson(broken));
        // Ends the test if an edit broke the file itself, as the farm check would then be judged
        // on the wrong fault.
        ASSERT_TRUE(errors.empty()) << c.label << ": " << errors[0];
        errors.clear();
        file.CheckFarm(&tables, errors);
        EXPECT_THAT(errors, ElementsAre(c.message)) << c.label;
    }
}

// Every way a machine's recipes can be unusable is named by placement, recipe and field.
TEST_F(SceneFarmTest, MachineRecipesAreCheckedAgainstTheProductTable) {
    // A sound material and a sound recipe, which the cases put beside a broken one to show that
    // the index in the message points at the right entry.
    const json wheat = {{"id", 0}, {"totalNeed", 3}};
    const json bread = {{"idProduct", 10}, {"materials", {wheat}}};
    struct Case {
        const char* label;
        json recipes;
        std::vector<std::string> messages;
    };
    const std::string at = R"(scenes/test.json: placement 0 ("Machine_Bakery"): field "recipes")";
    // Recipes and materials are counted from 0, so a bad second recipe is reported as [1]. Two
    // faults in one material give two messages, and the same recipe may appear twice.
    const Case cases[] = {
        {"sound", {bread, bread}, {}},
        {"unknown output",
         {bread, {{"idProduct", 999}, {"materials", {wheat}}}},
         {at + "[1].idProduct: 999 is not a row of data/products.json"}},
        {"no material",
         {{{"idProduct", 10}, {"materials", json::array()}}},
         {at + "[0].materials: a recipe needs one or more materials"}},
        {"unknown material and no need",
         {{{"idProduct", 10}, {"materials", {{{"id", -1}, {"totalNeed", 0}}}}}},
         {at + "[0].materials[0].id: -1 is not a row of data/products.json",
          at + "[0].materials[0].totalNeed: 0 is not a whole number 1..1000"}},
        {"more than the panel's rows",
         {bread, bread, bread, bread, bread},
         {at + ": 5 recipes, but the machine panel has 4 rows"}},
        {"none", json::array(), {at + ": a machine needs a list of one or more recipes"}},
    };
    for (const Case& c : cases) {
        errors.clear();
        // A lone machine is enough, since CheckReferences does not ask for the manager or the
        // tutorial field as CheckFarm does. Parsing accepts any recipes, so all messages come from
        // this check.
        const SceneFile file =
            Parse(SceneJson({Placement("Machine", "Machine_Bakery", {10, 0, -3}, {{"recipes", c.recipes}})}));
        ASSERT_TRUE(errors.empty()) << c.label << ": " << errors[0];
        file.CheckReferences(&tables, errors);
        EXPECT_EQ(errors, c.messages) << c.label;
    }
}

// The tutorial customer waits on the fifth spot: a manager with fewer spots is named, with its
// field.
TEST_F(SceneFarmTest, CustomersNeedFiveWaitingSpots) {
    const std::string at = R"(scenes/test.json: placement 14 ("Customers"): field "spots": )";
    struct Case {
        json spots;
        std::vector<std::string> messages;
    };
    const json spot = {3, 8};
    // Only the number of spots is tested here; the same spot five times passes. A text in place of
    // the list counts as 0 spots.
    const Case cases[] = {
        {{spot, spot, spot, spot, spot}, {}},
        {{spot, spot, spot, spot},
         {at + "4 waiting spots, but the tutorial customer stands on the fifth; at least 5 are needed"}},
        {"none",
         {at + "0 waiting spots, but the tutorial customer stands on the fifth; at least 5 are needed"}},
    };
    for (const Case& c : cases) {
        std::vector<json> farm = Farm();
        // Removes the one fault Farm() starts with, so that five spots give an empty list.
        farm[1]["prefab"] = "Farmer";
        farm.push_back(Placement("CustomerManager", "Customers", {0, 0, 0}, {{"spots", c.spots}}));
        errors.clear();
        EXPECT_EQ(CheckFarm(farm), c.messages) << c.spots.dump();
    }
}

// The order board has six cards of four line slots: the order table may not ask for more.
TEST_F(SceneFarmTest, OrderTablesFitTheBoard) {
    // The shipped table must pass as it is; after that, two rows are made one too large.
    std::vector<std::string> found;
    CheckOrderBoard(tables, found);
    EXPECT_TRUE(found.empty()) << found[0];
    // One card too many gives 7 orders for 6 cards, and one line too many gives 5 lines for 4
    // slots. The change stays in this fixture's tables, which other tests do not see.
    tables.dataOders[2].CountOder = OrderBoardPrefab::kCards + 1;
    tables.dataOders[5].percentProduct.assign(OrderBoardPrefab::kSlots + 1, 50.f);
    CheckOrderBoard(tables, found);
    EXPECT_THAT(
        found,
        ElementsAre(
            R"(data/orders.json: dataOders row 2: field "CountOder": 7 orders, but the order board has 6 cards)",
            R"(data/orders.json: dataOders row 5: field "percentProduct": 5 lines, but an order card has 4 slots)"));
}

// Two columns of two rows make 4 cells, while missions 0 and 1 each count 6, so each mission gives
// a message of its own. The number of cells is taken from the built field, which is why this goes
// through CheckBuilt, here with the tables.
TEST_F(SceneFarmTest, TheTutorialFieldNeedsACellPerStep) {
    const SceneFile small = Parse(SceneJson(
        {Placement("Field", "TutField", {-4, 0, -12}, {{"isTut", true}, {"columns", 2}, {"rows", 2}})}));
    small.CheckBuilt(small.Instantiate(), &tables, errors);
    EXPECT_THAT(
        errors,
        ElementsAre(
            R"(scenes/test.json: placement 0 ("TutField"): the tutorial field has 4 cells, but mission 0 counts 6)",
            R"(scenes/test.json: placement 0 ("TutField"): the tutorial field has 4 cells, but mission 1 counts 6)"));
}

// The scene loads the way the game loads it: built in one go inside the scene, the objects wake
// once all exist, and the manager's references hold.
TEST_F(SceneFileTest, ASceneBuiltFromTheFileWakesWhole) {
    const SceneFile file = Parse(SceneJson({
        Placement("Field", "TutField", {-4, 0, -12}, {{"isTut", true}}),
        Placement("Marker", "Spot", {5, 0, 5}),
        Placement("GameManager", "GameManager", {0, 0, 0}, {{"targetMissionLookat", {"TutField", "Spot"}}}),
    }));
    ASSERT_TRUE(errors.empty());
    // The callback holds the file by reference, so the file has to outlive the load, which is done
    // by the end of the Step below. Building inside the callback is what puts the objects into the
    // "Farm" scene.
    world->RegisterScene(1, "Farm", [&](Scene&) { file.Build(); });
    world->LoadSceneAsync(1);
    Step();
    Scene* farm = world->GetSceneByBuildIndex(1);
    ASSERT_NE(farm, nullptr);
    for (const char* name : {"TutField", "Spot", "GameManager"}) {
        const GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_EQ(go->scene(), farm) << name;
    }
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->gameObject()->scene(), farm);
    ASSERT_EQ(GameManager::instance->targetMissionLookat.size(), 2u);
    EXPECT_EQ(GameManager::instance->targetMissionLookat[1]->position(), glm::vec3(5.f, 0.f, 5.f));
    // The tutorial field is ripe on a first start.
    const FieldController* field = GameObject::Find("TutField")->GetComponent<FieldController>();
    EXPECT_EQ(field->currentStatus, StatusField::havest);
}

// A plot that reveals nothing could be paid for and show nothing.
TEST_F(SceneFileTest, APlotMustRevealAPlacementOfItsFile) {
    // PlotA has no objUnlock and is reported as null, PlotB gives a number, and PlotC names
    // something outside the file. PlotD names the marker "Spot" and must raise nothing.
    Parse(
        SceneJson({Placement("Marker", "Spot"), Placement("UnlockItem", "PlotA", {0, 0, 0}, {{"price", 10}}),
                   Placement("UnlockItem", "PlotB", {0, 0, 0}, {{"objUnlock", 3}}),
                   Placement("UnlockItem", "PlotC", {0, 0, 0}, {{"objUnlock", "SheepPen"}}),
                   Placement("UnlockItem", "PlotD", {0, 0, 0}, {{"objUnlock", "Spot"}})}));
    EXPECT_THAT(
        errors,
        ElementsAre(
            R"(scenes/test.json: placement 1 ("PlotA"): field "values.objUnlock": must be the name of the placement the plot reveals (got null))",
            R"(scenes/test.json: placement 2 ("PlotB"): field "values.objUnlock": must be the name of the placement the plot reveals (got 3))",
            R"(scenes/test.json: placement 3 ("PlotC"): field "values.objUnlock": "SheepPen" is not the name of a placement)"));
}

// Built from the file, a locked plot hides what it reveals; a bought one shows it and no sign.
// What a plot reveals waits to pop up until it is bought, not each time it is shown.
TEST_F(SceneFileTest, APlotBuiltFromTheFileHidesWhatItRevealsUntilBought) {
    const test::TempStore saved;
    // PenPlot has a price and a level and starts locked. FieldPlot is a tutorial plot, which
    // counts as bought from the start, so the two show both states side by side.
    const SceneFile file = Parse(SceneJson(
        {Placement("Marker", "Pen"), Placement("Marker", "Field"),
         Placement("UnlockItem", "PenPlot", {0, 0, 0},
                   {{"objUnlock", "Pen"}, {"price", 300}, {"levelUnlock", 5}}),
         Placement("UnlockItem", "FieldPlot", {4, 0, 0}, {{"objUnlock", "Field"}, {"isTut", true}})}));
    ASSERT_TRUE(errors.empty()) << errors[0];
    const std::vector<GameObject*> built = file.Instantiate();
    EXPECT_FALSE(built[0]->activeSelf());
    EXPECT_TRUE(built[1]->activeSelf());
    const UnlockItem* pen = built[2]->GetComponent<UnlockItem>();
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->objUnlock.Get(), built[0]);
    EXPECT_FLOAT_EQ(pen->price, 300.f);
    EXPECT_EQ(pen->levelUnlock, 5);
    EXPECT_TRUE(pen->objLock->activeSelf());
    EXPECT_FALSE(built[3]->GetComponent<UnlockItem>()->objLock->activeSelf());
    // Both revealed objects are plain Markers, so the pop-up component is expected on whatever a
    // plot names, whether its plot is locked or bought.
    for (const GameObject* revealed : {built[0], built[1]}) {
        const TreeGrowUp* grow = revealed->GetComponent<TreeGrowUp>();
        ASSERT_NE(grow, nullptr) << revealed->name;
        EXPECT_TRUE(grow->isNeedCallFunction) << revealed->name;
    }
    EXPECT_EQ(built[1]->transform()->localScale(), glm::vec3(1.f)) << "shown at once, without popping";
}

// Runs without the world fixture, so it registers the prefabs itself. The collected output is
// printed on failure and names the scene problems found.
TEST(CheckScenesTest, TheShippedScenesPass) {
    RegisterScenePrefabs();
    std::ostringstream out;
    EXPECT_EQ(CheckScenes(HM_CONTENT_DIR, out), 0) << out.str();
    EXPECT_THAT(out.str(), StartsWith("scenes OK: "));
}

// Two bad files in one folder: both must be reported, so a fault in one does not end the check of
// the other.
TEST(CheckScenesTest, ReportsFileProblemsAndWhatPrefabsSayOfTheirValues) {
    test::ContentDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before CheckScenes reads it.
    std::ofstream(dir.path() / "scenes" / "farm.json")
        << SceneJson(
               {Placement("Field", "TutField", {-4, 0, -12}, {{"isTut", true}, {"currentStatus", "ripe"}})})
               .dump();
    // JSON that breaks off inside the list, to fail before there are any placements to look at.
    std::ofstream(dir.path() / "scenes" / "room.json") << "{\"placements\": [";
    std::ostringstream out;
    // The result is 1 although several problems are found: it says that the check failed, not how
    // often.
    EXPECT_EQ(CheckScenes(dir.path().string(), out), 1);
    const std::string text = out.str();
    EXPECT_THAT(text, HasSubstr("scenes/farm.json: no placement builds the GameManager"));
    // The parser lets "currentStatus": "ripe" through. The complaint comes from the Field prefab
    // when it is built, and CheckScenes puts the file and the placement in front of it.
    EXPECT_THAT(
        text,
        HasSubstr(
            R"(scenes/farm.json: placement 0 ("TutField"): field 'TutField': "currentStatus" is "ripe")"));
    EXPECT_THAT(text, HasSubstr("scenes/room.json:"));
    // The number before " problems" is left open, so a further check that finds more in these
    // files does not break the test.
    EXPECT_THAT(text, HasSubstr(" problems in the scenes of " + dir.path().string() + "\n"));
}

}  // namespace
}  // namespace hm
