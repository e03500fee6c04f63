// The backend's calls over real HTTP, the same cases on every kind of account store.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/backend/InProcessServer.h"
#include "tests/backend/StoreKinds.h"

namespace hm::test {
namespace {

using nlohmann::json;

// Gives each test its own store with a server in the same process on top, so a test can act over
// HTTP through Session and look at the result directly through store().
template <class Kind>
class BackendStoreTest : public ::testing::Test {
protected:
    BackendStoreTest() : store_(kind_.Open()), server_(std::make_unique<InProcessServer>(*store_)) {}

    HttpSession Session() { return HttpSession(server_->port()); }

    // Stops the server and closes the store, then opens both again on the same accounts.
    void Restart() {
        // The server refers to the store and so goes first. kind_ is left alone, which is what
        // makes the second Open find the same accounts.
        server_.reset();
        store_.reset();
        store_ = kind_.Open();
        server_ = std::make_unique<InProcessServer>(*store_);
    }

    // The reference is dead after Restart, which makes a new store; call this again instead of
    // keeping it.
    backend::AccountStore& store() { return *store_; }

private:
    // Construction follows this order, each member built from the one before it; destruction runs
    // backwards, so the server goes before the store it uses.
    Kind kind_;
    std::unique_ptr<backend::AccountStore> store_;
    std::unique_ptr<InProcessServer> server_;
};

TYPED_TEST_SUITE(BackendStoreTest, StoreKinds, KindNames);

// The reply must be an object before contains and the index are tried, and the message a string
// before its length is read; the && chain keeps that order.
bool IsErrorReply(const HttpReply& r) {
    return r.body.is_object() && r.body.contains("error") && r.body["error"].is_string() &&
           !r.body["error"].get<std::string>().empty();
}

// Logs in twice under one id: the first call reports created as true, the second as false with
// another ticket.
TYPED_TEST(BackendStoreTest, LoginCreatesTheAccountOnceWithZeroBalances) {
    HttpSession s = this->Session();
    const HttpReply first = s.Post("/login", {{"customId", "farmer-1.a_B"}}, std::nullopt);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.body["playerId"], "farmer-1.a_B");
    EXPECT_EQ(first.body["created"], true);
    const std::string ticket = first.body["ticket"];
    EXPECT_TRUE(std::regex_match(ticket, std::regex("[0-9a-f]{32,}"))) << ticket;
    EXPECT_EQ(s.Get("/inventory", ticket).body,
              json::parse(R"({"VirtualCurrency": {"CN": 0, "RB": 0, "LV": 0}})"));

    const HttpReply again = s.Post("/login", {{"customId", "farmer-1.a_B"}}, std::nullopt);
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.body["created"], false);
    EXPECT_NE(again.body["ticket"], ticket);
    // Both sessions act on the one account.
    ASSERT_EQ(s.Post("/currency/add", {{"code", "CN"}, {"amount", 7}}, ticket).status, 200);
    // Added with the first ticket and read with the second, so the later login neither ended the
    // earlier session nor made another account.
    EXPECT_EQ(s.Balance(again.body["ticket"], "CN"), 7);
}

TYPED_TEST(BackendStoreTest, LoginRefusesABadCustomId) {
    HttpSession s = this->Session();
    // A missing field, an empty id, 129 characters, a space, a slash, a letter outside ASCII, and
    // two values that are not strings. The id farmer-1.a_B in the test above shows that hyphen,
    // dot, underscore and capitals are allowed.
    const std::vector<json> bodies = {json::object(),
                                      {{"customId", ""}},
                                      {{"customId", std::string(129, 'a')}},
                                      {{"customId", "farmer 1"}},
                                      {{"customId", "farmer/1"}},
                                      {{"customId", "fermière"}},
                                      {{"customId", 12}},
                                      {{"customId", nullptr}}};
    for (const json& body : bodies) {
        const HttpReply r = s.Post("/login", body, std::nullopt);
        EXPECT_EQ(r.status, 400) << body;
        EXPECT_TRUE(IsErrorReply(r) &&
                    r.body["error"].get<std::string>().find("customId") != std::string::npos)
            << r.body;
    }
    // Checked before the login below, which does create an account. Its 128 characters are the
    // longest id accepted, one fewer than the refused 129.
    EXPECT_TRUE(this->store().All().empty());
    EXPECT_EQ(s.Post("/login", {{"customId", std::string(128, 'a')}}, std::nullopt).status, 200);
}

