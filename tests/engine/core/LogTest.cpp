#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace hm {
namespace {

// What a player's terminal shows: warnings and errors always, debug lines only when verbose.
TEST(LogTest, DebugLinesReachStandardErrorOnlyWhenVerbose) {
    struct Case {
        bool verbose;
        std::string expected;
    };
    for (const Case& c : {Case{false, "info: ready\nwarning: careful\n"},
                          Case{true, "debug: LEVEL UP\ninfo: ready\nwarning: careful\n"}}) {
        Log::SetVerbose(c.verbose);
        ::testing::internal::CaptureStderr();
        Log::Debug("LEVEL UP");
        Log::Info("ready");
        Log::Warn("careful");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected) << "verbose " << c.verbose;
    }
    Log::SetVerbose(false);
}

}  // namespace
}  // namespace hm
