/*
 * Serves the score store over HTTP: posts of scores, events and replays, and tables, JSON, message
 * files and a health check to read. The listener hands each request to Dispatch, which applies the
 * address limit, finds the route in kRoutes and passes the work to a thread pool; the handler
 * fills an answer there, and one closing step logs and sends it. Handlers run on several threads
 * at once, so what they share needs its own lock. Bind must come before Run or Start, and Stop
 * ends the listener before the pool.
 */
#include "server/ScoreServer.h"

#include "server/HttpListener.h"
#include "server/LeaderboardPage.h"
#include "server/PostedFields.h"
#include "server/RateLimiter.h"
#include "server/ReplayPosts.h"
#include "server/ScoreCheck.h"
#include "server/WorkPool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json";
constexpr const char* kForm = "application/x-www-form-urlencoded";
constexpr size_t      kMotdNamesLogged = 1000;  // names whose refusal was logged; later ones are not

// Gives the last entry of a comma-separated list without its spaces: "a, b" gives "b". That is the
// one the nearest proxy appended; earlier ones may be whatever the client sent. An entry of spaces
// alone gives "".
std::string LastForwarded(const std::string& header) {
    const size_t comma = header.rfind(',');
    std::string last = comma == std::string::npos ? header : header.substr(comma + 1);
    const size_t b = last.find_first_not_of(' ');
    const size_t e = last.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : last.substr(b, e - b + 1);
}

// The name is joined to a folder path, so no '/' is allowed and no leading '.', which rules out
// ".." and hidden files.
bool IsMotdName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-'))
            return false;
    return true;
}

}  // namespace

// Holds all of the server's state and its handlers. Members are built in the order declared and
// destroyed in reverse: the listener is last because its callbacks use everything above it.
struct ScoreServer::Impl {
    // Who may read an endpoint's answer from a page of another origin: the read-only GETs, or the posts.
    enum class Cors { Get, Post };
    using Answerer = HttpAnswer (Impl::*)(const HttpRequest&);
    // One endpoint. A path ending in '/' takes one more name after it (the name is the handler's).
    // A body over `maxBody` is refused 413 before it is read.
    struct Route {
        const char* method;
        const char* path;
        Cors        cors;
        Answerer    answer;
        size_t      maxBody = kMaxBody;
    };
    static const Route kRoutes[];

    ScoreStore&     store;
    AccessLog&      log;
    ServerOptions   options;
    RateLimiter     perAddress;
    RateLimiter     perClient;
    SteadyClock     steady = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    // Both clocks can be replaced through SetClocks.
    WallClock       wall = [] { return static_cast<int64_t>(std::time(nullptr)); };
    std::mutex      motdMutex;
    std::set<std::string> motdLogged;
    WorkPool        pool;
    ReplayPosts     replays;
    HttpListener    http;
    int             port = -1;

    Impl(ScoreStore& s, AccessLog& l, const ServerOptions& o)
        : store(s), log(l), options(o), perAddress(o.ratePerAddress), perClient(o.ratePerClient),
          pool(static_cast<size_t>(o.threads), static_cast<size_t>(o.queue)),
          replays(s, o, [this] { return wall(); }),
          http(Limits(o), [this](HttpRequest&& r, HttpListener::Reply reply) { Dispatch(std::move(r), std::move(reply)); },
               [this](const HttpListener::Refusal& r) { Refused(r); },
               [](const std::string& method, const std::string& path) {
                   // Gives the listener the body cap of a request's route. An unknown path or
                   // method gets kMaxBody; its 404 or 405 comes later from Dispatch.
                   bool known = false;
                   const Route* route = Find(path, known, method);
                   return route ? route->maxBody : kMaxBody;
               }) {}

    static HttpLimits Limits(const ServerOptions& o);

