// Spoilt content, one field per row: --check-content names the file, the row or placement and the
// field, exits 1, and the game refuses to play it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace hm::test {
namespace {

using nlohmann::json;

// One row of the suite. A row with edit changes the parsed JSON; a row whose edit is nullptr has
// its text changed with replaceText instead, so each row needs one of the two.
struct Spoilt {
    const char* name;
    std::string file;  // under the content folder
    std::function<void(json&)> edit;
    std::vector<std::string> says;  // fragments of one line of the report
    std::string replaceText = {};   // instead of edit: the file's first ": 0" becomes this
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// message, where it would otherwise dump the object's raw bytes.
void PrintTo(const Spoilt& c, std::ostream* os) {
    *os << c.name;
}

// Returns a reference into the scene, so what the caller assigns lands in the document that is
// written back. An unknown name throws, which stops a row from passing or failing on a scene it
// never changed.
json& Placement(json& scene, const std::string& name) {
    for (json& p : scene["placements"])
        if (p["name"] == name) return p;
    throw std::runtime_error("no placement " + name);
}

// Array indices in the edits and the "row N" fragments both count from 0: listMission[2] is
// reported as row 2. PlacementIdBeyond32Bits uses 4294967296, which is 2 to the 32nd; cut to 32
// bits it would turn into 0, so the check has to look at the full number.
std::vector<Spoilt> Cases() {
    const std::string farm = "scenes/farm.json";
    return {
        {"FieldProductUnknown",
         farm,
         [](json& s) { Placement(s, "CornField")["values"]["idProduct"] = 42; },
         {farm, "CornField", "\"idProduct\"", "42"}},
        {"TutorialFieldProductUnknown",
         farm,
         [](json& s) { Placement(s, "TutField")["values"]["idProduct"] = 42; },
         {farm, "TutField", "\"idProduct\""}},
        {"PlacementMissionUnknown",
         farm,
         [](json& s) {
             // Assigns a whole new object, so the placement's values hold nothing but this one
             // field. The CornField and TutField rows change idProduct in place and keep the other
             // values.
             Placement(s, "HenHouse")["values"] = {{"idMission", 99}};
         },
         {farm, "HenHouse", "\"idMission\"", "99"}},
        {"PlacementTextRowUnknown",
         farm,
         [](json& s) {
             Placement(s, "HenHouse")["values"] = {{"idLanguage", 100000}};
         },
         {farm, "HenHouse", "\"idLanguage\""}},
        {"PlacementSoundUnknown",
         farm,
         [](json& s) {
             Placement(s, "HenHouse")["values"] = {{"idSound", 13}};
         },
         {farm, "HenHouse", "\"idSound\"", "13"}},
        {"PlacementIdBeyond32Bits",
         farm,
         [](json& s) { Placement(s, "CornField")["values"]["idProduct"] = 4294967296LL; },
         {farm, "CornField", "\"idProduct\""}},
        {"ProductTimeNegative",
         "data/products.json",
         [](json& d) { d["listProduct"][0]["timeProduce"] = -5; },
         {"data/products.json", "row 0", "\"timeProduce\""}},
        {"ProductExpText",
         "data/products.json",
         [](json& d) { d["listProduct"][1]["exp"] = "lots"; },
         {"data/products.json", "row 1", "\"exp\""}},
        {"MissionNeedNegative",
         "data/missions.json",
         [](json& d) { d["listMission"][2]["CountNeed"] = -3; },
         {"data/missions.json", "row 2", "\"CountNeed\""}},
        {"MissionTextRowUnknown",
         "data/missions.json",
         [](json& d) { d["listMission"][3]["idLanguage"] = 99999; },
         {"data/missions.json", "row 3", "\"idLanguage\""}},
        {"MissionProductUnknown",
         "data/missions.json",
         [](json& d) { d["listMission"][4]["idProduct"] = 555; },
         {"data/missions.json", "row 4", "\"idProduct\""}},
        {"LevelsEmpty",
         "data/levels.json",
         [](json& d) { d["dataLevelUp"] = json::array(); },
         {"data/levels.json"}},
        // Numbers no double holds: no syntax error, but no value either.
        {"TableNumberTooLarge",
         "data/products.json",
         nullptr,
         {"data/products.json", "number overflow"},
         ": 1e400"},
        {"SceneNumberTooLarge", farm, nullptr, {"scenes/farm.json", "number overflow"}, ": 1e400"},
        {"SettingsNumberTooLarge", "services.json", nullptr, {"services.json", "number overflow"}, ": 1e400"},
    };
}

// Each parameter gets a fixture of its own, and with it a fresh temporary folder, so the damage
// done by one row can't reach the next.
class SpoiltContentTest : public ::testing::TestWithParam<Spoilt> {
protected:
    // Runs the game's executable on the spoilt copy; returns its exit code and fills printed.
    int Run(const std::string& args, std::string& printed) {
        // The output goes to a file because std::system hands back a status only. The single
        // quotes keep paths with spaces whole for the shell, and 2>&1 stands after the redirection
        // so that errors land in the same file.
        const std::string out = (dir.path / "out.txt").string();
        const std::string command = std::string(HM_GAME_EXE) + " --headless --content-dir '" +
                                    content.string() + "' --data-dir '" + (dir.path / "data").string() +
                                    "' " + args + " > '" + out + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ostringstream text;
        text << std::ifstream(out).rdbuf();
        printed = text.str();
        // std::system returns a wait status, not the exit code: it has to be unpacked first. A
        // command that ended without exiting normally gives -1, which can't be mistaken for the
        // expected 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Must stay declared before content, whose initialiser reads dir.path: members are initialised
    // in the order of their declaration.
    TempDir dir;
    std::filesystem::path content = dir.path / "content";
};

TEST_P(SpoiltContentTest, IsNamedByFileRowAndFieldAndNotPlayed) {
    const Spoilt& c = GetParam();
    // The spoiling is done on a full copy, so the content under HM_CONTENT_DIR stays as it is for
    // the other rows and tests.
    std::filesystem::copy(HM_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    if (c.edit) {
        json doc = json::parse(std::ifstream(content / c.file));
        c.edit(doc);
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the game opens the file.
        std::ofstream(content / c.file) << doc.dump(1);
    } else {
        // A number like 1e400 fits no double, so it can't be put into a json value and dumped; it
        // has to be written into the file's text.
        std::ostringstream text;
        text << std::ifstream(content / c.file).rdbuf();
        std::string spoilt = text.str();
        // Takes the first colon and space in the file, whatever value follows. The cut starts at
        // the colon and stops before the next comma, closing brace or line break, so replaceText
        // brings its own colon: "a": 0, becomes "a": 1e400, and the rest of the line stays.
        const size_t at = spoilt.find(": ");
        ASSERT_NE(at, std::string::npos);
        const size_t end = spoilt.find_first_of(",}\n", at);
        spoilt.replace(at, end - at, c.replaceText);
        std::ofstream(content / c.file) << spoilt;
    }

    std::string printed;
    EXPECT_EQ(Run("--check-content", printed), 1) << printed;
    bool named = false;
    std::istringstream lines(printed);
    // All fragments have to stand on the same line. A report that names the file on one line and
    // the field on another doesn't count.
    for (std::string line; std::getline(lines, line);) {
        bool all = true;
        for (const std::string& fragment : c.says) all = all && line.find(fragment) != std::string::npos;
        named = named || all;
    }
    EXPECT_TRUE(named) << printed;

    // Run fills printed anew, so the message below shows the output of this second run and not the
    // report checked above.
    EXPECT_NE(Run("--frames 3", printed), 0) << "the game played spoilt content:\n" << printed;
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Fields, SpoiltContentTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hm::test
