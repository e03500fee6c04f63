/*
 * Checks how AppOptions::Parse turns a command line into options. Successful parses go through
 * ParseOk and then compare fields, while failures run as a table of parameterized cases that look
 * for a phrase in the error text. The optional rest vector decides what happens to an argument
 * Parse does not know: with a vector it is handed back, with null it is an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/AppOptions.h"

namespace hm {
namespace {

struct ParseCase {
    const char* name;
    std::vector<const char*> args;
    // Matched as a substring, so a case can pin the full message or just the option's name.
    std::string errorMentions;
};

// Puts a program name in front, as in a real argv, so callers list only the arguments they care
// about. A failed parse is reported with its error text, but the options are still returned and
// the caller's checks go on.
AppOptions ParseOk(std::vector<const char*> args, std::vector<std::string>* rest = nullptr) {
    args.insert(args.begin(), "prog");
    AppOptions o;
    std::string error;
    EXPECT_TRUE(AppOptions::Parse(int(args.size()), args.data(), o, rest, &error)) << error;
    return o;
}

TEST(AppOptions, ReadsEveryOption) {
    AppOptions o = ParseOk({"--headless", "--seconds", "2.5", "--frames", "90", "--size", "720x1280"});
    EXPECT_TRUE(o.headless);
    EXPECT_FLOAT_EQ(*o.seconds, 2.5f);
    EXPECT_EQ(*o.frames, 90);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);

    AppOptions s = ParseOk({"--screenshot", "out.png"});
    EXPECT_EQ(s.screenshot, "out.png");
    EXPECT_FALSE(s.headless);
    EXPECT_FALSE(s.seconds.has_value());
    // No --size was given, so these are the defaults.
    EXPECT_EQ(s.width, 540);
    EXPECT_EQ(s.height, 960);
}

TEST(AppOptions, LeavesOtherArgumentsToTheProgram) {
    std::vector<std::string> rest;
    AppOptions o = ParseOk({"--data-dir", "/tmp/x", "--headless", "--lang", "vi"}, &rest);
    EXPECT_TRUE(o.headless);
    // Unknown flags and their values come back in their original order, without the program name
    // and without --headless, which Parse consumed.
    EXPECT_EQ(rest, (std::vector<std::string>{"--data-dir", "/tmp/x", "--lang", "vi"}));
}

class AppOptionsErrors : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AppOptionsErrors, NamesTheOptionAtFault) {
    std::vector<const char*> args = GetParam().args;
    args.insert(args.begin(), "prog");
    AppOptions o;
    std::string error;
    // The null rest is what makes --bogus fail here instead of being passed on.
    EXPECT_FALSE(AppOptions::Parse(int(args.size()), args.data(), o, nullptr, &error));
    EXPECT_NE(error.find(GetParam().errorMentions), std::string::npos) << error;
}

// Malformed sizes and out-of-range sizes get different messages: 0x960 splits into width 0 and
// height 960, which is well formed but below the minimum of 1, while 540x96o does not parse at
// all.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppOptionsErrors,
    ::testing::Values(
        ParseCase{"SizeWithoutHeight", {"--size", "540"}, "--size needs WIDTHxHEIGHT"},
        ParseCase{"SizeZeroWide", {"--size", "0x960"}, "--size 0x960 is out of range"},
        ParseCase{"SizeNotANumber", {"--size", "540x96o"}, "--size needs WIDTHxHEIGHT"},
        ParseCase{"SizeMissing", {"--size"}, "--size needs WIDTHxHEIGHT"},
        ParseCase{"SizeTooLarge",
                  {"--size", "99999x99999"},
                  "--size 99999x99999 is out of range: each side must be from 1 to 16384 pixels"},
        ParseCase{"SizeNegative", {"--size", "-5x960"}, "out of range"},
        ParseCase{"SecondsNegative", {"--seconds", "-1"}, "--seconds"},
        ParseCase{"SecondsNotANumber", {"--seconds", "soon"}, "--seconds"},
        ParseCase{"SecondsNan", {"--seconds", "nan"}, "--seconds"},
        ParseCase{"FramesFractional", {"--frames", "2.5"}, "--frames"},
        ParseCase{"FramesMissing", {"--frames"}, "--frames"},
        ParseCase{"ScreenshotWithoutFile", {"--screenshot"}, "--screenshot"},
        ParseCase{"ScreenshotHeadless", {"--headless", "--screenshot", "a.png"}, "--screenshot"},
        ParseCase{"UnknownOption", {"--bogus"}, "--bogus"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hm
