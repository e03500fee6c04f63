#pragma once

#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace hm::backend {

// The tickets handed out at login, held in memory only: a restarted server knows none of them and
// every client logs in again.
class SessionTickets {
public:
    static constexpr size_t kRandomBytes = 16;  // 128 bits from the operating system

    // A fresh ticket for the player: 32 lowercase hex digits. Throws std::system_error when the
    // operating system's random source fails.
    std::string Issue(const std::string& player);
    // The player a ticket was issued to.
    std::optional<std::string> Find(const std::string& ticket) const;

private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, std::string> players_;
};

}  // namespace hm::backend
