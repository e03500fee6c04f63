#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace hm::test {

// A program run with its standard output and error going to one file.
class ChildProcess {
public:
    ChildProcess(const std::string& exe, const std::vector<std::string>& args) {
        output_ = log_.path / "output.txt";
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return pid_ > 0 && !exited_; }
    std::string output() const { return ReadFile(output_); }

    // The exit code once the program has ended within the time given, else -1 (it still runs).
    // A program ended by a signal gives 128 + the signal.
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        if (exited_ || pid_ <= 0) return code_;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        exited_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return code_;
    }
    void Signal(int signal) {
        if (running()) kill(pid_, signal);
    }

private:
    TempDir log_;
    std::filesystem::path output_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
};

// hollowmead-backend on 127.0.0.1 on a free port; args name its store (--data-dir or --postgres)
// and anything else. Killed, if still running, when destroyed.
class BackendProcess {
public:
    BackendProcess(const std::string& exe, std::vector<std::string> args)
        : process_(exe, WithListen(std::move(args))) {
        static const std::regex kListening(R"(listening on http://127\.0\.0\.1:(\d+))");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (process_.running() && std::chrono::steady_clock::now() < deadline) {
            std::smatch m;
            const std::string out = process_.output();
            if (std::regex_search(out, m, kListening)) {
                port_ = std::stoi(m[1]);
                return;
            }
            if (process_.Wait(std::chrono::milliseconds(10)) >= 0) return;
        }
    }

    // 0 until the server said where it listens.
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string output() const { return process_.output(); }
    // Stops the server as a terminal's Ctrl-C or a service manager would; returns its exit code.
    int Stop() {
        process_.Signal(SIGTERM);
        return process_.Wait();
    }
    // Ends it at once, as a crash would.
    void Kill() {
        process_.Signal(SIGKILL);
        process_.Wait();
    }

private:
    static std::vector<std::string> WithListen(std::vector<std::string> args) {
        args.insert(args.begin(), {"--listen", "127.0.0.1:0"});
        return args;
    }

    ChildProcess process_;
    int port_ = 0;
};

}  // namespace hm::test