TYPED_TEST(BackendStoreTest, EveryCallButLoginRefusesAMissingOrForgedTicket) {
    HttpSession s = this->Session();
    const std::string ticket = s.Login("farmer");
    ASSERT_FALSE(ticket.empty());
    std::string altered = ticket;
    // Changes just the last digit and keeps it a hex digit, so the forged ticket has the right
    // length and alphabet and differs in one place.
    altered.back() = altered.back() == '0' ? '1' : '0';
    const std::vector<std::optional<std::string>> tickets = {
        std::nullopt, "", altered, ticket.substr(0, 16), "00000000000000000000000000000000", ticket + "0"};
    struct Call {
        const char* method;
        const char* path;
        json body;
    };
    // Each body is valid, so the ticket is the only ground for refusal. A null body stands for
    // none and is sent as empty text. The extra braces around the event make a list of one object
    // rather than the object itself.
    const std::vector<Call> calls = {
        {"GET", "/title-data", nullptr},
        {"GET", "/inventory", nullptr},
        {"POST", "/currency/add", {{"code", "CN"}, {"amount", 5}}},
        {"POST", "/currency/subtract", {{"code", "CN"}, {"amount", 0}}},
        {"POST", "/events", {{"events", {{{"name", "OpenDecor"}, {"time", 1}}}}}},
    };
    for (const Call& call : calls) {
        for (const auto& t : tickets) {
            const HttpReply r =
                s.Send(call.method, call.path, call.body.is_null() ? "" : call.body.dump(), t);
            EXPECT_EQ(r.status, 401) << call.path << " with ticket '" << t.value_or("(none)") << "'";
            EXPECT_TRUE(IsErrorReply(r)) << r.body;
        }
    }
    // The real ticket still works and shows that none of the six refused adds took effect; the
    // event list must be empty as well.
    EXPECT_EQ(s.Balance(ticket, "CN"), 0);
    EXPECT_TRUE(this->store().Events("farmer").empty());
}

