#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace hm::test {

// An HTTP server on 127.0.0.1 and an ephemeral port, serving on its own thread for as long as it
// lives. Register handlers on `server` before Start. Hold() lets a handler keep its reply back
// until the given time passes or the server goes, so a slow reply never outlives a test.
class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Returns once the server accepts connections (a stop before that would be missed).
    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    // Waits up to `time`, or less when the server is stopping.
    void Hold(std::chrono::milliseconds time) {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, time, [this] { return stopping_; });
    }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
};

}  // namespace hm::test
