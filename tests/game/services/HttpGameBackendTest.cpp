/*
 * Runs the HTTP backend client against a real server on the loopback address and checks logins,
 * error kinds, timeouts and event batches. Requests leave from the game's frames and their
 * callbacks arrive while the world is stepped, so each test starts a call and then steps until a
 * flag or an error is set. The fake server answers on its own threads and shares its tickets,
 * inventory reply and event bodies with the test through one mutex. Wall time is used for the
 * limits because the replies don't follow the game's clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "game/services/BackendEventSink.h"
#include "game/services/HttpGameBackend.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/WorldTest.h"

using namespace hm;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A loopback stand-in for the backend: tickets it has handed out, one account, and a reply for
// /inventory that a test may replace.
class FakeBackend {
public:
    FakeBackend() {
        auto& s = loopback.server;
        s.Post("/login", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            // The count makes each ticket different, while the shared run of 32 letters lets a
            // single log search find any of them.
            const std::string ticket = std::string(32, 'a') + std::to_string(++logins);
            tickets.insert(ticket);
            res.set_content(R"({"ticket":")" + ticket + R"(","playerId":"device-1","created":false})",
                            "application/json");
        });
        s.Get("/inventory", [this](const httplib::Request& req, httplib::Response& res) {
            // Authorised takes the mutex and gives it back before it returns, so the handler may
            // lock only afterwards. Locking first would take the same non-recursive mutex twice on
            // one thread.
            if (!Authorised(req, res)) return;
            std::lock_guard lock(mutex);
            res.set_content(inventoryReply, "application/json");
        });
        s.Post("/currency/subtract", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Authorised(req, res)) return;
            // Refuses whatever the amount, so the test depends on the reply and not on a balance.
            res.status = 409;
            res.set_content(R"({"error":"insufficient funds"})", "application/json");
        });
        s.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Authorised(req, res)) return;
            std::lock_guard lock(mutex);
            eventBodies.push_back(req.body);
            res.set_content(R"({"accepted":1})", "application/json");
        });
        s.Get("/title-data", [this](const httplib::Request&, httplib::Response& res) {
            // Held far longer than the 1.5 second timeout of the test that asks for it, and
            // without the mutex, so other handlers aren't blocked meanwhile.
            loopback.Hold(10s);
            res.set_content(R"({"Data":{}})", "application/json");
        });
        // Last, so that every route is registered before the first request can come in.
        loopback.Start();
    }
    // On false the 401 reply is already filled in, and the handler must return without touching
    // the response.
    bool Authorised(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        if (tickets.count(req.get_header_value("X-Session-Ticket"))) return true;
        res.status = 401;
        res.set_content(R"({"error":"unknown ticket"})", "application/json");
        return false;
    }
    // Leaves the login count alone, so the next ticket differs from the ones forgotten.
    void ForgetTickets() {
        std::lock_guard lock(mutex);
        tickets.clear();
    }

    std::mutex mutex;
    std::set<std::string> tickets;
    std::vector<std::string> eventBodies;
    int logins = 0;
    std::string inventoryReply = R"({"VirtualCurrency":{"CN":500,"RB":20,"LV":3}})";
    // Declared last and so destroyed first, ahead of the mutex and the containers that the
    // handlers use.
    hm::test::LoopbackServer loopback;
};

class HttpGameBackendTest : public hm::test::WorldTest {
protected:
    void SetUp() override {
        backend = GameObject::Create("GameBackend")->AddComponent<HttpGameBackend>();
        backend->address = fake.loopback.Url();
        backend->http = &world->GetOrAddSystem<HttpClient>();
    }
    // Steps frames until done() or five seconds of wall time; notes the slowest frame.
    bool StepUntil(const std::function<bool()>& done) {
        const auto end = Clock::now() + 5s;
        while (!done() && Clock::now() < end) {
            const auto before = Clock::now();
            Step();
            // Only Step is timed. The sleep below stays outside the measurement, as it merely
            // gives the server time to work.
            slowestFrame = std::max(slowestFrame, Clock::now() - before);
            std::this_thread::sleep_for(1ms);
        }
        // Asked once more, so a condition met by the very last frame still counts.
        return done();
    }
    void LogIn() {
        bool in = false;
        backend->LoginWithCustomID(
            "device-1", [&](const GameBackend::LoginResult&) { in = true; },
            [](const BackendError& e) { FAIL() << e.message; });
        ASSERT_TRUE(StepUntil([&] { return in; }));
    }
    // An empty result means success. The balances are written to out only then, so a failed read
    // leaves the caller's copy as it was.
    std::optional<BackendError> ReadInventory(GameBackend::VirtualCurrency* out = nullptr) {
        bool finished = false;
        std::optional<BackendError> error;
        backend->GetUserInventory(
            [&](const GameBackend::VirtualCurrency& v) {
                if (out) *out = v;
                finished = true;
            },
            [&](const BackendError& e) {
                error = e;
                finished = true;
            });
        EXPECT_TRUE(StepUntil([&] { return finished; }));
        return error;
    }

    FakeBackend fake;
    HttpGameBackend* backend = nullptr;
    Clock::duration slowestFrame{};
};

TEST_F(HttpGameBackendTest, AForgottenTicketLogsInAgainAndTheRequestGoesThrough) {
    hm::test::LogCapture log;
    LogIn();
    EXPECT_TRUE(backend->IsClientLoggedIn());
    GameBackend::VirtualCurrency balances;
    ASSERT_FALSE(ReadInventory(&balances));
    EXPECT_EQ(balances, (GameBackend::VirtualCurrency{{"CN", 500}, {"RB", 20}, {"LV", 3}}));

    fake.ForgetTickets();  // the server restarted
    // The old ticket now earns a 401, yet this single read succeeds: the client logs in again and
    // repeats the request itself, which makes two logins in all.
    ASSERT_FALSE(ReadInventory(&balances));
    EXPECT_EQ(fake.logins, 2);
    EXPECT_EQ(log.Count(std::string(32, 'a')), 0) << "a ticket was logged:\n" << log.All();
}

TEST_F(HttpGameBackendTest, RepliesThatDoNotReadAreRefusedWithAMessage) {
    LogIn();
    // Each reply comes with a good status and a valid ticket, so only its content can cause the
    // refusal. The cases go from text that doesn't parse, through a wrong shape and a missing
    // currency, to amounts that are negative, fractional or above 2147483647, the limit of a
    // 32-bit signed int. The last one is valid JSON behind 307200 spaces, so its length has to be
    // what is reported.
    const struct {
        std::string reply;
        const char* message;
    } cases[] = {
        {"not json", "not JSON"},
        {"[1,2]", "not an object"},
        {R"({"Virtual":{}})", "VirtualCurrency must be an object"},
        {R"({"VirtualCurrency":{"CN":1,"LV":3}})", "VirtualCurrency.RB"},
        {R"({"VirtualCurrency":{"CN":-1,"RB":0,"LV":3}})", "VirtualCurrency.CN"},
        {R"({"VirtualCurrency":{"CN":1.5,"RB":0,"LV":3}})", "VirtualCurrency.CN"},
        {R"({"VirtualCurrency":{"CN":3000000000,"RB":0,"LV":3}})", "VirtualCurrency.CN"},
        {std::string(300 * 1024, ' ') + "{}", "longer than"},
    };
    for (const auto& c : cases) {
        {
            // The lock ends with this block. The inventory handler needs the same mutex, so
            // holding it during ReadInventory would keep the reply from ever being sent.
            std::lock_guard lock(fake.mutex);
            fake.inventoryReply = c.reply;
        }
        const std::optional<BackendError> error = ReadInventory();
        ASSERT_TRUE(error) << c.message;
        EXPECT_EQ(error->kind, BackendError::Kind::Unavailable) << c.message;
        EXPECT_NE(error->message.find("GET /inventory"), std::string::npos) << error->message;
        EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
    }
}

TEST_F(HttpGameBackendTest, ARefusalCarriesTheServersReason) {
    LogIn();
    std::optional<BackendError> error;
    backend->SubtractUserVirtualCurrency(
        "CN", 900, "", [] { FAIL() << "refused by the server"; }, [&](const BackendError& e) { error = e; });
    ASSERT_TRUE(StepUntil([&] { return error.has_value(); }));
    // The kind matters to callers: PlayfabManager sends a change again after Unavailable but drops
    // it after Refused. A reply that can't be read counts as Unavailable, a 409 as Refused.
    EXPECT_EQ(error->kind, BackendError::Kind::Refused);
    EXPECT_NE(error->message.find("409"), std::string::npos) << error->message;
    EXPECT_NE(error->message.find("insufficient funds"), std::string::npos) << error->message;
}

TEST_F(HttpGameBackendTest, ASlowServerNeverHoldsAFrameAndTimesOut) {
    // Must stay below both the five seconds StepUntil waits and the ten the server holds its
    // reply, or the timeout would not be what ends the wait.
    backend->timeoutMs = 1500;
    LogIn();
    std::optional<BackendError> error;
    backend->GetTitleData([](const GameBackend::TitleData&) { FAIL() << "the server holds its reply"; },
                          [&](const BackendError& e) { error = e; });
    ASSERT_TRUE(StepUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error->kind, BackendError::Kind::Unavailable);
    EXPECT_NE(error->message.find("timed out"), std::string::npos) << error->message;
    EXPECT_LT(slowestFrame, 100ms) << "a frame waited on the network";
}

TEST_F(HttpGameBackendTest, WithoutAnAddressTheLoginFailsOnTheNextFrame) {
    backend->address.clear();
    std::optional<BackendError> error;
    backend->LoginWithCustomID(
        "device-1", [](const GameBackend::LoginResult&) {}, [&](const BackendError& e) { error = e; });
    EXPECT_FALSE(error) << "never from inside the call";
    // One frame is enough here, where other tests use StepUntil, because this failure needs no
    // answer from a server.
    Step();
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("no backend address"), std::string::npos);
    EXPECT_FALSE(backend->IsClientLoggedIn());
}

TEST_F(HttpGameBackendTest, AttributionEventsGoInBatchesWithTheirNamesUnchanged) {
    BackendEventSink* sink = GameObject::Create("AttributionEvents")->AddComponent<BackendEventSink>();
    sink->backend = backend;
    sink->Send("Level_Up_2");  // before the login: it waits
    Step();
    LogIn();
    // With the event sent before the login this makes 19, one short of a batch.
    for (int i = 0; i < 18; ++i) sink->Send("CustomEvent_OpenStorage");
    Step(3);
    EXPECT_TRUE(fake.eventBodies.empty()) << "19 events wait for more";
    // The twentieth event fills the batch, which then goes without waiting for the timer.
    sink->Send("level_2_completed_farm");
    ASSERT_TRUE(StepUntil([&] {
        std::lock_guard lock(fake.mutex);
        return fake.eventBodies.size() == 1;
    }));
    const nlohmann::json batch = nlohmann::json::parse(fake.eventBodies[0]);
    ASSERT_EQ(batch["events"].size(), 20u);
    // The event sent before the login keeps its place at the front, and the newest is at index 19,
    // so order survives the wait.
    EXPECT_EQ(batch["events"][0]["name"], "Level_Up_2");
    EXPECT_EQ(batch["events"][19]["name"], "level_2_completed_farm");
    EXPECT_TRUE(batch["events"][0]["time"].is_number_integer());

    sink->Send("SpinWheel_popup");  // a lone event goes after a few seconds
    ASSERT_TRUE(StepUntil([&] {
        std::lock_guard lock(fake.mutex);
        return fake.eventBodies.size() == 2;
    }));

    // Down: dropped quietly, and the next batch goes as usual once it is back.
    hm::test::LogCapture log;
    backend->address = "http://127.0.0.1:1";
    sink->Connect();
    sink->Send("ZoomInOut");
    sink->Connect();
    // Gives the failed connection some frames to be reported before the log is read.
    Step(30);
    for (const auto& [level, line] : log.lines) EXPECT_LT(int(level), int(LogLevel::Warn)) << line;
}

}  // namespace