TYPED_TEST(BackendStoreTest, BadCodesAndAmountsAreRefusedAndChangeNothing) {
    HttpSession s = this->Session();
    const std::string ticket = s.Login("farmer");
    // With 10 in the account a subtraction of 1 would succeed, so the refusals below come from the
    // bad field and not from a low balance.
    ASSERT_EQ(s.Post("/currency/add", {{"code", "RB"}, {"amount", 10}}, ticket).status, 200);
    struct Case {
        const char* body;
        const char* field;  // the reply's message names it
    };
    // Bodies are raw text because the spelling matters: 2.0 is refused though its value is whole.
    // 2147483648 is one above the top balance, and 18446744073709551615, the largest unsigned
    // 64-bit number, must not wrap to a negative or small amount. Codes are case-sensitive, so rb
    // is not RB.
    const std::vector<Case> cases = {
        {R"({"code": "XX", "amount": 1})", "code"},
        {R"({"code": "rb", "amount": 1})", "code"},
        {R"({"code": "", "amount": 1})", "code"},
        {R"({"code": 1, "amount": 1})", "code"},
        {R"({"amount": 1})", "code"},
        {R"({"code": "RB", "amount": -1})", "amount"},
        {R"({"code": "RB", "amount": 2147483648})", "amount"},
        {R"({"code": "RB", "amount": 18446744073709551615})", "amount"},
        {R"({"code": "RB", "amount": 1e30})", "amount"},
        {R"({"code": "RB", "amount": 1.5})", "amount"},
        {R"({"code": "RB", "amount": 2.0})", "amount"},
        {R"({"code": "RB", "amount": "3"})", "amount"},
        {R"({"code": "RB", "amount": true})", "amount"},
        {R"({"code": "RB", "amount": null})", "amount"},
        {R"({"code": "RB"})", "amount"},
        {R"({"code": "RB", "amount": 1, "requestId": ""})", "requestId"},
        {R"({"code": "RB", "amount": 1, "requestId": "a b"})", "requestId"},
        {R"({"code": "RB", "amount": 1, "requestId": 7})", "requestId"},
        {R"({"code": "RB", "amount": 1, "requestId": "x\u0000"})", "requestId"},
        {R"({"code": "RB", "amount": 1, "requestId": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})",
         "requestId"},
    };
    for (const char* path : {"/currency/add", "/currency/subtract"}) {
        for (const Case& c : cases) {
            const HttpReply r = s.Send("POST", path, c.body, ticket);
            EXPECT_EQ(r.status, 400) << path << " " << c.body;
            EXPECT_TRUE(IsErrorReply(r) &&
                        r.body["error"].get<std::string>().find(c.field) != std::string::npos)
                << path << " " << c.body << ": " << r.body;
        }
    }
    EXPECT_EQ(s.Get("/inventory", ticket).body,
              json::parse(R"({"VirtualCurrency": {"CN": 0, "RB": 10, "LV": 0}})"));
}

TYPED_TEST(BackendStoreTest, BalancesStayBetweenZeroAndTheTop) {
    HttpSession s = this->Session();
    const std::string ticket = s.Login("farmer");
    const auto change = [&](const char* path, std::int64_t amount) {
        return s.Post(path, {{"code", "LV"}, {"amount", amount}}, ticket);
    };
    EXPECT_EQ(change("/currency/add", 5).body, json::parse(R"({"code": "LV", "balance": 5})"));

    // 5 - 6 would fall below zero: 409 and the balance stays at 5, not cut to 0.
    const HttpReply below = change("/currency/subtract", 6);
    EXPECT_EQ(below.status, 409);
    EXPECT_TRUE(IsErrorReply(below)) << below.body;
    EXPECT_EQ(s.Balance(ticket, "LV"), 5);
    EXPECT_EQ(change("/currency/subtract", 5).body["balance"], 0);
    EXPECT_EQ(change("/currency/subtract", 0).body["balance"], 0);
    EXPECT_EQ(change("/currency/subtract", 1).status, 409);

    // From 0 straight to the top, the largest signed 32-bit value. One more must be refused with
    // 409 rather than wrapped or capped.
    EXPECT_EQ(change("/currency/add", 2147483647).body["balance"], 2147483647);
    const HttpReply past = change("/currency/add", 1);
    EXPECT_EQ(past.status, 409);
    EXPECT_TRUE(IsErrorReply(past)) << past.body;
    EXPECT_EQ(change("/currency/add", 0).body["balance"], 2147483647);
    EXPECT_EQ(change("/currency/subtract", 2147483647).body["balance"], 0);
    // The other codes were never touched.
    EXPECT_EQ(s.Balance(ticket, "CN"), 0);
    EXPECT_EQ(s.Balance(ticket, "RB"), 0);
}

