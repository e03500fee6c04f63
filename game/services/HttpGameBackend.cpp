/*
 * Sends JSON requests and turns each reply into a typed result or an error. The public methods
 * give Call a path, a body and a check; Call builds the request, sorts the reply by status and
 * runs done only once the check has passed. A login stores the ticket that Call attaches to later
 * requests. On a 401, Call hands the request to Relogin, which queues it, logs in once for all
 * queued requests, then repeats or fails them together.
 */
#include "game/services/HttpGameBackend.h"

#include <cctype>
#include <limits>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/time/MainThreadQueue.h"

namespace hm {

namespace {

using JsonValue = nlohmann::json;

// Accepts 32 to 256 lower-case hex digits; capitals are turned down. The ticket goes into a
// request header as it stands, so this also keeps line breaks out of that header.
bool IsTicket(const JsonValue& v) {
    if (!v.is_string()) return false;
    const std::string& t = v.get_ref<const std::string&>();
    if (t.size() < 32 || t.size() > 256) return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    return true;
}

// 5.0 is turned down because it is not stored as an integer. An unsigned value too large for
// int64_t turns negative in the conversion (18446744073709551615 becomes -1) and fails the lower
// bound.
bool IsBalance(const JsonValue& v) {
    return v.is_number_integer() && v.get<int64_t>() >= 0 &&
           v.get<int64_t>() <= std::numeric_limits<int>::max();
}

// The server's own words for a refusal, when its body has them.
std::string ServerMessage(const std::string& body) {
    // With false as the last argument, a broken body gives a discarded value instead of an
    // exception; that is not an object, so the fallback text is returned.
    const JsonValue reply = JsonValue::parse(body, nullptr, false);
    if (reply.is_object() && reply.contains("error") && reply["error"].is_string())
        return reply["error"].get<std::string>().substr(0, 200);
    return "no reason given";
}

}  // namespace

void HttpGameBackend::Fail(Failed failed, BackendError error) {
    // Never from inside the call that asked.
    World::Current().mainThread().Post([failed = std::move(failed), error = std::move(error)] {
        if (failed) failed(error);
    });
}

void HttpGameBackend::Call(const std::string& method, const std::string& path, const JsonValue* body,
                           Check check, std::function<void(const JsonValue&)> done, Failed failed,
                           bool afterRelogin) {
    const std::string what = method + " " + path;
    if (address.empty() || !http) {
        Fail(std::move(failed), {BackendError::Kind::Unavailable, "no backend address is configured"});
        return;
    }
    HttpRequest request;
    request.method = method;
    request.url = address + path;
    request.timeoutMs = timeoutMs;
    request.headers.push_back("Accept: application/json");
    if (body) {
        request.headers.push_back("Content-Type: application/json");
        request.body = body->dump();
    }
    if (!ticket_.empty()) request.headers.push_back("X-Session-Ticket: " + ticket_);
    // body points to a local of the caller that is gone when the reply arrives, so a repeat needs
    // its own copy. The copy holds the same requestId, which lets the backend count a repeated
    // currency change once. hasBody tells a request without a body from one whose body is JSON
    // null.
    const JsonValue bodyCopy = body ? *body : JsonValue();
    Ref<HttpGameBackend> self(this);
    http->Send(std::move(request), [self, method, path, what, bodyCopy, hasBody = body != nullptr, check,
                                    done = std::move(done), failed = std::move(failed),
                                    afterRelogin](HttpReply reply) mutable {
        // With the component gone, neither done nor failed runs.
        if (!self) return;
        if (reply.status == 0) {
            failed({BackendError::Kind::Unavailable, what + ": " + reply.error});
            return;
        }
        // A login's own 401 must not start another login, a repeated request gets no second
        // repeat, and without an earlier login there is no id to log in with. In these three cases
        // the 401 falls through to the Refused branch below.
        if (reply.status == 401 && path != "/login" && !afterRelogin && !self->customId_.empty()) {
            self->Relogin(
                [self, method, path, bodyCopy, hasBody, check, done, failed] {
                    if (self)
                        self->Call(method, path, hasBody ? &bodyCopy : nullptr, check, done, failed, true);
                },
                failed);
            return;
        }
        // A 503 is Unavailable and may be tried again; a 404 or a 304 ends up Refused below.
        if (reply.status >= 500) {
            failed({BackendError::Kind::Unavailable,
                    what + ": the server failed (" + std::to_string(reply.status) + ")"});
            return;
        }
        if (reply.status < 200 || reply.status >= 300) {
            failed({BackendError::Kind::Refused,
                    what + ": refused (" + std::to_string(reply.status) + "): " + ServerMessage(reply.body)});
            return;
        }
        const JsonValue parsed = JsonValue::parse(reply.body, nullptr, false);
        std::string problem;
        if (parsed.is_discarded())
            problem = "the reply is not JSON";
        else if (!parsed.is_object())
            problem = "the reply is not an object";
        else
            problem = check(parsed);
        // A 2xx reply that cannot be read is Unavailable although the server may have applied the
        // change, so a caller that repeats it should reuse its requestId.
        if (!problem.empty()) {
            failed({BackendError::Kind::Unavailable, what + ": malformed reply: " + problem});
            return;
        }
        done(parsed);
    });
}

// Each call queues its request, but only the first starts a login: three requests answered 401
// together cause one login and three repeats.
void HttpGameBackend::Relogin(std::function<void()> then, Failed failed) {
    waitingForLogin_.emplace_back(std::move(then), std::move(failed));
    if (relogging_) return;
    relogging_ = true;
    // Call attaches a ticket only when there is one, so the login goes out without the ticket the
    // server turned down.
    ticket_.clear();
    Ref<HttpGameBackend> self(this);
    auto finish = [self](const BackendError* error) {
        if (!self) return;
        // The flag is cleared and the queue moved out before any callback runs, so a callback that
        // leads to another login can queue for it without changing the list being walked.
        self->relogging_ = false;
        auto waiting = std::move(self->waitingForLogin_);
        self->waitingForLogin_.clear();
        for (auto& [then, failed] : waiting)
            if (error) {
                if (failed) failed(*error);
            } else {
                then();
            }
    };
    LoginWithCustomID(
        customId_, [finish](const LoginResult&) { finish(nullptr); },
        [finish](const BackendError& e) {
            BackendError error = e;
            error.message = "logging in again: " + e.message;
            finish(&error);
        });
}

void HttpGameBackend::LoginWithCustomID(const std::string& customId,
                                        std::function<void(const LoginResult&)> done, Failed failed) {
    const JsonValue body = {{"customId", customId}};
    Ref<HttpGameBackend> self(this);
    Call(
        "POST", "/login", &body,
        [customId](const JsonValue& r) -> std::string {
            // The contains tests come first because operator[] on a const JSON object must not be
            // given a missing key.
            if (!r.contains("ticket") || !IsTicket(r["ticket"]))
                return "ticket must be 32 or more hex digits";
            if (!r.contains("playerId") || r["playerId"] != customId) return "playerId must be the custom id";
            if (!r.contains("created") || !r["created"].is_boolean()) return "created must be true or false";
            return "";
        },
        [self, customId, done = std::move(done)](const JsonValue& r) {
            if (!self) return;
            // The state is set before done runs, since done may make requests at once, as
            // Relogin's does, and they need the new ticket.
            self->ticket_ = r["ticket"].get<std::string>();
            self->customId_ = customId;
            self->loggedIn_ = true;
            done(LoginResult{r["created"].get<bool>()});
        },
        std::move(failed), false);
}

void HttpGameBackend::GetTitleData(std::function<void(const TitleData&)> done, Failed failed) {
    Call(
        "GET", "/title-data", nullptr,
        [](const JsonValue& r) -> std::string {
            // A reply without Data passes and reaches done as an empty optional, while an empty
            // Data object arrives as an empty map.
            if (!r.contains("Data")) return "";
            if (!r["Data"].is_object()) return "Data must be an object";
            for (const auto& [key, value] : r["Data"].items())
                if (!value.is_string()) return "Data." + key.substr(0, 64) + " must be a text";
            return "";
        },
        [done = std::move(done)](const JsonValue& r) {
            TitleData data;
            if (r.contains("Data")) {
                data.emplace();
                for (const auto& [key, value] : r["Data"].items()) (*data)[key] = value.get<std::string>();
            }
            done(data);
        },
        std::move(failed), false);
}

void HttpGameBackend::GetUserInventory(std::function<void(const VirtualCurrency&)> done, Failed failed) {
    Call(
        "GET", "/inventory", nullptr,
        [](const JsonValue& r) -> std::string {
            if (!r.contains("VirtualCurrency") || !r["VirtualCurrency"].is_object())
                return "VirtualCurrency must be an object";
            // All three codes must be present, even at balance 0, so that done can index them
            // without a test. Other codes in the reply are ignored.
            for (const char* code : {"CN", "RB", "LV"}) {
                const JsonValue& c = r["VirtualCurrency"];
                if (!c.contains(code) || !IsBalance(c[code]))
                    return std::string("VirtualCurrency.") + code +
                           " must be a whole number from 0 to 2147483647";
            }
            return "";
        },
        [done = std::move(done)](const JsonValue& r) {
            VirtualCurrency balances;
            for (const char* code : {"CN", "RB", "LV"})
                balances[code] = r["VirtualCurrency"][code].get<int>();
            done(balances);
        },
        std::move(failed), false);
}

void HttpGameBackend::Currency(const char* path, const std::string& code, int amount,
                               const std::string& requestId, std::function<void()> done, Failed failed) {
    JsonValue body = {{"code", code}, {"amount", amount}};
    if (!requestId.empty()) body["requestId"] = requestId;
    Call(
        "POST", path, &body,
        [code](const JsonValue& r) -> std::string {
            if (!r.contains("code") || r["code"] != code) return "code must be " + code;
            if (!r.contains("balance") || !IsBalance(r["balance"]))
                return "balance must be a whole number from 0 to 2147483647";
            return "";
        },
        [done = std::move(done)](const JsonValue&) { done(); }, std::move(failed), false);
}

void HttpGameBackend::AddUserVirtualCurrency(const std::string& code, int amount,
                                             const std::string& requestId, std::function<void()> done,
                                             Failed failed) {
    Currency("/currency/add", code, amount, requestId, std::move(done), std::move(failed));
}

void HttpGameBackend::SubtractUserVirtualCurrency(const std::string& code, int amount,
                                                  const std::string& requestId, std::function<void()> done,
                                                  Failed failed) {
    Currency("/currency/subtract", code, amount, requestId, std::move(done), std::move(failed));
}

void HttpGameBackend::WriteEvents(const std::vector<Event>& events, std::function<void()> done,
                                  Failed failed) {
    if (!loggedIn_) {
        Fail(std::move(failed), {BackendError::Kind::Unavailable, "POST /events: not logged in"});
        return;
    }
    JsonValue list = JsonValue::array();
    // nlohmann::json makes an object of a brace list whose items are all pairs starting with a
    // string, so each event becomes an object with name and time.
    for (const auto& [name, time] : events) list.push_back({{"name", name}, {"time", time}});
    const JsonValue body = {{"events", list}};
    Call(
        "POST", "/events", &body,
        [](const JsonValue& r) -> std::string {
            return r.contains("accepted") && r["accepted"].is_number_integer() ? ""
                                                                               : "accepted must be a number";
        },
        [done = std::move(done)](const JsonValue&) { done(); }, std::move(failed), false);
}

}  // namespace hm
