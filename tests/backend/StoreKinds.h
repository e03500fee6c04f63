#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/PostgresAccountStore.h"
#include "backend/SqliteAccountStore.h"
#include "tests/backend/PostgresCluster.h"
#include "tests/support/TempDir.h"

namespace hm::test {

// Each kind of account store, as the typed suites open it: a fresh, empty set of accounts per
// case; Open may be called again to reopen the same accounts, as a restarted server would, and
// Args names the same accounts on hollowmead-backend's command line.
struct SqliteKind {
    static constexpr const char* kName = "Sqlite";
    TempDir dir;
    std::unique_ptr<backend::AccountStore> Open() {
        return std::make_unique<backend::SqliteAccountStore>(dir.path);
    }
    std::vector<std::string> Args() const { return {"--data-dir", dir.path.string()}; }
};

// A new database in the test program's own PostgreSQL server.
struct PostgresKind {
    static constexpr const char* kName = "Postgres";
    std::string conninfo;
    PostgresKind() {
        conninfo = PostgresCluster::Shared().NewDatabase();
        if (conninfo.empty()) ADD_FAILURE() << PostgresCluster::Shared().error();
    }
    std::unique_ptr<backend::AccountStore> Open() {
        return std::make_unique<backend::PostgresAccountStore>(conninfo);
    }
    std::vector<std::string> Args() const { return {"--postgres", conninfo}; }
};

using StoreKinds = ::testing::Types<SqliteKind, PostgresKind>;

struct KindNames {
    template <class Kind>
    static std::string GetName(int) {
        return Kind::kName;
    }
};

}  // namespace hm::test
