// The PostgreSQL store when the database ends its connections (a restart of the database, an
// administrator) or refuses new ones for a while.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <chrono>
#include <regex>
#include <thread>

#include "tests/backend/InProcessServer.h"
#include "tests/backend/StoreKinds.h"

namespace hm::test {
namespace {

// Runs one statement in the cluster's maintenance database.
void Admin(const std::string& conninfo, const std::string& sql) {
    const std::string maintenance =
        std::regex_replace(conninfo, std::regex(R"(dbname=\S+)"), "dbname=postgres");
    PGconn* conn = PQconnectdb(maintenance.c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    EXPECT_TRUE(status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        << sql << ": " << PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);
}

std::string DatabaseOf(const std::string& conninfo) {
    std::smatch m;
    return std::regex_search(conninfo, m, std::regex(R"(dbname=(\S+))")) ? m[1].str() : "";
}

// Ends the database's sessions and waits until they are gone.
void EndSessions(const std::string& conninfo) {
    const std::string sessions = "FROM pg_stat_activity WHERE datname = '" + DatabaseOf(conninfo) + "'";
    Admin(conninfo, "SELECT pg_terminate_backend(pid) " + sessions);
    const std::string maintenance =
        std::regex_replace(conninfo, std::regex(R"(dbname=\S+)"), "dbname=postgres");
    PGconn* conn = PQconnectdb(maintenance.c_str());
    for (int i = 0; i < 500; ++i) {
        PGresult* r = PQexec(conn, ("SELECT count(*) " + sessions).c_str());
        const bool gone = PQresultStatus(r) == PGRES_TUPLES_OK && std::string(PQgetvalue(r, 0, 0)) == "0";
        PQclear(r);
        if (gone) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    PQfinish(conn);
}

TEST(PostgresConnectionTest, EndedConnectionsAreReplacedAndARefusalIsA503UntilTheDatabaseIsBack) {
    PostgresKind kind;
    ASSERT_FALSE(kind.conninfo.empty());
    std::unique_ptr<backend::AccountStore> store = kind.Open();
    InProcessServer server(*store);
    HttpSession s(server.port());
    const std::string ticket = s.Login("farmer");
    ASSERT_EQ(s.Post("/currency/add", {{"code", "CN"}, {"amount", 5}}, ticket).status, 200);

    // Connections ended while idle are noticed before use: the player sees nothing.
    EndSessions(kind.conninfo);
    EXPECT_EQ(s.Post("/currency/add", {{"code", "CN"}, {"amount", 1}}, ticket).status, 200);

    // While the database takes no connections, requests fail with a message and change nothing.
    const std::string name = DatabaseOf(kind.conninfo);
    Admin(kind.conninfo, "ALTER DATABASE " + name + " WITH ALLOW_CONNECTIONS false");
    EndSessions(kind.conninfo);
    const HttpReply refused = s.Post("/currency/add", {{"code", "CN"}, {"amount", 100}}, ticket);
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(refused.body.contains("error")) << refused.body;
    EXPECT_EQ(s.Get("/inventory", ticket).status, 503);

    Admin(kind.conninfo, "ALTER DATABASE " + name + " WITH ALLOW_CONNECTIONS true");
    EXPECT_EQ(s.Post("/currency/add", {{"code", "CN"}, {"amount", 2}}, ticket).status, 200);
    EXPECT_EQ(s.Balance(ticket, "CN"), 8);
}

}  // namespace
}  // namespace hm::test
