// Deterministic mutation runs of every parser of outside input, each for a fixed time box: the
// content tables, the scene files, the save file and the saved texts, the service settings. The
// inputs are mutated from the shipped ones (bytes flipped, inserted, cut or repeated; JSON nodes
// replaced by odd values). Each input must be read or refused with messages naming the file;
// the sanitizers turn any memory fault or overflow into a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "game/core/CurrencyManager.h"
#include "game/core/InvariantText.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SaveRanges.h"
#include "game/core/data/GameDataLoader.h"
#include "game/farm/StatusField.h"
#include "game/prefabs/PrefabCatalogue.h"
#include "game/prefabs/SceneFile.h"
#include "game/services/ServiceSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace hm::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Applies to each RunFor call. The clock is read only between inputs, so a slow last input can run
// past it.
constexpr auto kTimeBox = std::chrono::seconds(2);

// Makes spoilt inputs from good ones. Every choice is drawn from one generator, so a seed fixes
// the whole sequence, and a faster machine only gets further along it. Input n depends on the
// draws before it, so repeating it means replaying the run from the start.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : random_(seed) {}

    std::string Bytes(std::string s) {
        // One to four edits, each made on the result of the one before, so a text can be cut short
        // and then grow again.
        const int edits = 1 + Below(4);
        for (int i = 0; i < edits; ++i) {
            // The position is inside the text, or 0 when it is empty. Insert, erase, substr and
            // resize accept 0 on an empty string; the two cases that index a byte need their own
            // check.
            const size_t at = s.empty() ? 0 : size_t(Below(int(s.size())));
            switch (Below(6)) {
                case 0:
                    // Flips a single bit: 'A' (0x41) with bit 1 flipped becomes 'C' (0x43).
                    if (!s.empty()) s[at] = char(s[at] ^ (1 << Below(8)));
                    break;
                case 1:
                    if (!s.empty()) s[at] = char(Below(256));
                    break;
                case 2:
                    s.insert(at, Token());
                    break;
                case 3:
                    // Removes 0 to 15 bytes; erase stops at the end of the text if fewer remain.
                    s.erase(at, size_t(Below(16)));
                    break;
                case 4:
                    // Repeats up to 63 bytes in place: "abcd" at 1 with length 2 becomes "abcbcd".
                    // substr copies first, so the insert does not read from the string it is
                    // changing.
                    s.insert(at, s.substr(at, size_t(Below(64))));
                    break;
                default:
                    s.resize(at);
                    break;
            }
        }
        return s;
    }

    // Replaces, removes or repeats one node of the document.
    json Tree(json doc) {
        std::vector<json*> nodes;
        // The pointers lead into doc itself and hold only until its structure changes, so one node
        // is picked and one edit made. The root is in the list, so it is never empty.
        Collect(doc, nodes);
        json* node = nodes[size_t(Below(int(nodes.size())))];
        // A case that does not fit the node falls through to the next. The number 5 with case 0 is
        // neither object nor array, so it ends up replaced; an empty object or array does too.
        switch (Below(4)) {
            case 0:
                if (node->is_object() && !node->empty()) {
                    auto it = node->begin();
                    std::advance(it, Below(int(node->size())));
                    node->erase(it.key());
                    break;
                }
                [[fallthrough]];
            case 1:
                if (node->is_array() && !node->empty()) {
                    const size_t i = size_t(Below(int(node->size())));
                    node->push_back((*node)[i]);
                    // Half the time the original goes, which moves the element instead of doubling
                    // it: [a,b,c] with i = 0 becomes [a,b,c,a], then [b,c,a].
                    if (Below(2)) node->erase(i);
                    break;
                }
                [[fallthrough]];
            default:
                *node = OddValue();
                break;
        }
        return doc;
    }

    // A mutated form of text, as either kind of mutation.
    std::string Json(const std::string& text) {
        // Byte edits often break the syntax and stop at the JSON parser. Tree edits stay valid
        // JSON and so get through to the checks behind it. text must itself be valid, since
        // json::parse throws otherwise.
        if (Below(2)) return Bytes(text);
        return Tree(json::parse(text)).dump(Below(2) ? -1 : 1);
    }

    // Gives 0 to n - 1. For n of 0 or less it gives 0 without a draw, since a distribution whose
    // upper bound is below its lower one is undefined.
    int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }

