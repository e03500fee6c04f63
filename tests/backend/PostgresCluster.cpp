/*
 * Brings up a private PostgreSQL server for the tests and hands out empty databases in it. The
 * first call to Shared runs Start, which finds the binaries, picks the user to run as, runs initdb
 * to completion, then spawns postgres and polls until it answers. Both programs go through Spawn
 * and append to one server.log, whose text ends up in error_ when initdb or the startup fails.
 * Nothing is thrown for such a failure: callers see an empty string from NewDatabase and the
 * reason in error().
 */
#include "tests/backend/PostgresCluster.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace hm::test {

namespace {

namespace fs = std::filesystem;

// The newest server installed from the archive: /usr/lib/postgresql/<version>/bin.
fs::path FindBinaries() {
    fs::path best;
    int bestVersion = -1;
    std::error_code ec;
    // With the error_code overload, a missing folder gives an empty loop instead of an exception,
    // so best stays empty and Start reports it.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string name = entry.path().filename().string();
        if (!fs::exists(entry.path() / "bin" / "initdb") ||
            name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Compared as numbers, since as text "9" would beat "16".
        if (std::stoi(name) > bestVersion) {
            bestVersion = std::stoi(name);
            best = entry.path() / "bin";
        }
    }
    return best;
}

// The exit code within the limit, or -1 (the process is then killed).
int WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be ignored, so this blocking wait ends soon and leaves no zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A process ended by a signal has no exit code and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

PostgresCluster& PostgresCluster::Shared() {
    static PostgresCluster cluster;
    return cluster;
}

PostgresCluster::PostgresCluster() {
    // Start can fail with the server already spawned, for instance when it never answers;
    // resetting server_ then makes the destructor skip it.
    if (!Start() && server_ > 0) {
        kill(server_, SIGKILL);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }
}

PostgresCluster::~PostgresCluster() {
    if (server_ <= 0) return;
    kill(server_, SIGINT);  // the fast shutdown: ends the sessions, then the server
    // dir_ is destroyed only after this body, so waiting here keeps the server from outliving its
    // folder. After 30 seconds WaitFor kills it.
    WaitFor(server_, std::chrono::seconds(30));
}

std::string PostgresCluster::Log() const {
    return ReadFile(dir_.path / "server.log");
}

pid_t PostgresCluster::Spawn(const std::string& program, const std::vector<std::string>& args) {
    const std::string exe = (bin_ / program).string();
    // Built before the fork because allocating memory is not async-signal-safe; the pointers
    // borrow from exe and args, which outlive the execv.
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string log = (dir_.path / "server.log").string();
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0) return -1;
    if (switchUser_ && fchown(out, uid_, gid_) != 0) {
        close(out);
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        dup2(out, 1);
        // The copies made by dup2 do not inherit O_CLOEXEC, so output still reaches the log after
        // exec while the original descriptor closes.
        dup2(out, 2);
        // The groups must go first: after setuid the process no longer has the right to change
        // them.
        if (switchUser_ && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0)) _exit(126);
        // Should the test program die without stopping it, the server shuts down too (set after
        // the change of user, which clears it).
        prctl(PR_SET_PDEATHSIG, SIGINT);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(out);
    return pid;
}

bool PostgresCluster::Start() {
    bin_ = FindBinaries();
    if (bin_.empty()) {
        error_ = "no PostgreSQL server under /usr/lib/postgresql (scripts/setup installs it)";
        return false;
    }
    // PostgreSQL refuses to run as root.
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user) {
            error_ = "running as root, and there is no 'postgres' user to run the server as";
            return false;
        }
        uid_ = user->pw_uid;
        gid_ = user->pw_gid;
        switchUser_ = true;
        // Must precede initdb, which creates the data folder in here as that user.
        if (chown(dir_.path.c_str(), uid_, gid_) != 0) {
            error_ = "cannot hand " + dir_.path.string() + " to the postgres user";
            return false;
        }
    }
    const std::string data = (dir_.path / "data").string();
    const pid_t init =
        Spawn("initdb", {"-D", data, "-U", "hm", "-A", "trust", "-E", "UTF8", "--no-locale", "--no-sync"});
    if (init < 0 || WaitFor(init, std::chrono::seconds(120)) != 0) {
        error_ = "initdb failed:\n" + Log();
        return false;
    }
    // The socket folder given with -k must match the host in Conninfo. Without fsync, data may be
    // lost in a system crash, which does not matter for a throwaway cluster.
    server_ = Spawn("postgres", {"-D", data, "-k", dir_.path.string(), "-c", "listen_addresses=", "-c",
                                 "fsync=off", "-c", "max_connections=200"});
    if (server_ < 0) {
        error_ = "cannot start the postgres server";
        return false;
    }
    const std::string probe = Conninfo("postgres");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (PQping(probe.c_str()) != PQPING_OK) {
        // waitpid gives 0 while the server still runs, so one that exits early ends the wait at
        // once instead of after 60 seconds.
        if (std::chrono::steady_clock::now() > deadline || waitpid(server_, nullptr, WNOHANG) != 0) {
            error_ = "the postgres server did not come up:\n" + Log();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string PostgresCluster::Conninfo(const std::string& database) const {
    // libpq takes a host that starts with a slash as a socket folder; the user is the one initdb
    // created with -U.
    return "host=" + dir_.path.string() + " dbname=" + database + " user=hm";
}

std::string PostgresCluster::NewDatabase() {
    // Any earlier failure sticks, including a failed CREATE DATABASE below.
    if (!error_.empty()) return "";
    // The counter goes up first, so the names run accounts1, accounts2 and so on.
    const std::string name = "accounts" + std::to_string(++databases_);
    PGconn* conn = PQconnectdb(Conninfo("postgres").c_str());
    PGresult* r = PQexec(conn, ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    // A failed connection lands here too, as PQexec then yields no successful result. The message
    // belongs to conn, so it is copied before PQfinish.
    if (!ok) error_ = std::string("CREATE DATABASE failed: ") + PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);
    return ok ? Conninfo(name) : "";
}

}  // namespace hm::test