    std::string Address(const HttpRequest& req) const {
        // The header counts only when the options say a proxy stands in front, since a client
        // connecting directly could write any address there. The cut at 64 characters bounds what
        // becomes a limiter key and a log field.
        if (options.behindProxy && req.HasHeader("x-forwarded-for")) {
            const std::string forwarded = LastForwarded(req.Header("x-forwarded-for"));
            if (!forwarded.empty()) return forwarded.substr(0, 64);
        }
        return req.peer;
    }

    // ---- the HTTP side: routing, limits, CORS, the log ----

    // The route of `method` on `path`; `pathKnown` when some route serves the path.
    static const Route* Find(const std::string& path, bool& pathKnown, const std::string& method);

    // The CORS headers of an answer to `origin` ("" when the request named none).
    void AddCors(Cors cors, const std::string& origin, HttpAnswer& a) const {
        // With "*" in the list the answer is the same for every origin. Otherwise the origin is
        // echoed only if listed, and Vary is sent even when it is not, so a cache does not give
        // one origin's answer to another. An empty list adds no header.
        const std::vector<std::string>& allowed = cors == Cors::Get ? options.corsGet : options.corsPost;
        if (std::find(allowed.begin(), allowed.end(), "*") != allowed.end()) {
            a.headers.emplace_back("Access-Control-Allow-Origin", "*");
        } else if (!origin.empty() && std::find(allowed.begin(), allowed.end(), origin) != allowed.end()) {
            a.headers.emplace_back("Access-Control-Allow-Origin", origin);
            a.headers.emplace_back("Vary", "Origin");
        } else if (!allowed.empty()) {
            a.headers.emplace_back("Vary", "Origin");
        }
    }

    HttpAnswer Preflight(const HttpRequest& req) const {
        bool known = false;
        const std::string wanted = req.Header("access-control-request-method");
        // Looks up the method the browser means to use, not OPTIONS itself.
        const Route* route = Find(req.path, known, wanted);
        if (!known) return HttpAnswer::Text(404, "not found");
        HttpAnswer a;
        a.status = 204;
        a.contentType.clear();
        // A known path without that method still gets 204, but with no CORS headers, and the
        // browser then holds back the real request.
        if (route) {
            AddCors(route->cors, req.Header("origin"), a);
            a.headers.emplace_back("Access-Control-Allow-Methods", std::string(route->method) + ", OPTIONS");
            a.headers.emplace_back("Access-Control-Allow-Headers", "Content-Type");
            a.headers.emplace_back("Access-Control-Max-Age", "600");
        }
        return a;
    }

    void Dispatch(HttpRequest&& request, HttpListener::Reply reply) {
        const auto started = std::chrono::steady_clock::now();
        // Every answer of Dispatch ends here. It may run after Dispatch has returned, so it
        // captures the start time and the reply by value.
        auto finish = [this, started, reply](const HttpRequest& req, HttpAnswer a) {
            // Refusals for rate go to RateLimited in place of a request entry of their own.
            if (a.status == 429) log.RateLimited(steady());
            else {
                AccessLog::Entry e;
                e.address = Address(req);
                e.method = req.method;
                e.path = req.path;
                e.status = a.status;
                e.bytes = a.body.size();
                e.received = req.body.size();
                e.millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                e.note = a.note;
                log.Request(e);
            }
            // Must come last: the log entry takes its body size and note from `a`, which is moved
            // away here.
            reply(std::move(a));
        };
        bool known = false;
        const Route* route = Find(request.path, known, request.method);
        // Spent before routing, so unknown paths and preflights cost budget as well. /healthz is
        // exempt, so frequent probes are not answered 429.
        if (request.path != "/healthz" && !perAddress.Allow(Address(request), steady()))
            return finish(request, HttpAnswer::Text(429, "too many requests from this address; try again later"));
        if (request.method == "OPTIONS" && known) return finish(request, Preflight(request));
        if (!route) {
            // `known` separates a wrong method (405) from a path no route serves (404).
            HttpAnswer a = HttpAnswer::Text(known ? 405 : 404, known ? "method not allowed" : "not found");
            return finish(request, a);
        }
        // The request is shared because the job, the closing step and the refusal below all need
        // it, and some of them outlive this call.
        auto shared = std::make_shared<HttpRequest>(std::move(request));
        auto answer = std::make_shared<HttpAnswer>();
        const bool taken = pool.TrySubmit(
            [this, shared, route, answer] {
                try {
                    *answer = (this->*(route->answer))(*shared);
                } catch (const std::exception& e) {
                    // The log gets the exception's text, the client only a general sentence.
                    log.Event("store_error", e.what());
                    *answer = HttpAnswer::Text(503, "the score store is unavailable; try again later");
                    answer->note = "store error";
                }
                // Added after the catch, so a page of another origin can read the store error too.
                AddCors(route->cors, shared->Header("origin"), *answer);
            },
            [shared, answer, finish] { finish(*shared, std::move(*answer)); });
        // A full queue is answered at once on the calling thread, so waiting work stays bounded;
        // Retry-After asks for a second's pause.
        if (!taken) {
            HttpAnswer busy = HttpAnswer::Text(503, "the server is busy; try again later");
            busy.headers.emplace_back("Retry-After", "1");
            busy.note = "work queue full";
            finish(*shared, std::move(busy));
        }
    }

