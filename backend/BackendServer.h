#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "backend/BackendApi.h"

namespace httplib {
class Server;
}

namespace hm::backend {

// Serves a BackendApi over HTTP/1.1 with keep-alive; every reply is a JSON object.
class BackendServer {
public:
    // Each open connection holds a worker until it has been idle for a second: enough for a
    // busy loopback test's connections all to be served at once.
    static constexpr size_t kWorkers = 128;

    explicit BackendServer(BackendApi& api);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds the address (port 0 picks a free one) and starts listening; connections wait until
    // Run. Returns the port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when the server could not run.
    bool Run();
    // From any thread, also before Run.
    void Stop();

private:
    BackendApi& api_;
    std::unique_ptr<httplib::Server> http_;
    int listenSocket_ = -1;
    std::mutex runMutex_;
    bool stopRequested_ = false;
    std::atomic<bool> inRun_ = false;
};

}  // namespace hm::backend
