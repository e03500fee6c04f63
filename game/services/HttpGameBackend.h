#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/platform/Json.h"
#include "game/services/GameBackend.h"

namespace hm {

// The game's backend over HTTP and JSON (hollowmead-backend, app/backend): POST /login with the
// custom id answers a session ticket, which every later request carries in X-Session-Ticket.
// A request answered 401 (the server forgot the ticket, after a restart) logs in again once and
// is made again. Every reply is checked field by field before it is believed; one that does not
// read is reported naming the request and the field. Tickets are never logged.
// Built by CoreScenes::BuildBoot when services.json has a backend address.
class HttpGameBackend : public GameBackend {
public:
    std::string address;  // "http://host:port" or https; empty: every login fails at once
    HttpClient* http = nullptr;
    int timeoutMs = 10000;

    void LoginWithCustomID(const std::string& customId, std::function<void(const LoginResult&)> done,
                           Failed failed) override;
    void GetTitleData(std::function<void(const TitleData&)> done, Failed failed) override;
    void GetUserInventory(std::function<void(const VirtualCurrency&)> done, Failed failed) override;
    void AddUserVirtualCurrency(const std::string& code, int amount, const std::string& requestId,
                                std::function<void()> done, Failed failed) override;
    void SubtractUserVirtualCurrency(const std::string& code, int amount, const std::string& requestId,
                                     std::function<void()> done, Failed failed) override;
    bool IsClientLoggedIn() const override { return loggedIn_; }

    // Names with the moment they happened (unix seconds), for POST /events; at most 100 a call.
    using Event = std::pair<std::string, int64_t>;
    void WriteEvents(const std::vector<Event>& events, std::function<void()> done, Failed failed);

private:
    using JsonValue = nlohmann::json;
    // Checks a 2xx reply's object; returns why it cannot be used, or empty.
    using Check = std::function<std::string(const JsonValue& reply)>;

    void Call(const std::string& method, const std::string& path, const JsonValue* body, Check check,
              std::function<void(const JsonValue&)> done, Failed failed, bool afterRelogin);
    void Relogin(std::function<void()> then, Failed failed);
    void Fail(Failed failed, BackendError error);
    void Currency(const char* path, const std::string& code, int amount, const std::string& requestId,
                  std::function<void()> done, Failed failed);

    bool loggedIn_ = false;
    std::string customId_;
    std::string ticket_;
    bool relogging_ = false;
    std::vector<std::pair<std::function<void()>, Failed>> waitingForLogin_;
};

}  // namespace hm