    // Logs what the listener turned away by itself, which therefore never reached Dispatch.
    // Refused connections and counted cases go to calls that take only the time; the rest get a
    // full entry.
    void Refused(const HttpListener::Refusal& r) {
        if (r.connection) return log.ConnectionRefused(steady());
        if (r.counted) return log.DeadlineMissed(steady());
        AccessLog::Entry e;
        e.address = r.peer;
        e.method = r.method;
        e.path = r.path;
        e.status = r.status;
        e.note = r.why;
        log.Request(e);
    }

    // ---- the endpoints (on the store's threads) ----

    static HttpAnswer Refuse(int status, const std::string& why) {
        HttpAnswer a = HttpAnswer::Text(status, why);
        a.note = why;
        return a;
    }

    // Reads the shared fields of a post and spends the client id's budget; an answer when refused.
    // `alsoType`: a second content type whose body is form-encoded alike; `formOut`: every field.
    std::optional<HttpAnswer> ReadPost(const HttpRequest& req, PostedFields& fields,
                                       HttpRequest::Fields* formOut = nullptr, const char* alsoType = nullptr) {
        const std::string type = req.Header("content-type");
        // Compares only the start of the header, so a parameter after the type, such as a charset,
        // is accepted.
        if (type.rfind(kForm, 0) != 0 && (alsoType == nullptr || type.rfind(alsoType, 0) != 0))
            return Refuse(415, std::string("send the fields as ") + kForm);
        HttpRequest::Fields local;
        HttpRequest::Fields& form = formOut ? *formOut : local;
        std::string error;
        if (!http_form::Decode(req.body, form)) return Refuse(400, "the form has a broken percent escape");
        if (!PostedFields::FromForm(form, fields, error)) return Refuse(400, error);
        // The client id is known only once the form is read, so a malformed post costs the
        // address's budget but not the client's.
        if (!perClient.Allow(fields.userid, steady()))
            return HttpAnswer::Text(429, "too many posts from this client id; try again later");
        return std::nullopt;
    }

    HttpAnswer LogScore(const HttpRequest& req) {
        PostedFields fields;
        if (auto refused = ReadPost(req, fields)) return *refused;
        StoredScore score;
        const std::string error = ScoreCheck::Accept(fields.appevent, score.entry);
        // Nothing is stored when the record is refused.
        if (!error.empty()) return Refuse(400, error);
        score.gameid = fields.gameid;
        score.platform = fields.platform;
        score.builddate = fields.builddate;
        score.userid = fields.userid;
        score.address = Address(req);
        score.receivedAt = wall();
        score.verdict = ScoreCheck::Verdict(score.entry);
        // An implausible score is still stored and answered 200, with the verdict as the reason it
        // does not rank.
        score.ranked = score.verdict.empty();
        store.AddScore(score);
        HttpAnswer a = HttpAnswer::Text(200, score.ranked ? "ok" : "not ranked: " + score.verdict);
        a.note = score.ranked ? "ranked" : score.verdict;
        return a;
    }

