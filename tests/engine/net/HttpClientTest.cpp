/*
 * Sends real requests to a server on the same machine and checks that each reply or failure comes
 * back through Poll. Send takes a request and a callback; the callback fills an optional, and
 * PollUntilReply polls in small steps until that optional has a value or time runs out. The server
 * offers an echo, a long body and a slow answer, so that success, the size cap and the timeout can
 * each be provoked.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "tests/support/LoopbackServer.h"

using namespace hm;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using hm::test::LoopbackServer;

namespace {

HttpRequest Request(std::string method, std::string url, std::vector<std::string> headers = {},
                    std::string body = {}) {
    HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.headers = std::move(headers);
    r.body = std::move(body);
    return r;
}

class HttpClientTest : public ::testing::Test {
protected:
    // The handlers are registered before Start, so no request can meet a server that lacks them.
    void SetUp() override {
        loopback.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // 201 rather than the usual 200 shows that the client passes on the server's own
            // status.
            res.status = 201;
            res.set_content(req.get_header_value("X-Test") + "|" + req.body, "text/plain");
        });
        loopback.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        loopback.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // The 10 s asked for here lie far beyond the 400 ms the timeout test allows.
            loopback.Hold(10s);
            res.set_content("late", "text/plain");
        });
        loopback.Start();
    }

    // Polls like a frame loop until the reply came, for at most `limit`; records the longest poll.
    std::optional<HttpReply> PollUntilReply(std::optional<HttpReply>& reply,
                                            std::chrono::milliseconds limit) {
        // The reply is taken by reference because the callback writes to the caller's variable
        // during Poll; the loop sees it on its next check. At the limit the optional is returned
        // empty, which callers assert on.
        const auto end = Clock::now() + limit;
        while (!reply && Clock::now() < end) {
            const auto before = Clock::now();
            client.Poll();
            // Only the time inside Poll is measured, not the sleep, so the value tells whether a
            // poll ever blocked.
            longestPoll = std::max(longestPoll, Clock::now() - before);
            std::this_thread::sleep_for(1ms);
        }
        return reply;
    }

    LoopbackServer loopback;
    // Declared after the server and therefore destroyed before it, so the client ends its
    // transfers while the server still exists.
    HttpClient client;
    Clock::duration longestPoll{};
};

TEST_F(HttpClientTest, APostArrivesWithItsHeadersAndBodyAndItsReplyComesFromPoll) {
    std::optional<HttpReply> reply;
    client.Send(Request("POST", loopback.Url("/echo"), {"X-Test: hello"}, "{\"a\":1}"),
                [&](HttpReply r) { reply = std::move(r); });
    EXPECT_FALSE(reply) << "a reply never arrives from inside Send";
    // The request counts as in flight from Send until its callback has been delivered.
    EXPECT_EQ(client.inFlight(), 1u);
    ASSERT_TRUE(PollUntilReply(reply, 5s));
    EXPECT_EQ(reply->status, 201);
    EXPECT_EQ(reply->body, "hello|{\"a\":1}");
    EXPECT_EQ(reply->error, "");
    EXPECT_EQ(client.inFlight(), 0u);
}

// libcurl is loaded with the first request that needs it: a client polled without one, or sent
// only a refused address, leaves it unloaded (each test runs in a process of its own).
TEST_F(HttpClientTest, LibcurlIsLoadedByTheFirstRequestOnly) {
    auto curlLoaded = [] {
        // RTLD_NOLOAD returns a handle only if the library is already in the process and never
        // loads it, so asking does not change the answer. A handle that was found adds a
        // reference, which dlclose gives back.
        void* handle = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
        if (handle) dlclose(handle);
        return handle != nullptr;
    };
    std::optional<HttpReply> refused;
    client.Send(Request("GET", "ftp://127.0.0.1/file"), [&](HttpReply r) { refused = std::move(r); });
    // Even a refused request answers through Poll, not from within Send.
    client.Poll();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(curlLoaded());
    std::optional<HttpReply> reply;
    client.Send(Request("POST", loopback.Url("/echo"), {"X-Test: first"}, "x"),
                [&](HttpReply r) { reply = std::move(r); });
    // No poll has run since, so the library must have been loaded inside Send.
    EXPECT_TRUE(curlLoaded());
    ASSERT_TRUE(PollUntilReply(reply, 5s));
    EXPECT_EQ(reply->body, "first|x");
}

TEST_F(HttpClientTest, FailuresArriveAsErrorsWithoutAStatus) {
    HttpRequest big = Request("GET", loopback.Url("/big"));
    // The server sends 5000 bytes, five times this cap.
    big.maxReplyBytes = 1000;
    const struct {
        const char* name;
        HttpRequest request;
        // Only a part of the expected message; the wording around it may differ.
        const char* error;
    } cases[] = {
        {"a reply over the cap", big, "longer than 1000 bytes"},
        {"an address that is not http", Request("GET", "file:///etc/passwd"), "only http and https"},
        {"nothing listening", Request("GET", "http://127.0.0.1:1/nothing"), ""},
    };
    for (const auto& c : cases) {
        std::optional<HttpReply> reply;
        client.Send(c.request, [&](HttpReply r) { reply = std::move(r); });
        ASSERT_TRUE(PollUntilReply(reply, 5s)) << c.name;
        // Status 0 means that no complete HTTP answer was delivered, whatever the cause.
        EXPECT_EQ(reply->status, 0) << c.name;
        EXPECT_NE(reply->error, "") << c.name;
        EXPECT_NE(reply->error.find(c.error), std::string::npos) << c.name << ": " << reply->error;
    }
}

TEST_F(HttpClientTest, ASlowServerTimesOutWithoutEverHoldingAPoll) {
    std::optional<HttpReply> reply;
    HttpRequest slow = Request("GET", loopback.Url("/slow"));
    slow.timeoutMs = 400;
    client.Send(slow, [&](HttpReply r) { reply = std::move(r); });
    const auto start = Clock::now();
    ASSERT_TRUE(PollUntilReply(reply, 5s));
    EXPECT_EQ(reply->status, 0);
    EXPECT_NE(reply->error.find("timed out"), std::string::npos) << reply->error;
    // Well above the 400 ms timeout but far below the server's 10 s, so the end must have come
    // from the client's own timeout.
    EXPECT_LT(Clock::now() - start, 3s);
    EXPECT_LT(longestPoll, 100ms) << "a poll waited on the network";
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest) {
    std::optional<HttpReply> second;
    client.Send(Request("POST", loopback.Url("/echo"), {"X-Test: one"}, "1"), [&](HttpReply) {
        // This runs inside Poll, so the client has to accept a new request while it is still
        // handing out replies. The following polls then deliver the second one.
        client.Send(Request("POST", loopback.Url("/echo"), {"X-Test: two"}, "2"),
                    [&](HttpReply r) { second = r; });
    });
    ASSERT_TRUE(PollUntilReply(second, 5s));
    EXPECT_EQ(second->body, "two|2");
}

TEST_F(HttpClientTest, RequestsInFlightAreDroppedWithTheClient) {
    bool called = false;
    {
        // The inner scope destroys the client with its request still open; the flag lives outside
        // it, so it can be read afterwards.
        HttpClient shortLived;
        shortLived.Send(Request("GET", loopback.Url("/slow")), [&](HttpReply) { called = true; });
        shortLived.Poll();
    }
    EXPECT_FALSE(called);
}

}  // namespace
