#include "backend/BackendServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

namespace hm::backend {

namespace {

void Send(httplib::Response& res, const ApiReply& reply) {
    res.status = reply.status;
    // A message may quote the caller's own bytes; any that are not UTF-8 are replaced.
    res.set_content(reply.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json");
}

}  // namespace

BackendServer::BackendServer(BackendApi& api) : api_(api), http_(std::make_unique<httplib::Server>()) {
    http_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    http_->set_payload_max_length(BackendApi::kMaxBody);
    // A busy client keeps its connection; one that falls quiet for a second gives its worker back
    // to the next player (a game sends a request now and then, and reconnects unnoticed).
    http_->set_keep_alive_max_count(10000);
    http_->set_keep_alive_timeout(1);
    // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which would let a second
    // server share the port unnoticed, each with its own tickets.
    http_->set_socket_options([this](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = sock;
    });
    // A reply goes out in two writes (head, body); without this the second waits for an ACK.
    http_->set_tcp_nodelay(true);
    const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        ApiRequest request{req.method, req.path, std::nullopt, req.body};
        if (req.has_header("X-Session-Ticket")) request.ticket = req.get_header_value("X-Session-Ticket");
        Send(res, api_.Handle(request));
    };
    // Every method reaches the one dispatcher, which tells an unknown path from a wrong method.
    http_->Get(".*", handle);
    http_->Post(".*", handle);
    http_->Put(".*", handle);
    http_->Patch(".*", handle);
    http_->Delete(".*", handle);
    http_->Options(".*", handle);
    // Replies the library makes itself (an oversized body, a broken request line) get a JSON body
    // too; the dispatcher's own replies already have one.
    const httplib::Server::HandlerWithResponse onError = [](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        switch (res.status) {
            case 413:
                Send(res, BackendApi::Error(413, "the request body is over 16 KiB"));
                break;
            case 414:
                Send(res, BackendApi::Error(414, "the request line is too long"));
                break;
            default:
                Send(res, BackendApi::Error(res.status, "the request is not valid HTTP for this server"));
                break;
        }
        return httplib::Server::HandlerResponse::Handled;
    };
    http_->set_error_handler(onError);
}

BackendServer::~BackendServer() = default;

int BackendServer::Bind(const std::string& host, int port) {
    const int bound =
        port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    // The library listens with a queue of 5; many players connecting at once would wait out
    // SYN retries (a second or more). Listening again only lengthens the queue.
    if (bound >= 0) ::listen(listenSocket_, SOMAXCONN);
    return bound;
}

bool BackendServer::Run() {
    {
        std::lock_guard lock(runMutex_);
        if (stopRequested_) return true;
        inRun_ = true;
    }
    const bool ok = http_->listen_after_bind();
    inRun_ = false;
    return ok;
}

void BackendServer::Stop() {
    {
        std::lock_guard lock(runMutex_);
        stopRequested_ = true;
        if (!inRun_) return;
    }
    // Run has begun; the library ignores a stop until its accept loop is up, a moment later.
    while (inRun_ && !http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    http_->stop();
}

}  // namespace hm::backend