// A client that lost the reply to a change sends it again under the same request id.
TYPED_TEST(BackendStoreTest, AChangeSentAgainUnderItsRequestIdIsAppliedOnce) {
    HttpSession s = this->Session();
    const std::string ticket = s.Login("farmer");
    const auto change = [&](const char* path, const char* code, int amount, const std::string& id) {
        return s.Post(path, {{"code", code}, {"amount", amount}, {"requestId", id}}, ticket);
    };
    // The second reply is the same as the first, balance 5 and not 10, so the client cannot tell a
    // repeat from the original.
    EXPECT_EQ(change("/currency/add", "CN", 5, "r-1").body, json::parse(R"({"code": "CN", "balance": 5})"));
    EXPECT_EQ(change("/currency/add", "CN", 5, "r-1").body, json::parse(R"({"code": "CN", "balance": 5})"));
    EXPECT_EQ(change("/currency/subtract", "CN", 2, "r-2").body["balance"], 3);
    EXPECT_EQ(change("/currency/subtract", "CN", 2, "r-2").body["balance"], 3);
    EXPECT_EQ(s.Balance(ticket, "CN"), 3);

    // The id names one change: another amount, code or direction under it is refused.
    for (const HttpReply& r :
         {change("/currency/add", "CN", 6, "r-1"), change("/currency/add", "RB", 5, "r-1"),
          change("/currency/subtract", "CN", 5, "r-1")}) {
        // 409 and not 400, since the request is well formed and only clashes with the change
        // already stored under r-1. The message names the id.
        EXPECT_EQ(r.status, 409) << r.body;
        EXPECT_TRUE(IsErrorReply(r) && r.body["error"].get<std::string>().find("r-1") != std::string::npos)
            << r.body;
    }
    EXPECT_EQ(s.Balance(ticket, "CN"), 3);
    EXPECT_EQ(s.Balance(ticket, "RB"), 0);

    // Ids belong to their account, and a refused change is not remembered.
    const std::string neighbour = s.Login("neighbour");
    EXPECT_EQ(
        s.Post("/currency/add", {{"code", "CN"}, {"amount", 9}, {"requestId", "r-1"}}, neighbour).status,
        200);
    EXPECT_EQ(s.Balance(neighbour, "CN"), 9);
    // RB is 0, so taking 1 is refused; the same r-3 then works for an add, which would be a 409
    // had the id been kept.
    EXPECT_EQ(change("/currency/subtract", "RB", 1, "r-3").status, 409);
    EXPECT_EQ(change("/currency/add", "RB", 1, "r-3").status, 200);
    EXPECT_EQ(s.Balance(ticket, "RB"), 1);

    // The ids must be kept with the account in the store, not in the server's memory: after the
    // restart r-1 is answered with 200 and CN stays 3 instead of becoming 8.
    this->Restart();
    HttpSession after = this->Session();
    const std::string again = after.Login("farmer");
    EXPECT_EQ(
        after.Post("/currency/add", {{"code", "CN"}, {"amount", 5}, {"requestId", "r-1"}}, again).status,
        200);
    EXPECT_EQ(after.Balance(again, "CN"), 3);
}

TYPED_TEST(BackendStoreTest, AnAccountRemembersItsLatestRequestIds) {
    HttpSession s = this->Session();
    const std::string ticket = s.Login("farmer");
    const auto add = [&](int i) {
        return s.Post("/currency/add",
                      {{"code", "CN"}, {"amount", 1}, {"requestId", "id" + std::to_string(i)}}, ticket);
    };
    // The loop includes its end, so one id more than the limit is sent. With a limit of N the ids
    // are id0 to idN, and storing idN pushes id0 out.
    for (int i = 0; i <= backend::kRememberedRequests; ++i) ASSERT_EQ(add(i).status, 200) << i;
    const std::int64_t balance = backend::kRememberedRequests + 1;
    ASSERT_EQ(s.Balance(ticket, "CN"), balance);
    // id1 is now the oldest id kept and the last one sent is the newest; repeating either must not
    // add.
    EXPECT_EQ(add(1).status, 200);
    EXPECT_EQ(add(backend::kRememberedRequests).status, 200);
    EXPECT_EQ(s.Balance(ticket, "CN"), balance) << "the latest ids are still known";
    // Comes last because a forgotten id counts as a new change, which could push out id1 in turn.
    EXPECT_EQ(add(0).status, 200);
    EXPECT_EQ(s.Balance(ticket, "CN"), balance + 1) << "the oldest id is forgotten";
}

