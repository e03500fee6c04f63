/*
 * Reads the server's options from argv, stopping with a message at the first one it cannot accept.
 * Options are collected in a local object that replaces the caller's only at the end, so a failed
 * parse leaves the caller's settings as they were. A repeated option overrides its earlier value.
 * The error pointer is written without a check and must not be null.
 */
#include "backend/BackendCommandLine.h"

#include <charconv>
#include <string_view>

namespace hm::backend {

namespace {

// "127.0.0.1:8270", "[::1]:8270" or "localhost:0" (0: any free port).
bool ParseListen(std::string_view text, BackendCommandLine& out) {
    // The last colon splits host from port, since an IPv6 host has colons of its own: "[::1]:8270"
    // gives "[::1]" and "8270", and the brackets are then dropped.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty() || port.empty()) return false;
    int value = -1;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The number must use up the whole port text: "80x" stops at the x and is refused, as is 70000
    // for its range. Nothing is written to out before all checks pass.
    if (ec != std::errc() || end != port.data() + port.size() || value < 0 || value > 65535) return false;
    out.host = std::string(host);
    out.port = value;
    return true;
}

}  // namespace

bool BackendCommandLine::Parse(int argc, const char* const* argv, BackendCommandLine& out,
                               std::string* error) {
    BackendCommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it as an option: "--data-dir --dump" names a folder "--dump".
        const auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                *error = std::string(arg) + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--listen") {
            const char* v = value("HOST:PORT");
            if (!v) return false;
            if (!ParseListen(v, cl)) {
                *error = "--listen wants HOST:PORT with a port from 0 to 65535, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return false;
            cl.dataDir = v;
        } else if (arg == "--title-data") {
            const char* v = value("a file");
            if (!v) return false;
            cl.titleData = v;
        } else if (arg == "--postgres") {
            const char* v = value("a connection string");
            if (!v) return false;
            cl.postgres = v;
            // An empty string stands for SQLite in this struct, so an explicitly empty value is
            // refused instead of being read as "not given".
            if (cl.postgres.empty()) {
                *error = "--postgres needs a connection string";
                return false;
            }
        } else if (arg == "--dump") {
            cl.dump = true;
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else {
            *error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
    }
    // Help and version need no account store; every other run must name one. With both given, the
    // two values are passed on and no choice is made here.
    if (!cl.help && !cl.version && cl.postgres.empty() && cl.dataDir.empty()) {
        *error = "--data-dir DIR is needed (or --postgres CONNINFO)";
        return false;
    }
    out = std::move(cl);
    return true;
}

const char* BackendCommandLine::Usage() {
    return "usage: hollowmead-backend --data-dir DIR [--listen HOST:PORT] [--title-data FILE]\n"
           "       hollowmead-backend --postgres CONNINFO [--listen HOST:PORT] [--title-data FILE]\n"
           "       hollowmead-backend (--data-dir DIR | --postgres CONNINFO) --dump\n"
           "\n"
           "  --listen HOST:PORT     where to listen (default 127.0.0.1:8270; port 0 picks a free one)\n"
           "  --data-dir DIR         keep the accounts in DIR/accounts.db (SQLite)\n"
           "  --postgres CONNINFO    keep the accounts in PostgreSQL instead, e.g. 'host=/run/postgresql\n"
           "                         dbname=hollowmead'; put a password in ~/.pgpass, not here\n"
           "  --title-data FILE      the title data served to every player: a JSON object of texts\n"
           "  --dump                 print every account and its balances, one JSON object a line, and exit\n"
           "  --version, --help\n";
}

}  // namespace hm::backend
