#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/services/GameBackend.h"

namespace hm::test {

// A backend that keeps every request until the test answers it, and answers as the real server
// would: balances per currency, a subtraction below zero refused, an unknown account created.
class ScriptedBackend : public GameBackend {
public:
    std::map<std::string, int> balances{{"CN", 0}, {"RB", 0}, {"LV", 0}};
    TitleData titleData;
    bool accountExists = true;
    bool loggedIn = false;
    std::vector<std::string> requests;   // "login", "title", "inventory", "+CN 2", "-RB 5" in order
    std::vector<std::string> changeIds;  // the request id of each change, in order
    std::set<std::string>
        appliedIds;  // as the server remembers them: a change under one is not applied again

    struct Request {
        std::string what;
        std::function<void()> answer;
        Failed failed;
        std::function<void()> apply = [] {};  // what the server does before it answers
    };
    std::deque<Request> waiting;

    // Answers the oldest waiting request as the server would.
    void AnswerNext() {
        Request r = std::move(waiting.front());
        waiting.pop_front();
        r.answer();
    }
    // Answers until nothing waits (answers may bring new requests); bounded.
    void AnswerAll() {
        for (int i = 0; i < 100 && !waiting.empty(); ++i) AnswerNext();
    }
    void FailNext(BackendError::Kind kind, std::string message) {
        Request r = std::move(waiting.front());
        waiting.pop_front();
        r.failed({kind, std::move(message)});
    }
    // The server does the oldest request, but its answer never arrives (a timeout).
    void LoseAnswerOfNext() {
        Request r = std::move(waiting.front());
        waiting.pop_front();
        r.apply();
        r.failed({BackendError::Kind::Unavailable, "timed out"});
    }
    std::vector<std::string> Waiting() const {
        std::vector<std::string> out;
        for (const Request& r : waiting) out.push_back(r.what);
        return out;
    }

    void LoginWithCustomID(const std::string&, std::function<void(const LoginResult&)> done,
                           Failed failed) override {
        Add(
            "login",
            [this, done] {
                const bool created = !accountExists;
                accountExists = true;
                loggedIn = true;
                done(LoginResult{created});
            },
            failed);
    }
    void GetTitleData(std::function<void(const TitleData&)> done, Failed failed) override {
        Add(
            "title", [this, done] { done(titleData); }, failed);
    }
    void GetUserInventory(std::function<void(const VirtualCurrency&)> done, Failed failed) override {
        Add(
            "inventory", [this, done] { done(balances); }, failed);
    }
    void AddUserVirtualCurrency(const std::string& code, int amount, const std::string& requestId,
                                std::function<void()> done, Failed failed) override {
        Change("+", code, amount, requestId, done, failed);
    }
    void SubtractUserVirtualCurrency(const std::string& code, int amount, const std::string& requestId,
                                     std::function<void()> done, Failed failed) override {
        Change("-", code, -amount, requestId, done, failed);
    }
    bool IsClientLoggedIn() const override { return loggedIn; }

private:
    void Add(std::string what, std::function<void()> answer, Failed failed) {
        requests.push_back(what);
        waiting.push_back({std::move(what), std::move(answer), std::move(failed)});
    }
    void Change(const char* sign, const std::string& code, int delta, const std::string& requestId,
                std::function<void()> done, Failed failed) {
        changeIds.push_back(requestId);
        // Applies the change unless its id was seen; false when it is refused.
        auto apply = [this, code, delta, requestId] {
            if (!requestId.empty() && appliedIds.count(requestId)) return true;
            if (balances[code] + delta < 0) return false;
            balances[code] += delta;
            if (!requestId.empty()) appliedIds.insert(requestId);
            return true;
        };
        Add(
            sign + code + " " + std::to_string(delta < 0 ? -delta : delta),
            [apply, done, failed] {
                if (!apply()) return failed({BackendError::Kind::Refused, "insufficient funds"});
                done();
            },
            failed);
        waiting.back().apply = [apply] { apply(); };
    }
};

}  // namespace hm::test
