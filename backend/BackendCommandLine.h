#pragma once

#include <filesystem>
#include <string>

namespace hm::backend {

struct BackendCommandLine {
    std::string host = "127.0.0.1";
    int port = kDefaultPort;
    std::filesystem::path dataDir;
    std::filesystem::path titleData;
    std::string postgres;  // a libpq connection string; empty for SQLite in dataDir
    bool dump = false;
    bool help = false;
    bool version = false;

    static constexpr int kDefaultPort = 8270;

    // False with a message for an unknown option, a missing value or a bad address.
    static bool Parse(int argc, const char* const* argv, BackendCommandLine& out, std::string* error);
    static const char* Usage();
};

}  // namespace hm::backend