// Twelve sessions race with one id; whatever the order, RB ends at 7 and not at 12 × 7 = 84.
TYPED_TEST(BackendStoreTest, OneRequestIdSentFromManySessionsAtOnceIsAppliedOnce) {
    constexpr int kSenders = 12;
    HttpSession s = this->Session();
    const std::string ticket = s.Login("farmer");
    std::atomic<int> applied = 0, other = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kSenders; ++i) {
        threads.emplace_back([&] {
            HttpSession mine = this->Session();
            const int status =
                mine.Post("/currency/add", {{"code", "RB"}, {"amount", 7}, {"requestId", "same"}},
                          mine.Login("farmer"))
                    .status;
            // A store may turn a racing twin away as unavailable; the client sends it again.
            if (status == 200)
                ++applied;
            else if (status != 503)
                ++other;
        });
    }
    for (std::thread& t : threads) t.join();
    // A repeat is answered with 200 too, so applied counts good replies and may be anything from 1
    // to 12.
    EXPECT_GE(applied, 1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(s.Balance(ticket, "RB"), 7);
}

TYPED_TEST(BackendStoreTest, OversizedMalformedAndMisroutedRequestsAreRefusedWithAMessage) {
    HttpSession s = this->Session();
    const std::string ticket = s.Login("farmer");
    struct Case {
        const char* method;
        const char* path;
        std::string body;
        int status;
    };
    const std::string padded = R"({"code": "CN", "amount": 1})";
    // Expected codes: 413 for a body over the cap, 400 for one that is not a valid JSON object,
    // 404 for an unknown path, and 405 for a known path with the wrong method. The spaces fill the
    // first body to 16385 bytes and leave its JSON valid, so size alone refuses it. The 20000
    // braces would be bad JSON as well, yet must give 413, so size is judged first.
    const std::vector<Case> cases = {
        {"POST", "/currency/add", padded + std::string(16 * 1024 + 1 - padded.size(), ' '), 413},
        {"POST", "/login", std::string(20000, '{'), 413},
        {"POST", "/currency/add", R"({"code": "CN", "amount": 1)", 400},
        {"POST", "/currency/add", "", 400},
        {"POST", "/currency/add", "[1, 2]", 400},
        {"POST", "/currency/add", "\"CN\"", 400},
        {"POST", "/login", "{\"customId\": \"\xff\xfe\"}", 400},
        {"POST", "/events", "not json at all", 400},
        {"GET", "/nowhere", "", 404},
        {"POST", "/currency", "{}", 404},
        {"GET", "/login", "", 405},
        {"POST", "/inventory", "{}", 405},
        {"PUT", "/currency/add", R"({"code": "CN", "amount": 1})", 405},
        {"DELETE", "/events", "", 405},
    };
    for (const Case& c : cases) {
        const HttpReply r = s.Send(c.method, c.path, c.body, ticket);
        EXPECT_EQ(r.status, c.status) << c.method << " " << c.path << " " << c.body.substr(0, 40);
        EXPECT_TRUE(IsErrorReply(r)) << c.method << " " << c.path << ": " << r.body;
    }
    EXPECT_EQ(s.Balance(ticket, "CN"), 0);
    // A body of exactly the cap is fine.
    const HttpReply full =
        s.Send("POST", "/currency/add", padded + std::string(16 * 1024 - padded.size(), ' '), ticket);
    // 16384 bytes, one fewer than the refused body above.
    EXPECT_EQ(full.status, 200) << full.body;
    EXPECT_EQ(s.Balance(ticket, "CN"), 1);
}

