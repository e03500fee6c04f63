/*
 * Serves the accounts over HTTP until a stop signal comes, or prints them and exits. The command
 * line picks the store, the API works on that store and the title data, and the server answers
 * through the API. One extra thread waits for SIGINT or SIGTERM and stops the server, after which
 * main joins it and returns. Code 2 means bad options and 1 a failure while starting or serving.
 */
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "backend/BackendApi.h"
#include "backend/BackendCommandLine.h"
#include "backend/BackendServer.h"
#include "backend/PostgresAccountStore.h"
#include "backend/SqliteAccountStore.h"
#include "backend/TitleData.h"

namespace {

using namespace hm::backend;

// A PostgreSQL connection string wins over the data directory when both are given. Where makes the
// same choice and must stay in step.
std::unique_ptr<AccountStore> OpenStore(const BackendCommandLine& cl) {
    if (!cl.postgres.empty()) return std::make_unique<PostgresAccountStore>(cl.postgres);
    return std::make_unique<SqliteAccountStore>(cl.dataDir);
}

// Where the accounts are, for the start-up line; the connection string may hold a password.
std::string Where(const BackendCommandLine& cl) {
    if (!cl.postgres.empty()) return "PostgreSQL";
    return (cl.dataDir / SqliteAccountStore::kFileName).string();
}

// Prints one JSON object per line. The ordered type keeps "player" first and the currencies in the
// order of kCurrencies, where the plain json type would sort the keys.
void Dump(AccountStore& store) {
    for (const Account& a : store.All()) {
        nlohmann::ordered_json line = {{"player", a.player}};
        for (Currency c : kCurrencies) line[std::string(CurrencyCode(c))] = a[c];
        std::cout << line.dump() << '\n';
    }
    std::cout.flush();
}

std::string Url(const std::string& host, int port) {
    const bool v6 = host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

int main(int argc, char** argv) {
    BackendCommandLine cl;
    std::string error;
    if (!BackendCommandLine::Parse(argc, argv, cl, &error)) {
        std::cerr << "hollowmead-backend: " << error << "\n(hollowmead-backend --help lists the options)\n";
        return 2;
    }
    if (cl.help) {
        std::cout << BackendCommandLine::Usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "hollowmead-backend " HM_VERSION "\n";
        return 0;
    }
    TitleData titleData;
    // Without a path, Load isn't called and the default TitleData is used.
    if (!cl.titleData.empty() && !TitleData::Load(cl.titleData, titleData, &error)) {
        std::cerr << "hollowmead-backend: " << error << "\n";
        return 1;
    }
    std::unique_ptr<AccountStore> store;
    // Covers both opening and dumping, so a StoreError from either ends with a message and code 1.
    // A dump returns here, before a port is opened.
    try {
        store = OpenStore(cl);
        if (cl.dump) {
            Dump(*store);
            return 0;
        }
    } catch (const StoreError& e) {
        std::cerr << "hollowmead-backend: " << e.what() << "\n";
        return 1;
    }

    // The signals are taken by one thread that stops the server; every other thread, the
    // server's workers included, has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to run before any thread starts, because new threads inherit the mask. A thread with
    // these signals unblocked could take one and end the process instead of letting the server
    // stop in order.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection that the client has closed then returns an error instead of killing
    // the process.
    signal(SIGPIPE, SIG_IGN);

    // The store, API and server are declared in this order so that they are destroyed in reverse,
    // the server first and the store last.
    BackendApi api(*store, std::move(titleData));
    BackendServer server(api);
    // The returned port, not the requested one, goes into the start-up line; a negative value
    // means failure.
    const int port = server.Bind(cl.host, cl.port);
    if (port < 0) {
        std::cerr << "hollowmead-backend: cannot listen on " << Url(cl.host, cl.port)
                  << " (the address is in use or not on this machine)\n";
        return 1;
    }
    std::cout << "hollowmead-backend: listening on " << Url(cl.host, port) << ", accounts in " << Where(cl)
              << std::endl;

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    const bool served = server.Run();
    // If the stopper has already taken a signal, this one just stays pending, since SIGTERM is
    // still blocked, and doesn't cut the exit short.
    kill(getpid(), SIGTERM);  // wakes the stopper when the server ended by itself
    // Needed on both outcomes: destroying a thread that hasn't been joined would call
    // std::terminate.
    stopper.join();
    if (!served) {
        std::cerr << "hollowmead-backend: the server stopped on an error\n";
        return 1;
    }
    std::cout << "hollowmead-backend: stopped" << std::endl;
    return 0;
}
