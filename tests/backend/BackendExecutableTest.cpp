// hollowmead-backend as a player's machine runs it: started, stopped, killed, restarted, dumped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/backend/InProcessServer.h"
#include "tests/backend/StoreKinds.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/TempDir.h"

namespace hm::test {
namespace {

using nlohmann::json;

const std::string kExe = HM_BACKEND_EXE;

std::string TitleDataFile() {
    return (std::filesystem::path(HM_CONTENT_DIR) / "title-data.json").string();
}

template <class Kind>
class BackendExecutableTest : public ::testing::Test {
protected:
    // Lives as long as the test, so servers started one after another with its Args() open the
    // same accounts.
    Kind kind_;
};
TYPED_TEST_SUITE(BackendExecutableTest, StoreKinds, KindNames);

// Three runs on one store: the first is stopped, the second killed, and the third must show CN 50
// from the first and RB 4 from the second. Tickets and output are gathered from all three for the
// check at the end.
TYPED_TEST(BackendExecutableTest, KeepsAccountsAcrossAStopAndAKillAndForgetsTickets) {
    std::vector<std::string> args = this->kind_.Args();
    args.insert(args.end(), {"--title-data", TitleDataFile()});
    std::vector<std::string> tickets;
    std::string output;
    {
        BackendProcess server(kExe, args);
        // A port of 0 or less means the server did not come up; its output then tells why.
        ASSERT_GT(server.port(), 0) << server.output();
        HttpSession s(server.port());
        tickets.push_back(s.Login("farmer"));
        ASSERT_EQ(s.Post("/currency/add", {{"code", "CN"}, {"amount", 50}}, tickets.back()).status, 200);
        const HttpReply title = s.Get("/title-data", tickets.back());
        ASSERT_EQ(title.status, 200);
        // ExpValues is JSON text inside a string, not a nested array.
        EXPECT_TRUE(title.body["Data"]["ExpValues"].is_string());
        s.Close();  // an open keep-alive connection would hold the stop back
        EXPECT_EQ(server.Stop(), 0) << server.output();
        output += server.output();
    }
    {
        BackendProcess server(kExe, args);
        ASSERT_GT(server.port(), 0) << server.output();
        HttpSession s(server.port());
        // The ticket of the first run must be unknown to the second, although the account itself
        // is kept.
        EXPECT_EQ(s.Get("/inventory", tickets.back()).status, 401);
        const HttpReply login = s.Post("/login", {{"customId", "farmer"}}, std::nullopt);
        EXPECT_EQ(login.body["created"], false);
        tickets.push_back(login.body["ticket"]);
        EXPECT_EQ(s.Balance(tickets.back(), "CN"), 50);
        // Every change the server answered is on disk before the answer.
        ASSERT_EQ(s.Post("/currency/add", {{"code", "RB"}, {"amount", 4}}, tickets.back()).status, 200);
        // No Close and no Stop here: the kill comes right after the 200, so only a change already
        // saved can reach the third run.
        server.Kill();
        output += server.output();
    }
    BackendProcess server(kExe, args);
    ASSERT_GT(server.port(), 0) << server.output();
    HttpSession s(server.port());
    tickets.push_back(s.Login("farmer"));
    EXPECT_EQ(s.Get("/inventory", tickets.back()).body,
              json::parse(R"({"VirtualCurrency": {"CN": 50, "RB": 4, "LV": 0}})"));
    s.Close();
    EXPECT_EQ(server.Stop(), 0);
    output += server.output();
    for (const std::string& t : tickets) {
        // An empty ticket would be found in any text, so it is ruled out first.
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(output.find(t), std::string::npos) << "a ticket in the server's output:\n" << output;
    }
}

// The players log in in the order b, a and are expected as a, b, so the dump sorts by player
// rather than by creation. 2147483647 must come out in full.
TYPED_TEST(BackendExecutableTest, DumpPrintsEveryAccountALine) {
    {
        BackendProcess server(kExe, this->kind_.Args());
        ASSERT_GT(server.port(), 0) << server.output();
        HttpSession s(server.port());
        const std::string a = s.Login("b-farmer");
        ASSERT_EQ(s.Post("/currency/add", {{"code", "LV"}, {"amount", 2}}, a).status, 200);
        const std::string b = s.Login("a-farmer");
        ASSERT_EQ(s.Post("/currency/add", {{"code", "CN"}, {"amount", 2147483647}}, b).status, 200);
        ASSERT_EQ(s.Post("/currency/add", {{"code", "RB"}, {"amount", 9}}, b).status, 200);
        s.Close();
        EXPECT_EQ(server.Stop(), 0);
    }
    std::vector<std::string> args = this->kind_.Args();
    args.push_back("--dump");
    // The comparison is exact: CN, RB, LV in that order, zero balances included, a newline after
    // each account and nothing else in the output.
    ChildProcess dump(kExe, args);
    EXPECT_EQ(dump.Wait(), 0);
    EXPECT_EQ(dump.output(),
              "{\"player\":\"a-farmer\",\"CN\":2147483647,\"RB\":9,\"LV\":0}\n"
              "{\"player\":\"b-farmer\",\"CN\":0,\"RB\":0,\"LV\":2}\n");
}

TEST(BackendStartTest, ABadStartSaysWhyAndExits) {
    TempDir dir;
    // The title data files fail in different ways: JSON cut off, a value that is not a string, and
    // a level row without ExpNeed. a-file stands where a data directory is expected.
    WriteFile(dir.path / "broken.json", "{\"ExpValues\": ");
    WriteFile(dir.path / "number.json", "{\"Motd\": \"hello\", \"Season\": 3}");
    WriteFile(dir.path / "levels.json", "{\"ExpValues\": \"[{\\\"Level\\\": 1}]\"}");
    WriteFile(dir.path / "a-file", "");
    const std::string data = (dir.path / "data").string();
    // Runs through the whole table; the last case asks for its port and must fail to listen.
    BackendProcess holder(kExe, {"--data-dir", data});
    ASSERT_GT(holder.port(), 0) << holder.output();
    struct Case {
        std::vector<std::string> args;
        int code;
        std::vector<std::string> said;
    };
    // Exit code 2 means the arguments themselves were refused, 1 that they parsed but the start
    // failed, as with a missing file or a port in use.
    const std::vector<Case> cases = {
        {{"--frobnicate"}, 2, {"--frobnicate"}},
        {{}, 2, {"--data-dir"}},
        {{"--data-dir"}, 2, {"--data-dir"}},
        {{"--data-dir", data, "--listen", "127.0.0.1"}, 2, {"--listen"}},
        {{"--data-dir", data, "--listen", "127.0.0.1:70000"}, 2, {"--listen"}},
        {{"--data-dir", data, "--title-data", (dir.path / "missing.json").string()}, 1, {"missing.json"}},
        {{"--data-dir", data, "--title-data", (dir.path / "broken.json").string()}, 1, {"broken.json"}},
        {{"--data-dir", data, "--title-data", (dir.path / "number.json").string()},
         1,
         {"number.json", "Season"}},
        {{"--data-dir", data, "--title-data", (dir.path / "levels.json").string()},
         1,
         {"ExpValues", "ExpNeed"}},
        {{"--data-dir", (dir.path / "a-file").string()}, 1, {"a-file"}},
        {{"--postgres", ""}, 2, {"--postgres"}},
        {{"--postgres", "host=" + (dir.path / "nowhere").string() + " dbname=x password=sesame"},
         1,
         {"PostgreSQL"}},
        {{"--data-dir", data, "--listen", "127.0.0.1:" + std::to_string(holder.port())},
         1,
         {"cannot listen"}},
    };
    for (const Case& c : cases) {
        ChildProcess run(kExe, c.args);
        const int code = run.Wait();
        const std::string out = run.output();
        EXPECT_EQ(code, c.code) << out;
        for (const std::string& s : c.said)
            EXPECT_NE(out.find(s), std::string::npos) << s << " not in: " << out;
    }
    // The failed starts must not have disturbed the running server.
    EXPECT_EQ(holder.Stop(), 0);
}

}  // namespace
}  // namespace hm::test
