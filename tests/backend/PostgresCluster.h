#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace hm::test {

// A PostgreSQL server of the test's own: a fresh cluster in a temporary folder, listening only on
// a unix socket there (no TCP at all), stopped when the test program ends. Run as root, the
// server runs as the "postgres" user, as it must.
class PostgresCluster {
public:
    // The one cluster of this test program, started on first use.
    static PostgresCluster& Shared();

    // Empty when the server runs; else what went wrong, with the server's log.
    const std::string& error() const { return error_; }
    // A connection string to a new, empty database.
    std::string NewDatabase();

    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

private:
    PostgresCluster();
    bool Start();
    // Runs a program of the server's, as its user; returns its pid.
    pid_t Spawn(const std::string& program, const std::vector<std::string>& args);
    std::string Conninfo(const std::string& database) const;
    std::string Log() const;

    TempDir dir_;
    std::filesystem::path bin_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool switchUser_ = false;
    pid_t server_ = -1;
    int databases_ = 0;
    std::string error_;
};

}  // namespace hm::test
