/*
 * Hands out random login tickets and finds the player behind one. Issue draws its bytes and writes
 * them as hex before taking the exclusive lock, so lookups, which share that lock, wait only for
 * the map insert.
 */
#include "backend/SessionTickets.h"

#include <sys/random.h>

#include <cerrno>
#include <mutex>
#include <system_error>

namespace hm::backend {

namespace {

void FillRandom(unsigned char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = getrandom(out + done, size - done, 0);
        if (n < 0) {
            // A signal interrupted the call before it delivered bytes, so asking again loses
            // nothing.
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "reading the system's random source");
        }
        done += size_t(n);
    }
}

}  // namespace

std::string SessionTickets::Issue(const std::string& player) {
    static constexpr char kHex[] = "0123456789abcdef";
    unsigned char bytes[kRandomBytes];
    std::string ticket;
    std::unique_lock lock(mutex_, std::defer_lock);
    do {
        FillRandom(bytes, sizeof bytes);
        ticket.clear();
        for (unsigned char b : bytes) {
            ticket += kHex[b >> 4];
            ticket += kHex[b & 15];
        }
        lock.lock();
        // emplace refuses a ticket that is already in the map, so a duplicate cannot take over
        // another player's entry; the loop draws again.
        if (players_.emplace(ticket, player).second) break;
        lock.unlock();
    } while (true);
    return ticket;
}

std::optional<std::string> SessionTickets::Find(const std::string& ticket) const {
    std::shared_lock lock(mutex_);
    auto it = players_.find(ticket);
    if (it == players_.end()) return std::nullopt;
    return it->second;
}

}  // namespace hm::backend