private:
    // Lists a node before its children, going down through arrays and objects.
    static void Collect(json& node, std::vector<json*>& out) {
        out.push_back(&node);
        if (node.is_structured())
            for (json& child : node) Collect(child, out);
    }
    json OddValue() {
        // Values at the edges of number types, such as 2147483648, one past a 32-bit int, and
        // 1e300, too large for a float, beside wrong kinds, empty containers and a long string.
        static const std::vector<json> values = {-1,
                                                 0,
                                                 1,
                                                 2147483647,
                                                 2147483648LL,
                                                 -2147483649LL,
                                                 9223372036854775807LL,
                                                 1e300,
                                                 -1e300,
                                                 0.5,
                                                 -0.0,
                                                 "",
                                                 "x",
                                                 "1e999",
                                                 "-",
                                                 std::string(300, 'a'),
                                                 nullptr,
                                                 true,
                                                 false,
                                                 json::array(),
                                                 json::object(),
                                                 json::array({json::array({json::array()})}),
                                                 json::object({{"", 1}}),
                                                 4294967296.0,
                                                 1e-300};
        return values[size_t(Below(int(values.size())))];
    }
    std::string Token() {
        // Fragments for raw text: numbers out of range such as 1e400, stray brackets and quotes,
        // bytes that are not UTF-8, and words JSON does not allow.
        static const std::vector<std::string> tokens = {"-1",          "2147483648", "1e400",
                                                        "null",        "[]",         "{}",
                                                        "\"\"",        "true",       "99999999999999999999",
                                                        "\"\\u0000\"", ",",          ":",
                                                        "\"",          "[",          "{",
                                                        "NaN",         "\xff\xfe",   "0x10",
                                                        "-0",          " "};
        return tokens[size_t(Below(int(tokens.size())))];
    }

    std::mt19937 random_;
};

// Reads in binary, so zero bytes survive and contents can be compared exactly. A file that cannot
// be opened gives an empty string, not a failure.
std::string Read(const fs::path& file) {
    std::string bytes;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}
void Write(const fs::path& file, const std::string& bytes) {
    FILE* f = std::fopen(file.c_str(), "wb");
    // A failed assertion leaves only this function, not the test. RunFor notices it before the
    // next input and ends the loop.
    ASSERT_NE(f, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Runs one input per call until the time box is spent; reports the count.
void RunFor(const char* parser, const std::function<void(int)>& one) {
    const auto end = std::chrono::steady_clock::now() + kTimeBox;
    int n = 0;
    while (std::chrono::steady_clock::now() < end && !::testing::Test::HasFatalFailure()) one(n++);
    ::testing::Test::RecordProperty(std::string("inputs_") + parser, n);
    std::printf("mutation: %s: %d inputs in %lld s\n", parser, n,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kTimeBox).count()));
}

// Every message names one of the files it was read from.
void ExpectNamed(const std::vector<std::string>& errors, const std::vector<std::string>& files) {
    // A list without errors passes. The match is by substring, so "data/" accepts a message about
    // whichever table in that directory.
    for (const std::string& e : errors) {
        bool named = false;
        for (const std::string& f : files) named = named || e.find(f) != std::string::npos;
        EXPECT_TRUE(named) << e;
    }
}

class MutationTest : public ::testing::Test {
protected:
    // The tests spoil this copy, so the shipped content stays as it is.
    void SetUp() override { fs::copy(HM_CONTENT_DIR, content, fs::copy_options::recursive); }

    TempDir dir;
    // Built from dir, so it must be declared after it.
    fs::path content = dir.path / "content";
    LogCapture log;  // keeps the runs quiet
};

TEST_F(MutationTest, ContentTables) {
    Mutator mutate(1);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(content / "data"))
        names.push_back(entry.path().filename().string());
    // The order of a directory listing is unspecified. Sorting ties each n to the same table on
    // every machine, which the fixed seed needs to give the same run.
    std::sort(names.begin(), names.end());
    std::vector<std::string> originals;
    for (const std::string& name : names) originals.push_back(Read(content / "data" / name));
    RunFor("content tables", [&](int n) {
        const size_t pick = size_t(n) % names.size();
        Write(content / "data" / names[pick], mutate.Json(originals[pick]));
        const GameDataLoad load = LoadGameData(content.string());
        ExpectNamed(load.errors, {"data/"});
        // Puts the table back, so that each load meets one spoilt file among good ones.
        Write(content / "data" / names[pick], originals[pick]);
    });
}

TEST_F(MutationTest, SceneFiles) {
    Mutator mutate(2);
    // The scenes are checked and built against unspoilt tables, so only the scene file varies
    // here.
    const GameDataLoad tables = LoadGameData(content.string());
    ASSERT_TRUE(tables.ok());
    RegisterScenePrefabs();
    const std::string original = Read(content / "scenes" / "farm.json");
    int built = 0;
    RunFor("scene files", [&](int n) {
        Write(content / "scenes" / "farm.json", mutate.Json(original));
        std::vector<std::string> errors;
        const auto scene = SceneFile::LoadForPlay(content.string(), "farm", &tables.data, errors);
        ExpectNamed(errors, {"scenes/farm.json"});
        // Now and then, what passed is built and woken as the game would.
        if (!scene || n % 8 != 0) return;
        // The world is declared after scene and so destroyed before it, which keeps the reference
        // held by the lambda valid for the world's whole life.
        World world;
        world.RegisterScene(1, "Farm", [&](Scene&) { scene->Build(&tables.data); });
        world.LoadSceneAsync(1);
        world.Step(1.f / 60.f);
        world.Step(1.f / 60.f);
        ++built;
    });
    // Shows how many spoilt scenes still passed and were built; at 0 the building code was not
    // reached.
    RecordProperty("built", built);
}