    // A finished game's record and its replay. The game sends the form under ReplayPosts::kFormType;
    // an ordinary form is taken alike.
    HttpAnswer LogReplay(const HttpRequest& req) {
        PostedFields fields;
        HttpRequest::Fields form;
        if (auto refused = ReadPost(req, fields, &form, ReplayPosts::kFormType)) return *refused;
        const auto replay = form.find("replay");
        // An absent replay field becomes an empty string, which Post refuses.
        const ReplayPosts::Answer r = replays.Post(fields, replay == form.end() ? "" : replay->second, Address(req));
        HttpAnswer a = HttpAnswer::Text(r.status, r.text);
        a.note = r.note;
        return a;
    }

    // A score table's rows as the query asks (daily=DAY, verified=1); an answer when refused.
    std::optional<HttpAnswer> TableRows(const HttpRequest& req, const std::string& gameid, int limit,
                                        std::vector<StoredScore>& rows, std::string& heading) {
        std::string daily, verified, error;
        // The count is looked at first because QueryOnce is false for an absent parameter as well
        // as a repeated one, and absent is allowed here. An empty daily counts as none in Rows.
        if (req.query.count("daily") != 0 && !req.QueryOnce("daily", daily)) return Refuse(400, "daily must be given once");
        if (req.query.count("verified") != 0 && !req.QueryOnce("verified", verified))
            return Refuse(400, "verified must be given once");
        // Only verified=1 asks for verified scores; any other value gives the ordinary table.
        if (ReplayPosts::Rows(store, gameid, daily, verified == "1", limit, rows, heading, error)) return std::nullopt;
        return Refuse(400, error);
    }

    HttpAnswer LogEvent(const HttpRequest& req) {
        PostedFields fields;
        if (auto refused = ReadPost(req, fields)) return *refused;
        // The event text is stored without the checks a score record passes through.
        store.AddEvent({0, fields.gameid, fields.platform, fields.builddate, fields.userid, fields.appevent, Address(req), wall()});
        return HttpAnswer::Text(200, "ok");
    }

    // The game id of a GET; false when absent, repeated or malformed.
    static bool GameID(const HttpRequest& req, std::string& gameid) {
        return req.QueryOnce("gameid", gameid) && PostedFields::IsGameID(gameid);
    }
    static HttpAnswer BadGameID() {
        return Refuse(400, "gameid must be given once: letters, digits, '.', '_' and '-', at most 100");
    }

    HttpAnswer GetBest(const HttpRequest& req) {
        std::string gameid;
        if (!GameID(req, gameid)) return BadGameID();
        const std::optional<StoredScore> best = store.Best(gameid);
        HttpAnswer a;
        // A game without scores gives an empty body, not an error.
        a.body = best ? best->entry.GetWireRepresentation() : std::string();
        return a;
    }

