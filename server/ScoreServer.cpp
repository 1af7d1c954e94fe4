#include "server/ScoreServer.h"

#include "server/LeaderboardPage.h"
#include "server/PostedFields.h"
#include "server/RateLimiter.h"
#include "server/ReplayPosts.h"
#include "server/ScoreCheck.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json";
constexpr const char* kForm = "application/x-www-form-urlencoded";

// What the request in flight on this thread has gathered for its log line.
thread_local std::chrono::steady_clock::time_point t_started;
thread_local std::string                           t_note;

void Answer(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", kText);
}

std::string LastForwarded(const std::string& header) {
    const size_t comma = header.rfind(',');
    std::string last = comma == std::string::npos ? header : header.substr(comma + 1);
    const size_t b = last.find_first_not_of(' ');
    const size_t e = last.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : last.substr(b, e - b + 1);
}

// The library listens with a backlog of a few connections, so a burst of players connecting at once
// would wait out TCP's one-second retry; listening again on the bound socket widens the queue.
template <class Base>
class WideBacklog : public Base {
public:
    using Base::Base;
    void Widen() { ::listen(this->svr_sock_, SOMAXCONN); }
};

}  // namespace

struct ScoreServer::Impl {
    ScoreStore&                      store;
    AccessLog&                       log;
    ServerOptions                    options;
    std::unique_ptr<httplib::Server> http;
    RateLimiter                      perAddress;
    RateLimiter                      perClient;
    SteadyClock                      steady = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    WallClock   wall = [] { return static_cast<int64_t>(std::time(nullptr)); };
    int         port = -1;
    std::thread thread;
    ReplayPosts replays;

    Impl(ScoreStore& s, AccessLog& l, const ServerOptions& o)
        : store(s), log(l), options(o), perAddress(o.ratePerAddress), perClient(o.ratePerClient),
          replays(s, o, [this] { return wall(); }) {}

    std::string Address(const httplib::Request& req) const {
        if (options.behindProxy && req.has_header("X-Forwarded-For")) {
            const std::string forwarded = LastForwarded(req.get_header_value("X-Forwarded-For"));
            if (!forwarded.empty()) return forwarded.substr(0, 64);
        }
        return req.remote_addr;
    }

    // Reads the shared fields of a post and spends the client id's budget; false once answered.
    bool ReadPost(const httplib::Request& req, httplib::Response& res, PostedFields& fields) {
        if (req.body.size() > kMaxBody) {  // the larger limit is the replays' alone
            Answer(res, 413, "the request is too large");
            return false;
        }
        if (req.get_header_value("Content-Type").rfind(kForm, 0) != 0) {
            Answer(res, 415, std::string("send the fields as ") + kForm);
            return false;
        }
        std::string error;
        if (!PostedFields::FromForm(req.params, fields, error)) {
            t_note = error;
            Answer(res, 400, error);
            return false;
        }
        if (!perClient.Allow(fields.userid, steady())) {
            Answer(res, 429, "too many posts from this client id; try again later");
            return false;
        }
        return true;
    }

    void LogScore(const httplib::Request& req, httplib::Response& res) {
        PostedFields fields;
        if (!ReadPost(req, res, fields)) return;
        StoredScore score;
        std::string error;
        if (fields.appevent.size() > PostedFields::kLongestScoreRecord) error = "the score record is too long";
        else if (!GlobalHighScoreEntry::TryParseStrict("", fields.appevent, score.entry, error)) {}
        else error = ScoreCheck::Refusal(score.entry);
        if (!error.empty()) {
            t_note = error;
            Answer(res, 400, error);
            return;
        }
        score.gameid = fields.gameid;
        score.platform = fields.platform;
        score.builddate = fields.builddate;
        score.userid = fields.userid;
        score.address = Address(req);
        score.receivedAt = wall();
        score.verdict = ScoreCheck::Verdict(score.entry);
        score.ranked = score.verdict.empty();
        store.AddScore(score);
        t_note = score.ranked ? "ranked" : score.verdict;
        Answer(res, 200, score.ranked ? "ok" : "not ranked: " + score.verdict);
    }

