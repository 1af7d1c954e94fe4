#pragma once

#include <string>
#include <vector>

// The command line of skarvers-server. The database URL may also come from SKARVERS_SERVER_DB, so a
// password need not show in the process list; PostgreSQL's own variables (PGPASSWORD, PGPASSFILE...)
// work too. There are no built-in credentials.
struct ServerOptions {
    std::string db;                        // sqlite:PATH or postgresql://...
    std::string host = "127.0.0.1";
    int         port = 8080;               // 0: any free port (tests)
    std::string motdDir;                   // "" = no message files served
    std::string tlsCert, tlsKey;           // both or neither
    int         threads = 32;
    double      ratePerAddress = 600;      // requests a minute per address; 0 = no limit
    double      ratePerClient = 60;        // posts a minute per client id; 0 = no limit
    std::string accessLog = "-";           // "-" = standard output
    int         accessLogMaxMb = 64;
    bool        behindProxy = false;       // take the address from the proxy's X-Forwarded-For
    int         queue = 1000;              // store requests waiting for a thread; beyond, 503 at once
    int         maxConnections = 10000;    // open at once
    int         maxPerAddress = 256;       // open at once from one address (not behind a proxy)
    double      headerSeconds = 10, bodySeconds = 10, idleSeconds = 5;
    std::vector<std::string> corsGet = {"*"};  // origins that may read the GET answers; "*" = any
    std::vector<std::string> corsPost;         // origins whose pages may post; none by default
    // Replays (POST logreplay): the game's executable that plays them again; "" = none verified.
    std::string verifyWith;
    int         verifyQueue = 64;          // replays waiting at most; more are stored unverified
    int         verifyWorkers = 2;         // checks at once (each a child process on a core)
    int         verifyMemoryMb = 1024;     // each check's address space; 0 = no limit (a sanitizer build)
    bool        help = false, version = false;

    static constexpr const char* s_DbVariable = "SKARVERS_SERVER_DB";

    // Reads argv[1..]; false with a one-line reason. `environmentDb` is the variable's value, if set.
    bool Parse(const std::vector<std::string>& args, const char* environmentDb, std::string& error);
    static std::string Usage();
};