    HttpAnswer GetAll(const HttpRequest& req) {
        std::string gameid;
        HttpAnswer a;
        // Without a game id the page is the index of games; an id that is present but malformed is
        // refused rather than treated as absent.
        if (req.query.count("gameid") == 0) a.body = LeaderboardPage::Index(store.Games(ScoreStore::kMaxListed));
        else if (!GameID(req, gameid)) return BadGameID();
        else {
            std::vector<StoredScore> rows;
            std::string heading;
            if (auto refused = TableRows(req, gameid, LeaderboardPage::kTableRows, rows, heading)) return *refused;
            a.body = LeaderboardPage::Table(gameid, rows, heading);
        }
        a.contentType = kHtml;
        // The page may use its inline styles and load nothing else, so no script would run even if
        // stored text held one.
        a.headers.emplace_back("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
        return a;
    }

    HttpAnswer ApiGames(const HttpRequest&) {
        HttpAnswer a;
        a.contentType = kJson;
        a.body = LeaderboardPage::GamesJson(store.Games(ScoreStore::kMaxListed));
        return a;
    }

    HttpAnswer ApiScores(const HttpRequest& req) {
        std::string gameid;
        if (!GameID(req, gameid)) return BadGameID();
        int limit = LeaderboardPage::kTableRows;
        if (req.query.count("limit") != 0) {
            std::string text;
            const std::string range = "limit must be 1 to " + std::to_string(ScoreStore::kMaxListed);
            // At most four digits, so stoi below can neither throw nor overflow. "0050" is 50,
            // while "0" passes here and fails the range test.
            if (!req.QueryOnce("limit", text) || text.empty() || text.size() > 4 ||
                text.find_first_not_of("0123456789") != std::string::npos)
                return Refuse(400, range);
            limit = std::stoi(text);
            if (limit < 1 || limit > ScoreStore::kMaxListed) return Refuse(400, range);
        }
        std::vector<StoredScore> rows;
        std::string heading;
        if (auto refused = TableRows(req, gameid, limit, rows, heading)) return *refused;
        HttpAnswer a;
        a.contentType = kJson;
        a.body = LeaderboardPage::ScoresJson(gameid, rows);
        return a;
    }

    // A message file: only a regular file of --motd-dir, opened without blocking (a FIFO would wait
    // for a writer), checked on the open descriptor and read no further than the cap. Anything else
    // is a 404, logged once per name.
    HttpAnswer Motd(const HttpRequest& req) {
        // Find matches "/motd/" only when something follows it, so the name has at least one
        // character.
        const std::string name = req.path.substr(std::string("/motd/").size());
        const HttpAnswer missing = HttpAnswer::Text(404, "no such message file");
        if (options.motdDir.empty() || !IsMotdName(name)) return missing;
        const int fd = ::open((options.motdDir + "/" + name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return missing;
        struct stat st{};
        std::string text;
        const char* refusal = nullptr;
        // fstat looks at the descriptor already open, so the file checked is the file read, even
        // if the name is replaced meanwhile.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) refusal = "not a regular file";
        else if (static_cast<uint64_t>(st.st_size) > kMaxMotdFile) refusal = "over the size cap";
        else {
            // One byte more than the cap is asked for: a file that grew after fstat fills it and
            // is refused instead of being sent cut short.
            text.resize(kMaxMotdFile + 1);
            size_t got = 0;
            // A read may return less than asked, so it repeats until the end of the file, an error
            // or a full buffer.
            while (got < text.size()) {
                const ssize_t n = ::read(fd, &text[got], text.size() - got);
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            text.resize(got);
            if (got > kMaxMotdFile) refusal = "over the size cap";
        }
        ::close(fd);
        if (refusal) {
            // Handlers run on several threads and share the set. Its size is tested before the
            // insert, so it stops at 1000 names, and `second` is true only for a name not seen
            // before.
            std::lock_guard<std::mutex> lock(motdMutex);
            if (motdLogged.size() < kMotdNamesLogged && motdLogged.insert(name).second)
                log.Event("motd_refused", name + ": " + refusal);
            HttpAnswer a = missing;
            a.note = refusal;
            return a;
        }
        HttpAnswer a;
        a.body = std::move(text);
        return a;
    }

    HttpAnswer Health(const HttpRequest&) {
        const ScoreStore::Health health = store.Check();
        HttpAnswer a;
        // The status alone tells a probe whether the store works. The check goes through the pool
        // like any request, so a full queue also gives 503 here.
        a.status = health == ScoreStore::Health::Ok ? 200 : 503;
        a.contentType = kJson;
        a.body = std::string("{\"store\":\"") + ScoreStore::HealthName(health) + "\"}\n";
        return a;
    }
};

// Every endpoint: method, path, who may read it cross-origin, its handler, and a body cap other than
// kMaxBody if it needs one. A new endpoint is a line here and its handler above.
const ScoreServer::Impl::Route ScoreServer::Impl::kRoutes[] = {
    {"POST", "/logscore", Cors::Post, &Impl::LogScore},
    {"POST", "/logevent", Cors::Post, &Impl::LogEvent},
    {"POST", "/logreplay", Cors::Post, &Impl::LogReplay, ReplayPosts::kMaxBody},
    {"GET", "/getbestx", Cors::Get, &Impl::GetBest},
    {"GET", "/getallum", Cors::Get, &Impl::GetAll},
    {"GET", "/api/games", Cors::Get, &Impl::ApiGames},
    {"GET", "/api/scores", Cors::Get, &Impl::ApiScores},
    {"GET", "/motd/", Cors::Get, &Impl::Motd},
    {"GET", "/healthz", Cors::Get, &Impl::Health},
};

const ScoreServer::Impl::Route* ScoreServer::Impl::Find(const std::string& path, bool& pathKnown, const std::string& method) {
    pathKnown = false;
    for (const Route& r : kRoutes) {
        const std::string p = r.path;
        // "/motd/" matches "/motd/news" but not "/motd/" alone; a path without a final '/' must
        // match exactly.
        const bool match = p.back() == '/' ? path.size() > p.size() && path.rfind(p, 0) == 0 : path == p;
        if (!match) continue;
        // The loop goes on after a wrong method, so several routes may share one path.
        pathKnown = true;
        if (method == r.method) return &r;
    }
    return nullptr;
}

HttpLimits ScoreServer::Impl::Limits(const ServerOptions& o) {
    HttpLimits l;
    l.headerSeconds = o.headerSeconds;
    l.bodySeconds = o.bodySeconds;
    l.idleSeconds = o.idleSeconds;
    l.maxBody = 0;
    // The listener's overall cap must admit the largest route; /logreplay alone needs 131072 * 4 /
    // 3 + 8192 = 182954 bytes. The smaller caps are applied per request by the lambda given to
    // `http`.
    for (const Route& r : kRoutes) l.maxBody = std::max(l.maxBody, r.maxBody);
    l.maxConnections = o.maxConnections;
    l.maxPerAddress = o.behindProxy ? 0 : o.maxPerAddress;  // behind a proxy every connection is the proxy's
    return l;
}

ScoreServer::ScoreServer(ScoreStore& store, AccessLog& log, const ServerOptions& options)
    : impl_(std::make_unique<Impl>(store, log, options)) {}

// Stop may already have been called, so it has to bear a second call.
ScoreServer::~ScoreServer() { Stop(); }

// Nothing locks the clocks, so set them before the server takes requests.
void ScoreServer::SetClocks(SteadyClock steady, WallClock wall) {
    impl_->steady = std::move(steady);
    impl_->wall = std::move(wall);
}

int ScoreServer::Bind(std::string& error) {
    const ServerOptions& o = impl_->options;
    // The port is kept for BaseUrl, which would show -1 before this call.
    impl_->port = impl_->http.Bind(o.host, o.port, o.tlsCert, o.tlsKey, error);
    return impl_->port;
}

void ScoreServer::Run() {
    impl_->log.Event("listening", BaseUrl());
    impl_->http.Run();
}

void ScoreServer::Start() { impl_->http.Start(); }

void ScoreServer::Stop() {
    // The listener stops first so that it hands over no new work while the pool shuts down. Both
    // stop before Impl's members, which the handlers use, are destroyed.
    impl_->http.Stop();
    impl_->pool.Stop();
}

std::string ScoreServer::BaseUrl() const {
    const ServerOptions& o = impl_->options;
    // A host holding ':' is an IPv6 literal and needs brackets, or its last part would read as the
    // port.
    const std::string host = o.host.find(':') != std::string::npos ? "[" + o.host + "]" : o.host;
    return (o.tlsCert.empty() ? "http://" : "https://") + host + ":" + std::to_string(impl_->port) + "/";
}