    void LogReplay(const httplib::Request& req, httplib::Response& res) {
        std::multimap<std::string, std::string> form;
        if (!ReplayPosts::ReadForm(req.get_header_value("Content-Type"), req.body, req.params, form)) {
            Answer(res, 415, std::string("send the fields as ") + ReplayPosts::kFormType);
            return;
        }
        PostedFields fields;
        std::string error;
        if (!PostedFields::FromForm(form, fields, error)) {
            t_note = error;
            Answer(res, 400, error);
            return;
        }
        if (!perClient.Allow(fields.userid, steady())) {
            Answer(res, 429, "too many posts from this client id; try again later");
            return;
        }
        const auto replay = form.find("replay");
        const ReplayPosts::Answer a = replays.Post(fields, replay == form.end() ? "" : replay->second, Address(req));
        t_note = a.note;
        Answer(res, a.status, a.text);
    }

    // A score table's rows as the query asks (daily=DAY, verified=1); false once answered.
    bool TableRows(const httplib::Request& req, httplib::Response& res, const std::string& gameid, int limit,
                   std::vector<StoredScore>& rows, std::string& heading) {
        std::string error;
        if (ReplayPosts::Rows(store, gameid, req.get_param_value("daily"), req.get_param_value("verified") == "1", limit,
                              rows, heading, error))
            return true;
        Answer(res, 400, error);
        return false;
    }

    void LogEvent(const httplib::Request& req, httplib::Response& res) {
        PostedFields fields;
        if (!ReadPost(req, res, fields)) return;
        store.AddEvent({0, fields.gameid, fields.platform, fields.builddate, fields.userid, fields.appevent, Address(req), wall()});
        Answer(res, 200, "ok");
    }

    // The game id of a GET, answered 400 when absent or malformed.
    bool GameID(const httplib::Request& req, httplib::Response& res, std::string& gameid) {
        gameid = req.get_param_value("gameid");
        if (req.get_param_value_count("gameid") == 1 && PostedFields::IsGameID(gameid)) return true;
        Answer(res, 400, "gameid must be given once: letters, digits, '.', '_' and '-', at most 100");
        return false;
    }

    void GetBest(const httplib::Request& req, httplib::Response& res) {
        std::string gameid;
        if (!GameID(req, res, gameid)) return;
        const std::optional<StoredScore> best = store.Best(gameid);
        res.set_content(best ? best->entry.GetWireRepresentation() : std::string(), kText);
    }

    void GetAll(const httplib::Request& req, httplib::Response& res) {
        std::string gameid;
        if (!req.has_param("gameid")) res.set_content(LeaderboardPage::Index(store.Games(ScoreStore::kMaxListed)), kHtml);
        else if (GameID(req, res, gameid)) {
            std::vector<StoredScore> rows;
            std::string heading;
            if (TableRows(req, res, gameid, LeaderboardPage::kTableRows, rows, heading))
                res.set_content(LeaderboardPage::Table(gameid, rows, heading), kHtml);
        }
        res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    }

