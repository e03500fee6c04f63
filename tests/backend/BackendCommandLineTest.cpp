/*
 * Checks how BackendCommandLine::Parse reads the listen address and repeated options, and that it
 * refuses malformed addresses. Parsed serves the cases that must succeed; the refusal test calls
 * Parse itself because it needs the error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/BackendCommandLine.h"

namespace hm::test {
namespace {

using backend::BackendCommandLine;

BackendCommandLine Parsed(std::vector<const char*> args) {
    // Parse takes an argv, so the program name goes first.
    args.insert(args.begin(), "hollowmead-backend");
    BackendCommandLine cl;
    std::string error;
    EXPECT_TRUE(BackendCommandLine::Parse(int(args.size()), args.data(), cl, &error)) << error;
    return cl;
}

TEST(BackendCommandLineTest, ListensOnThisMachineOnlyUnlessToldOtherwise) {
    const BackendCommandLine plain = Parsed({"--data-dir", "d"});
    EXPECT_EQ(plain.host, "127.0.0.1");
    EXPECT_EQ(plain.port, BackendCommandLine::kDefaultPort);

    // The brackets keep the address's colons apart from the port's and are not part of host.
    const BackendCommandLine v6 = Parsed({"--data-dir", "d", "--listen", "[::1]:9000"});
    EXPECT_EQ(v6.host, "::1");
    EXPECT_EQ(v6.port, 9000);
    const BackendCommandLine any = Parsed({"--data-dir", "d", "--listen", "0.0.0.0:0"});
    EXPECT_EQ(any.host, "0.0.0.0");
    EXPECT_EQ(any.port, 0);
}

// scripts/backend puts its defaults first and the user's arguments after them.
TEST(BackendCommandLineTest, ALaterOptionWinsOverAnEarlierOne) {
    const BackendCommandLine cl = Parsed(
        {"--data-dir", "default", "--title-data", "a.json", "--data-dir", "mine", "--title-data", "b.json"});
    EXPECT_EQ(cl.dataDir, "mine");
    EXPECT_EQ(cl.titleData, "b.json");
}

// In order: no port, no host, an empty port, one above 65535, a negative one, trailing text, and
// brackets with nothing inside.
TEST(BackendCommandLineTest, BadAddressesAreRefused) {
    for (const char* listen :
         {"127.0.0.1", ":80", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:-1", "127.0.0.1:8x", "[]:80"}) {
        const char* args[] = {"hollowmead-backend", "--data-dir", "d", "--listen", listen};
        BackendCommandLine cl;
        std::string error;
        EXPECT_FALSE(BackendCommandLine::Parse(5, args, cl, &error)) << listen;
        EXPECT_NE(error.find("--listen"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hm::test
