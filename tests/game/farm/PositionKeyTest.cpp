#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <sstream>
#include <string>

#include "game/farm/PositionKey.h"
#include "tests/support/CommaLocale.h"

namespace hm {
namespace {

struct FloatCase {
    float value;
    const char* text;
};

TEST(PositionKeyTest, FloatTextIsTheSevenDigitGeneralForm) {
    const FloatCase cases[] = {
        {0.f, "0"},
        {-0.f, "0"},
        {3.f, "3"},
        {-4.f, "-4"},
        {12.5f, "12.5"},
        {-40.f, "-40"},
        {7.25f, "7.25"},
        {0.1f, "0.1"},    // the float is 0.100000001…: no binary noise in the text
        {11.1f, "11.1"},  // 11.0999994…
        {-3.3333333f, "-3.333333"},
        {2.f / 3.f, "0.6666667"},
        {0.0001f, "0.0001"},  // power -4: still fixed
        {0.00001f, "1E-05"},  // power -5: scientific; the float is 9.99999974…E-06 and rounds up
        {0.000123456f, "0.000123456"},
        {0.0000123456f, "1.23456E-05"},
        {1234567.f, "1234567"},  // power 6: fixed
        {9999999.f, "9999999"},
        {12345678.f, "1.234568E+07"},
        {99999999.f, "1E+08"},  // the float is 100000000
        {-12345678.f, "-1.234568E+07"},
        {1.5e20f, "1.5E+20"},
        {1e-30f, "1E-30"},
        {1234567.5f, "1234568"},  // an exact half goes away from zero
        {1234568.5f, "1234569"},
        {-1234568.5f, "-1234569"},
        {9999999.5f, "1E+07"},  // rounding carries into a new power of ten
    };
    for (const FloatCase& c : cases) EXPECT_EQ(PositionKey::FloatText(c.value), c.text) << c.text;
}

TEST(PositionKeyTest, KeysJoinPrefixXAndZWithoutSeparator) {
    EXPECT_EQ(PositionKey::Make("statusField", {12.5f, 0.f, -3.f}), "statusField12.5-3");
    EXPECT_EQ(PositionKey::Make("timeGrow", {-40.f, 2.f, 7.25f}), "timeGrow-407.25");
    EXPECT_EQ(PositionKey::Make("statusField", {3.f, 0.f, -4.f}), "statusField3-4");
    EXPECT_EQ(PositionKey::Make("statusProduct1", {30.f, 0.f, -8.f}), "statusProduct130-8");
}

TEST(PositionKeyTest, PlacesWhoseTextsConcatenateAlikeShareAKey) {
    EXPECT_EQ(PositionKey::Make("statusField", {1.f, 0.f, 23.f}),
              PositionKey::Make("statusField", {12.f, 0.f, 3.f}));
    EXPECT_EQ(PositionKey::Make("statusField", {5.f, 0.f, 6.f}),
              PositionKey::Make("statusField", {5.f, 9.f, 6.f}));
    EXPECT_NE(PositionKey::Make("statusField", {5.f, 0.f, 6.f}),
              PositionKey::Make("TimeCooldown", {5.f, 0.f, 6.f}));
}

TEST(PositionKeyTest, KeysDoNotChangeWithTheNumberCulture) {
    const std::string before = PositionKey::Make("statusField", {12.5f, 0.f, -3.25f}) +
                               PositionKey::FloatText(0.00001f) + PositionKey::FloatText(12345678.f);
    test::CommaLocale comma;
    if (!comma.ready()) GTEST_SKIP() << "no comma locale can be made here (localedef missing)";
    // The culture really is in force: the C library and C++ streams both write a comma now.
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    std::ostringstream streamed;
    streamed << 1.5;
    ASSERT_STREQ(printed, "1,5");
    ASSERT_EQ(streamed.str(), "1,5");

    EXPECT_EQ(PositionKey::Make("statusField", {12.5f, 0.f, -3.25f}) + PositionKey::FloatText(0.00001f) +
                  PositionKey::FloatText(12345678.f),
              before);
    EXPECT_EQ(before, "statusField12.5-3.251E-051.234568E+07");
}

}  // namespace
}  // namespace hm