    void ApiScores(const httplib::Request& req, httplib::Response& res) {
        std::string gameid;
        if (!GameID(req, res, gameid)) return;
        int limit = LeaderboardPage::kTableRows;
        if (req.has_param("limit")) {
            const std::string text = req.get_param_value("limit");
            char* end = nullptr;
            const long n = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || n < 1 || n > ScoreStore::kMaxListed) {
                Answer(res, 400, "limit must be 1 to " + std::to_string(ScoreStore::kMaxListed));
                return;
            }
            limit = static_cast<int>(n);
        }
        std::vector<StoredScore> rows;
        std::string heading;
        if (TableRows(req, res, gameid, limit, rows, heading)) res.set_content(LeaderboardPage::ScoresJson(gameid, rows), kJson);
    }

    void Motd(const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        std::ifstream file(options.motdDir + "/" + name, std::ios::binary);
        std::ostringstream text;
        if (name[0] == '.' || options.motdDir.empty() || !file || !(text << file.rdbuf())) {
            Answer(res, 404, "no such message file");
            return;
        }
        if (text.str().size() > kMaxMotdFile) {
            Answer(res, 500, "the message file is too large to serve");
            return;
        }
        res.set_content(text.str(), kText);
    }

    void Route() {
        using Handler = void (Impl::*)(const httplib::Request&, httplib::Response&);
        // Every handler runs inside this guard: a database failure is a 503, never a crash.
        auto guarded = [this](Handler h) {
            return [this, h](const httplib::Request& req, httplib::Response& res) {
                try {
                    (this->*h)(req, res);
                } catch (const std::exception& e) {
                    log.Event("store_error", e.what());
                    t_note = "store error";
                    Answer(res, 503, "the score store is unavailable; try again later");
                }
            };
        };
        http->Post("/logscore", guarded(&Impl::LogScore));
        http->Post("/logevent", guarded(&Impl::LogEvent));
        http->Post("/logreplay", guarded(&Impl::LogReplay));
        http->Get("/getbestx", guarded(&Impl::GetBest));
        http->Get("/getallum", guarded(&Impl::GetAll));
        http->Get("/api/games", guarded(&Impl::ApiGames));
        http->Get("/api/scores", guarded(&Impl::ApiScores));
        http->Get("/motd/([A-Za-z0-9_.-]{1,64})", guarded(&Impl::Motd));
        http->Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
            const bool ok = store.Healthy();
            Answer(res, ok ? 200 : 503, ok ? "ok" : "the score store does not answer");
        });

        http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            t_started = std::chrono::steady_clock::now();
            t_note.clear();
            if (req.path == "/healthz" || perAddress.Allow(Address(req), steady())) return httplib::Server::HandlerResponse::Unhandled;
            Answer(res, 429, "too many requests from this address; try again later");
            return httplib::Server::HandlerResponse::Handled;
        });
        http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return;
            const char* text = res.status == 404 ? "not found" : res.status == 413 ? "the request is too large" : "bad request";
            res.set_content(std::string(text) + "\n", kText);
        });
        http->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            if (res.status == 429) {
                log.RateLimited(steady());
                return;
            }
            AccessLog::Entry e;
            e.address = Address(req);
            e.method = req.method;
            e.path = req.path;
            e.status = res.status;
            e.bytes = res.body.size();
            e.millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t_started).count();
            e.note = t_note;
            log.Request(e);
        });
    }

    void ApiGames(const httplib::Request&, httplib::Response& res) {
        res.set_content(LeaderboardPage::GamesJson(store.Games(ScoreStore::kMaxListed)), kJson);
    }
};

ScoreServer::ScoreServer(ScoreStore& store, AccessLog& log, const ServerOptions& options)
    : impl_(std::make_unique<Impl>(store, log, options)) {}

ScoreServer::~ScoreServer() { Stop(); }

void ScoreServer::SetClocks(SteadyClock steady, WallClock wall) {
    impl_->steady = std::move(steady);
    impl_->wall = std::move(wall);
}

int ScoreServer::Bind(std::string& error) {
    const ServerOptions& o = impl_->options;
    std::function<void()> widen;
    if (o.tlsCert.empty()) {
        auto plain = std::make_unique<WideBacklog<httplib::Server>>();
        widen = [server = plain.get()] { server->Widen(); };
        impl_->http = std::move(plain);
    } else {
        auto tls = std::make_unique<WideBacklog<httplib::SSLServer>>(o.tlsCert.c_str(), o.tlsKey.c_str());
        widen = [server = tls.get()] { server->Widen(); };
        impl_->http = std::move(tls);
    }
    if (!impl_->http->is_valid()) {
        error = "the TLS certificate or key does not load";
        return -1;
    }
    const size_t threads = static_cast<size_t>(o.threads);
    impl_->http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    impl_->http->set_payload_max_length(impl_->replays.enabled() ? ReplayPosts::kMaxBody : kMaxBody);
    impl_->http->set_read_timeout(5, 0);
    impl_->http->set_write_timeout(5, 0);
    impl_->http->set_keep_alive_timeout(5);
    impl_->Route();
    impl_->port = o.port == 0 ? impl_->http->bind_to_any_port(o.host) : (impl_->http->bind_to_port(o.host, o.port) ? o.port : -1);
    if (impl_->port < 0) error = "cannot listen on " + o.host + ":" + std::to_string(o.port);
    else widen();
    return impl_->port;
}

void ScoreServer::Run() {
    impl_->log.Event("listening", BaseUrl());
    impl_->http->listen_after_bind();
}

void ScoreServer::Start() {
    impl_->thread = std::thread([this] { impl_->http->listen_after_bind(); });
    while (!impl_->http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void ScoreServer::Stop() {
    if (impl_->http) impl_->http->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string ScoreServer::BaseUrl() const {
    const ServerOptions& o = impl_->options;
    const std::string host = o.host.find(':') != std::string::npos ? "[" + o.host + "]" : o.host;
    return (o.tlsCert.empty() ? "http://" : "https://") + host + ":" + std::to_string(impl_->port) + "/";
}
