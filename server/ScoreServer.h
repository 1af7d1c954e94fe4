#pragma once

#include "server/AccessLog.h"
#include "server/ScoreStore.h"
#include "server/ServerOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The game's online service over HTTP(S):
//   POST /logscore        the five shared form fields, appevent = a score record's wire text
//   POST /logevent        the five shared form fields, appevent = a telemetry event's text
//   GET  /getbestx?gameid=ID   the best ranked record of ID in the wire text; empty when there is none
//   GET  /getallum[?gameid=ID] the score pages for browsers
//   GET  /api/games, /api/scores?gameid=ID[&limit=N]   the same as JSON
//   GET  /motd/NAME       a message file of --motd-dir
//   GET  /healthz         {"store":"ok"} (200) while the store takes writes; "read-only" or "failing", 503
// Every refusal is a 4xx with a one-line text body naming the field at fault and quoting nothing
// sent; a database failure or a full work queue is a 503. Posts answer "ok", or for a score stored
// but not ranked, "not ranked: " and why. Each endpoint answers cross-origin requests (CORS) for the
// origins of its kind in the options, and OPTIONS preflights.
// The network threads only parse and route: every handler runs on a bounded pool of store threads.
// Bind, then Run (blocks) or Start (threads of its own); Stop ends either; safe from any thread.
class ScoreServer {
public:
    // The largest body: the five fields at their longest, every byte percent-escaped, fit in it.
    static constexpr size_t kMaxBody = 16 * 1024;
    static constexpr size_t kMaxMotdFile = 64 * 1024;

    using SteadyClock = std::function<double()>;   // seconds, for rate limits
    using WallClock   = std::function<int64_t()>;  // seconds since 1970, stored with each post

    ScoreServer(ScoreStore& store, AccessLog& log, const ServerOptions& options);
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    // Opens the listening socket; the port (the one chosen when options.port is 0), or -1 with the
    // reason (a TLS certificate that does not load, an address in use).
    int  Bind(std::string& error);
    void Run();
    void Start();
    void Stop();
    std::string BaseUrl() const;  // "http://HOST:PORT/" (https with TLS)

    void SetClocks(SteadyClock steady, WallClock wall);  // tests

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
