#pragma once

#include <httplib.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "backend/BackendApi.h"
#include "backend/BackendServer.h"

namespace hm::test {

struct HttpReply {
    int status = 0;  // 0 when the request got no reply at all
    nlohmann::json body;
};

// The real server on a store, listening on 127.0.0.1 on a free port until destroyed.
class InProcessServer {
public:
    explicit InProcessServer(backend::AccountStore& store, backend::TitleData titleData = {})
        : api_(store, std::move(titleData)), server_(api_) {
        port_ = server_.Bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_.Run(); });
    }
    ~InProcessServer() {
        server_.Stop();
        thread_.join();
    }
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    int port() const { return port_; }

private:
    backend::BackendApi api_;
    backend::BackendServer server_;
    int port_ = -1;
    std::thread thread_;
};

// One keep-alive connection to a server on this machine.
class HttpSession {
public:
    explicit HttpSession(int port) : client_("127.0.0.1", port) {
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        client_.set_connection_timeout(5);
        client_.set_read_timeout(10);
    }

    HttpReply Send(const std::string& method, const std::string& path, const std::string& body = "",
                   const std::optional<std::string>& ticket = std::nullopt) {
        httplib::Headers headers;
        if (ticket) headers.emplace("X-Session-Ticket", *ticket);
        // GET, POST, PUT; anything else is sent as DELETE.
        httplib::Result res = method == "GET" ? client_.Get(path.c_str(), headers)
                              : method == "POST"
                                  ? client_.Post(path.c_str(), headers, body, "application/json")
                              : method == "PUT" ? client_.Put(path.c_str(), headers, body, "application/json")
                                                : client_.Delete(path.c_str(), headers);
        if (!res) return {};
        return {res->status, nlohmann::json::parse(res->body, nullptr, false)};
    }
    HttpReply Post(const std::string& path, const nlohmann::json& body,
                   const std::optional<std::string>& ticket) {
        return Send("POST", path, body.dump(), ticket);
    }
    HttpReply Get(const std::string& path, const std::optional<std::string>& ticket) {
        return Send("GET", path, "", ticket);
    }

    // Closes the connection; the next request opens a new one.
    void Close() { client_.stop(); }

    // Logs in and returns the ticket (empty when the login failed).
    std::string Login(const std::string& player) {
        const HttpReply r = Post("/login", {{"customId", player}}, std::nullopt);
        return r.status == 200 ? r.body.value("ticket", "") : "";
    }
    // The balance of a code, or -1 when the inventory could not be read.
    std::int64_t Balance(const std::string& ticket, const std::string& code) {
        const HttpReply r = Get("/inventory", ticket);
        if (r.status != 200) return -1;
        return r.body["VirtualCurrency"].value(code, std::int64_t(-1));
    }

private:
    httplib::Client client_;
};

}  // namespace hm::test
