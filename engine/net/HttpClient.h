#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace hm {

struct HttpRequest {
    std::string method = "GET";
    std::string url;                   // http or https; any other scheme is refused
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    int timeoutMs = 10000;              // the whole exchange, connecting included
    size_t maxReplyBytes = 256 * 1024;  // a longer reply is cut off and reported as an error
};

struct HttpReply {
    int status = 0;  // 0 when no complete reply arrived; error says why
    std::string body;
    std::string error;  // empty when a reply arrived
};

// HTTP requests that never block the frame: libcurl's multi interface, pumped once per frame on
// the main thread (BeginFrame). Each finished request's callback runs from Poll, on the main
// thread, never from inside Send. https peers are verified against the system's certificates;
// redirects are not followed. Requests still in flight when the client goes are dropped without
// their callbacks.
class HttpClient : public WorldSystem {
public:
    using Callback = std::function<void(HttpReply reply)>;

    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Send(HttpRequest request, Callback done);
    // Moves every request on as far as it can go without waiting, then runs the callbacks of
    // those that finished.
    void Poll();
    size_t inFlight() const;

    void BeginFrame() override { Poll(); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hm
