#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/AccountStore.h"
#include "backend/SessionTickets.h"
#include "backend/TitleData.h"

namespace hm::backend {

struct ApiRequest {
    std::string method;
    std::string path;
    std::optional<std::string> ticket;  // the X-Session-Ticket header
    std::string body;
};

struct ApiReply {
    int status = 200;
    nlohmann::json body;  // always an object; {"error": "..."} when status is not 200
};

// The backend's calls, apart from the sockets: login, title data, inventory, currency changes and
// the event sink. Safe to call from many threads at once.
class BackendApi {
public:
    static constexpr size_t kMaxBody = 16 * 1024;
    static constexpr size_t kMaxEvents = 100;
    static constexpr size_t kMaxEventName = 64;
    static constexpr size_t kMaxCustomId = 128;
    static constexpr size_t kMaxRequestId = 64;

    using Clock = std::function<std::int64_t()>;  // unix seconds

    BackendApi(AccountStore& store, TitleData titleData, Clock now = {});

    ApiReply Handle(const ApiRequest& request);

    static ApiReply Error(int status, std::string message);

private:
    ApiReply Login(const nlohmann::json& body);
    ApiReply Inventory(const std::string& player);
    ApiReply ChangeCurrency(const std::string& player, const nlohmann::json& body, bool add);
    ApiReply AddEvents(const std::string& player, const nlohmann::json& body);

    AccountStore& store_;
    SessionTickets tickets_;
    nlohmann::json titleData_;
    Clock now_;
};

}  // namespace hm::backend
