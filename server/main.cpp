// skarvers-server: the game's score, telemetry and message service. See ServerOptions::Usage.
#include "server/AccessLog.h"
#include "server/ScoreServer.h"
#include "server/ScoreStore.h"
#include "server/ServerOptions.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

namespace {
constexpr const char* kVersion = "skarvers-server " SKARVERS_VERSION;
}

int main(int argc, char** argv) {
    ServerOptions options;
    std::string error;
    if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), std::getenv(ServerOptions::s_DbVariable), error)) {
        std::fprintf(stderr, "skarvers-server: %s\n%s", error.c_str(), ServerOptions::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(ServerOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(kVersion);
        return 0;
    }
    std::unique_ptr<AccessLog> log;
    try {
        log = options.accessLog == "-"
                  ? std::make_unique<AccessLog>()
                  : std::make_unique<AccessLog>(options.accessLog, static_cast<size_t>(options.accessLogMaxMb) << 20);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skarvers-server: %s\n", e.what());
        return 1;
    }
    std::unique_ptr<ScoreStore> store = ScoreStore::Open(options.db, error);
    if (!store) {
        std::fprintf(stderr, "skarvers-server: %s\n", error.c_str());
        return 1;
    }

    // SIGINT and SIGTERM are taken by one thread that stops the server; every other thread,
    // the server's pool included, is made after they are blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A file-size limit must not kill the server: the write fails (EFBIG) and the post is a 503.
    std::signal(SIGXFSZ, SIG_IGN);
    // Every connection is a descriptor: take the hard limit, and keep the connection cap under it.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
        const rlim_t spare = 64;  // the store, the log, the listening socket
        if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur > spare &&
            static_cast<rlim_t>(options.maxConnections) > files.rlim_cur - spare)
            options.maxConnections = static_cast<int>(files.rlim_cur - spare);
    }

    ScoreServer server(*store, *log, options);
    if (server.Bind(error) < 0) {
        std::fprintf(stderr, "skarvers-server: %s\n", error.c_str());
        return 1;
    }
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        log->Event("stopping", signal == SIGINT ? "SIGINT" : "SIGTERM");
        server.Stop();
    });
    server.Run();    // returns once the stopper has called Stop
    stopper.join();  // and the server is not taken down under it
    return 0;
}