TEST_F(MutationTest, SaveFilesAndTheirValues) {
    Mutator mutate(3);
    const GameDataLoad tables = LoadGameData(content.string());
    ASSERT_TRUE(tables.ok());
    const fs::path seedDir = dir.path / "seed";
    {
        // The inner block closes the store before its file is read back as bytes.
        auto store = KeyValueStore::Open(seedDir);
        store->SetString("Gold", "1234.5");
        store->SetString("Gem", "12");
        store->SetInt("LevelCurrent", 3);
        store->SetFloat("ExpCurrent", 12.5f);
        store->SetInt("IdMissionCurrent", 2);
        store->SetString("TimeExit", "2026-12-23T14:09:19");
        // Twenty keys, each written six times, so TotalProduct0 ends at 100 and TotalProduct19 at
        // 119.
        for (int i = 0; i < 120; ++i) store->SetInt("TotalProduct" + std::to_string(i % 20), i);
        for (int i = 0; i < 120; ++i) store->SetString("statusField" + std::to_string(i), "growing");
    }
    const std::string original = Read(seedDir / "save.db");
    // Also catches a failed Read, whose empty string would leave nothing to mutate.
    ASSERT_GT(original.size(), 4096u);
    RunFor("save files", [&](int n) {
        const fs::path d = dir.path / ("run" + std::to_string(n % 4));
        // The four directories are used in turn. Clearing one removes the set-aside files and any
        // -wal left from four inputs ago, which would otherwise mix with the new file.
        fs::remove_all(d);
        fs::create_directories(d);
        const std::string spoilt = mutate.Bytes(original);
        Write(d / "save.db", spoilt);
        // The count of messages after the block must speak of this input alone.
        log.lines.clear();
        {
            auto store = KeyValueStore::Open(d);
            SaveRanges::Apply(tables.data);
            // These limits are expected once SaveRanges::Apply has run, whatever numbers the
            // spoilt file held.
            EXPECT_GE(PlayerPrefSave::Gold(), 0);
            EXPECT_GE(PlayerPrefSave::LevelCurrent(), 1);
            EXPECT_GE(PlayerPrefSave::ExpCurrent(), 0.f);
            (void)CurrencyManager::Offline(PlayerPrefSave::TimeExit());
            store->SetInt("CountPlayGame", 1);
        }
        if (log.Count("not a readable database") > 0) {
            bool kept = false;
            for (const auto& entry : fs::directory_iterator(d)) {
                const std::string name = entry.path().filename().string();
                // SQLite's side files are passed over; one remaining file must match the spoilt
                // input byte for byte.
                kept = kept || (name.starts_with("save.db.unreadable-") && !name.ends_with("-wal") &&
                                !name.ends_with("-shm") && Read(entry.path()) == spoilt);
            }
            EXPECT_TRUE(kept) << "the damaged file was not kept as it was";
        }
    });
}

TEST_F(MutationTest, SavedTexts) {
    Mutator mutate(4);
    // Three moments, three numbers and three status words. Every mutated text goes to all the
    // parsers below, whichever kind it came from.
    const std::vector<std::string> seeds = {"2026-12-23T14:09:19",
                                            "12/23/2026 2:09:19 PM",
                                            "12/23/2026 14:09:19",
                                            "400",
                                            "12,7",
                                            "1234567.5",
                                            "growing",
                                            "havest",
                                            "free"};
    RunFor("saved texts", [&](int n) {
        const std::string text = mutate.Bytes(seeds[size_t(n) % seeds.size()]);
        if (const auto moment = WallClock::Parse(text)) {
            // What was accepted must survive being written and read again. A refusal the second
            // time is an empty optional, which equals no moment, so it fails too.
            EXPECT_EQ(WallClock::Parse(WallClock::FormatIso(*moment)), moment) << text;
        }
        (void)CurrencyManager::Offline(text);
        // Infinity and NaN are left out; NaN would not even equal itself. For the rest the
        // comparison is exact, so FormatDouble must write enough digits to restore the same
        // double.
        if (const auto value = InvariantText::ParseDouble(text); value && std::isfinite(*value)) {
            EXPECT_EQ(InvariantText::ParseDouble(InvariantText::FormatDouble(*value)), value) << text;
        }
        if (const auto status = ParseStatusField(text)) {
            EXPECT_EQ(ParseStatusField(StatusFieldName(*status)), status) << text;
        }
    });
}

TEST_F(MutationTest, ServiceSettings) {
    Mutator mutate(5);
    const std::string original = Read(content / "services.json");
    const fs::path file = dir.path / "services.json";
    RunFor("service settings", [&](int) {
        Write(file, mutate.Json(original));
        // Fresh settings and errors for each input, so nothing read from an earlier one carries
        // over.
        ServiceSettings settings;
        std::vector<std::string> errors;
        ServiceSettings::Read(file, settings, errors);
        ExpectNamed(errors, {file.string(), "services.json"});
    });
}

}  // namespace
}  // namespace hm::test
