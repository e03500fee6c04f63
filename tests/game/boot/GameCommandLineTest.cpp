/*
 * Feeds argument lists to the command line parser and checks the fields it fills or the error it
 * reports. Engine options land in the app part, game options in the game part, and the bot, seed,
 * trace and save dump settings beside them. The tests go through one helper that supplies the
 * program name, so they list only the options themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/boot/GameCommandLine.h"

using namespace hm;

namespace {

// Takes the list by value because it puts a program name in front, the place argv[0] has in a real
// call; the count passed on includes it.
bool Parse(std::vector<const char*> args, GameCommandLine& out, std::string* error) {
    args.insert(args.begin(), "hollowmead");
    return GameCommandLine::Parse(int(args.size()), args.data(), out, error);
}

TEST(GameCommandLineTest, EngineAndGameOptionsTogether) {
    GameCommandLine cl;
    std::string error;
    // The offset "-86400" starts with a dash yet must be read as a value, whereas an option such
    // as "--headless" in a value's place is refused in the bad cases below.
    ASSERT_TRUE(Parse(
        {"--headless", "--data-dir", "/tmp/save", "--seconds", "10", "--content-dir", "c", "--clock-offset",
         "-86400", "--lang", "vi", "--dump-save", "--frames", "5", "--ads", "failing"},
        cl, &error))
        << error;
    EXPECT_TRUE(cl.app.headless);
    EXPECT_EQ(cl.app.seconds, 10.f);
    EXPECT_EQ(cl.app.frames, 5);
    EXPECT_EQ(cl.game.dataDir, "/tmp/save");
    EXPECT_EQ(cl.game.contentDir, "c");
    EXPECT_EQ(cl.game.clockOffsetSeconds, -86400);
    EXPECT_EQ(cl.game.lang, "vi");
    EXPECT_TRUE(cl.dumpSave);
    EXPECT_EQ(cl.game.ads, "failing");
    EXPECT_FALSE(cl.checkContent);
}

TEST(GameCommandLineTest, ThePlayBotWithItsSeedAndTrace) {
    GameCommandLine cl;
    std::string error;
    // 4294967295 is the largest 32-bit unsigned number; one more is refused below.
    ASSERT_TRUE(Parse({"--bot", "play", "--seed", "4294967295", "--trace", "run.csv"}, cl, &error)) << error;
    EXPECT_EQ(cl.bot, "play");
    EXPECT_EQ(cl.seed, 4294967295u);
    EXPECT_EQ(cl.trace, "run.csv");
    GameCommandLine plain;
    // A null error pointer is accepted when parsing succeeds.
    ASSERT_TRUE(Parse({}, plain, nullptr));
    EXPECT_FALSE(plain.seed);
    EXPECT_EQ(plain.trace, "");
}

TEST(GameCommandLineTest, DefaultsWithoutOptions) {
    GameCommandLine cl;
    ASSERT_TRUE(Parse({}, cl, nullptr));
    EXPECT_FALSE(cl.app.headless);
    // The default content folder comes from a macro set at build time, so the test holds wherever
    // the tree is built.
    EXPECT_EQ(cl.game.contentDir, HM_CONTENT_DIR);
    EXPECT_EQ(cl.game.dataDir, "");
    EXPECT_EQ(cl.game.clockOffsetSeconds, 0);
    EXPECT_EQ(cl.game.ads, "house");
}

TEST(GameCommandLineTest, BadCommandLinesNameTheOption) {
    // Each case pairs the arguments with text the error must contain. A century is 100 × 365.25 ×
    // 86400 = 3155760000 seconds, so 3155760001 is just one too many. The offset of twenty nines
    // does not even fit in 64 bits, and its error is expected to name the option instead of the
    // century.
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir", "--headless"}, "--data-dir"},
        {{"--content-dir", ""}, "--content-dir"},
        {{"--clock-offset", "soon"}, "--clock-offset"},
        {{"--clock-offset", "1.5"}, "--clock-offset"},
        {{"--clock-offset", "3155760001"}, "beyond a century"},
        {{"--clock-offset", "-300000000000"}, "beyond a century"},
        {{"--clock-offset", "99999999999999999999"}, "--clock-offset"},
        {{"--lang", "fr"}, "--lang"},
        {{"--lang"}, "--lang"},
        {{"--ads", "sometimes"}, "--ads"},
        {{"--ads"}, "--ads"},
        {{"--seconds", "x"}, "--seconds"},
        {{"--bot", "farmer"}, "--bot"},
        {{"--seed"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "12x"}, "--seed"},
        {{"--trace"}, "--trace"},
        {{"--trace", "--headless"}, "--trace"},
    };
    for (const auto& [args, option] : cases) {
        // A new result and error for each case, so nothing left by an earlier one can satisfy the
        // check.
        GameCommandLine cl;
        std::string error;
        EXPECT_FALSE(Parse(args, cl, &error)) << option;
        EXPECT_NE(error.find(option), std::string::npos) << error;
    }
}

TEST(GameCommandLineTest, UsageListsEveryOption) {
    const std::string usage = GameCommandLine::Usage();
    // The list is written by hand: a new option is covered only once it is added here. "--bot
    // play" is sought with its value, so the usage must show that too.
    for (const char* option : {"--headless", "--screenshot", "--size", "--seconds", "--frames", "--data-dir",
                               "--content-dir", "--clock-offset", "--lang", "--check-content", "--bot play",
                               "--seed", "--trace", "--dump-save", "--version", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