// Each player should end with 4 × 40 = 160 CN; a read and write that were not one step would lose
// adds and leave less.
TYPED_TEST(BackendStoreTest, ParallelSessionsLoseNoChange) {
    constexpr int kPlayers = 4, kSessionsEach = 4, kAddsEach = 40;
    std::vector<std::thread> threads;
    std::atomic<int> failures = 0;
    for (int p = 0; p < kPlayers; ++p) {
        for (int k = 0; k < kSessionsEach; ++k) {
            // p is copied because the loop moves it on while the thread runs; the rest outlives
            // the threads, which are joined below.
            threads.emplace_back([&, p] {
                HttpSession s = this->Session();
                const std::string ticket = s.Login("player" + std::to_string(p));
                for (int i = 0; i < kAddsEach; ++i)
                    if (s.Post("/currency/add", {{"code", "CN"}, {"amount", 1}}, ticket).status != 200)
                        ++failures;
            });
        }
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, 0);
    HttpSession s = this->Session();
    for (int p = 0; p < kPlayers; ++p)
        EXPECT_EQ(s.Balance(s.Login("player" + std::to_string(p)), "CN"), kSessionsEach * kAddsEach) << p;
}

// 24 sessions each try to take 1 from a balance of 10: exactly 10 get 200 and 14 get 409, whatever
// the order.
TYPED_TEST(BackendStoreTest, ParallelSubtractionsNeverTakeMoreThanTheBalance) {
    constexpr int kBalance = 10, kTakers = 24;
    HttpSession s = this->Session();
    const std::string ticket = s.Login("farmer");
    ASSERT_EQ(s.Post("/currency/add", {{"code", "RB"}, {"amount", kBalance}}, ticket).status, 200);
    std::atomic<int> taken = 0, refused = 0, other = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kTakers; ++i) {
        threads.emplace_back([&] {
            HttpSession mine = this->Session();
            const int status =
                mine.Post("/currency/subtract", {{"code", "RB"}, {"amount", 1}}, mine.Login("farmer")).status;
            (status == 200 ? taken : status == 409 ? refused : other)++;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(taken, kBalance);
    EXPECT_EQ(refused, kTakers - kBalance);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(s.Balance(ticket, "RB"), 0);
}

TYPED_TEST(BackendStoreTest, RestartKeepsAccountsAndForgetsTickets) {
    std::string ticket;
    {
        HttpSession s = this->Session();
        ticket = s.Login("farmer");
        ASSERT_EQ(s.Post("/currency/add", {{"code", "CN"}, {"amount", 120}}, ticket).status, 200);
        ASSERT_EQ(s.Post("/currency/add", {{"code", "LV"}, {"amount", 3}}, ticket).status, 200);
        ASSERT_EQ(
            s.Post("/events", {{"events", {{{"name", "Level_Up_3"}, {"time", 1700000000}}}}}, ticket).status,
            200);
        ASSERT_FALSE(s.Login("neighbour").empty());
    }
    this->Restart();
    HttpSession s = this->Session();
    EXPECT_EQ(s.Get("/inventory", ticket).status, 401);
    const HttpReply again = s.Post("/login", {{"customId", "farmer"}}, std::nullopt);
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.body["created"], false);
    EXPECT_EQ(s.Get("/inventory", again.body["ticket"].get<std::string>()).body,
              json::parse(R"({"VirtualCurrency": {"CN": 120, "RB": 0, "LV": 3}})"));
    ASSERT_EQ(this->store().Events("farmer").size(), 1u);
    EXPECT_EQ(this->store().Events("farmer")[0].name, "Level_Up_3");
    // neighbour was only logged in, and an account with no change is kept too. The indices rely on
    // All() giving farmer first, which is so by name as well as by creation.
    const std::vector<backend::Account> all = this->store().All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].player, "farmer");
    EXPECT_EQ(all[0][backend::Currency::CN], 120);
    EXPECT_EQ(all[1].player, "neighbour");
}

TYPED_TEST(BackendStoreTest, EventsAreStoredPerAccountWithTheTimeReceived) {
    HttpSession s = this->Session();
    const std::string farmer = s.Login("farmer");
    const std::string neighbour = s.Login("neighbour");
    // Taken around the call, as the server runs in this process and reads the same clock; received
    // must lie between them, bounds included, since time counts whole seconds.
    const std::int64_t before = std::time(nullptr);
    const HttpReply r = s.Post("/events",
                               {{"events",
                                 {{{"name", "Level_Up_7"}, {"time", 1700000000}},
                                  {{"name", "CustomEvent_OpenDecor"}, {"time", 1700000005}}}}},
                               farmer);
    const std::int64_t after = std::time(nullptr);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.body, json::parse(R"({"accepted": 2})"));
    ASSERT_EQ(s.Post("/events", {{"events", {{{"name", "SpinWheel_popup"}, {"time", 5}}}}}, neighbour).status,
              200);

    const std::vector<backend::StoredEvent> events = this->store().Events("farmer");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Level_Up_7");
    EXPECT_EQ(events[0].time, 1700000000);
    EXPECT_EQ(events[1].name, "CustomEvent_OpenDecor");
    EXPECT_GE(events[0].received, before);
    EXPECT_LE(events[0].received, after);
    ASSERT_EQ(this->store().Events("neighbour").size(), 1u);

    // The limits themselves are fine: 100 events, a name of 64 characters (of two bytes each).
    std::string longName;
    // ă takes two bytes in UTF-8, so the name is 128 bytes but 64 characters; counting bytes would
    // refuse it.
    for (int i = 0; i < 64; ++i) longName += "ă";
    json hundred = json::array();
    for (int i = 0; i < 100; ++i) hundred.push_back({{"name", longName}, {"time", i}});
    EXPECT_EQ(s.Post("/events", {{"events", hundred}}, neighbour).body, json::parse(R"({"accepted": 100})"));
    EXPECT_EQ(this->store().Events("neighbour").size(), 101u);
}

TYPED_TEST(BackendStoreTest, BadEventBatchesAreRefusedWhole) {
    HttpSession s = this->Session();
    const std::string ticket = s.Login("farmer");
    // Put ahead of the bad event in the mixed batches below, so a store that saved events while
    // checking them would leave this one behind.
    const json good = {{"name", "OpenStorage"}, {"time", 1700000000}};
    json tooMany = json::array();
    // 101 events, one above the limit that the previous test fills exactly.
    for (int i = 0; i < 101; ++i) tooMany.push_back(good);
    // The bad events in turn: not an object, no name, an empty name, 65 characters, a line break,
    // a name that is a number, no time, and a time that is negative, fractional or a string.
    const std::vector<json> bodies = {
        json::object(),
        {{"events", json::array()}},
        {{"events", tooMany}},
        {{"events", "OpenStorage"}},
        {{"events", {good, 5}}},
        {{"events", {good, {{"time", 1}}}}},
        {{"events", {good, {{"name", ""}, {"time", 1}}}}},
        {{"events", {good, {{"name", std::string(65, 'a')}, {"time", 1}}}}},
        {{"events", {good, {{"name", "Open\nStorage"}, {"time", 1}}}}},
        {{"events", {good, {{"name", 7}, {"time", 1}}}}},
        {{"events", {good, {{"name", "OpenStorage"}}}}},
        {{"events", {good, {{"name", "OpenStorage"}, {"time", -1}}}}},
        {{"events", {good, {{"name", "OpenStorage"}, {"time", 1.5}}}}},
        {{"events", {good, {{"name", "OpenStorage"}, {"time", "1700000000"}}}}},
    };
    for (const json& body : bodies) {
        const HttpReply r = s.Post("/events", body, ticket);
        EXPECT_EQ(r.status, 400) << body.dump().substr(0, 120);
        EXPECT_TRUE(IsErrorReply(r) && r.body["error"].get<std::string>().find("events") != std::string::npos)
            << r.body;
    }
    // Empty although ten batches paired a good event with a bad one: one bad entry refuses the
    // whole batch.
    EXPECT_TRUE(this->store().Events("farmer").empty());
}

}  // namespace
}  // namespace hm::test
