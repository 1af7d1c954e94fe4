/*
 * Keeps scores, events and verification marks in PostgreSQL. The constructor brings the schema up
 * to date on a connection of its own; after that each method passes a piece of work to Pool::Run,
 * which lends it a connection with the statements prepared and wraps it in one transaction.
 * AddScore and AddEvent also go through Writing, which records in the pool whether storing
 * currently fails, and Check reports that flag.
 */
#include "server/PostgresScoreStore.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// The one-argument advisory lock has a key space apart from the two-argument one, so this never
// collides with client_lock.
constexpr long kMigrationLock = 0x536b7276;  // any constant shared by every instance
// ScoreFrom reads these columns by position, so a change to the order or number here must be made
// there too.
const char* const kScoreColumns =
    "id, gameid, platform, builddate, userid, score, wave, time_s, extra, comment, ranked, verdict, address, received_at";

// Every statement a request runs, prepared once per connection on first use.
struct Prepared {
    const char* name;
    std::string sql;
};
const std::vector<Prepared>& Statements() {
    // Built once, on the first call, and read-only afterwards, so threads can share it. In the
    // score lists equal scores are ordered by id, which puts the row with the lower id ahead. A
    // negative day given to top_verified means any day.
    static const std::vector<Prepared> statements = {
        // A post is added unless an identical one of the same client came in the window before it
        // ($14 seconds): one statement, after the client's lock, answering the row's id either way.
        {"add_score_once",
         "WITH earlier AS (SELECT id FROM scores WHERE userid = $4 AND received_at BETWEEN $13::bigint - $14::bigint AND $13"
         " AND gameid = $1 AND platform = $2 AND builddate = $3 AND score = $5 AND wave = $6 AND time_s = $7"
         " AND extra = $8 AND comment = $9 LIMIT 1),"
         " added AS (INSERT INTO scores (gameid, platform, builddate, userid, score, wave, time_s, extra, comment, ranked,"
         " verdict, address, received_at) SELECT $1::text, $2::text, $3::text, $4::text, $5::integer, $6::integer, $7::real,"
         " $8::text, $9::text, $10::integer, $11::text, $12::text, $13::bigint WHERE NOT EXISTS (SELECT 1 FROM earlier)"
         " RETURNING id)"
         " SELECT id FROM earlier UNION ALL SELECT id FROM added"},
        {"add_event_once",
         "WITH earlier AS (SELECT id FROM events WHERE userid = $4 AND received_at BETWEEN $7::bigint - $8::bigint AND $7"
         " AND gameid = $1 AND platform = $2 AND builddate = $3 AND event = $5 LIMIT 1),"
         " added AS (INSERT INTO events (gameid, platform, builddate, userid, event, address, received_at)"
         " SELECT $1::text, $2::text, $3::text, $4::text, $5::text, $6::text, $7::bigint WHERE NOT EXISTS (SELECT 1 FROM earlier)"
         " RETURNING id)"
         " SELECT id FROM earlier UNION ALL SELECT id FROM added"},
        // One client's posts are stored one at a time, so two copies sent at once are found as repeats.
        {"client_lock", "SELECT pg_advisory_xact_lock(1, hashtext($1))"},
        {"top", std::string("SELECT ") + kScoreColumns +
                    " FROM scores WHERE gameid = $1 AND ranked = 1 ORDER BY score DESC, id ASC LIMIT $2"},
        {"games", "SELECT gameid, COUNT(*), MAX(score) FROM scores WHERE ranked = 1 GROUP BY gameid ORDER BY gameid LIMIT $1"},
        {"events", "SELECT id, gameid, platform, builddate, userid, event, address, received_at FROM events"
                   " WHERE gameid = $1 ORDER BY id DESC LIMIT $2"},
        {"count", "SELECT COUNT(*) FROM scores WHERE gameid = $1"},
        {"find_unverified", "SELECT id FROM scores WHERE gameid = $1 AND userid = $2 AND score = $3 AND wave = $4 AND ranked = 1 AND received_at >= $5 AND id NOT IN (SELECT score_id FROM verified_scores) ORDER BY id DESC LIMIT 1"},
        {"mark_verified", "INSERT INTO verified_scores (score_id, daily_day, verified_at) VALUES ($1, $2, $3)"
                          " ON CONFLICT (score_id) DO NOTHING"},
        {"top_verified", std::string("SELECT ") + kScoreColumns +
                             " FROM scores JOIN verified_scores ON score_id = id WHERE gameid = $1 AND ranked = 1"
                             " AND ($2 < 0 OR daily_day = $2) ORDER BY score DESC, id ASC LIMIT $3"},
        {"version", "SELECT COALESCE(MAX(version), 0) FROM schema_migrations"},
    };
    return statements;
}

std::string WithIdColumn(std::string sql) {
    const std::string marker = "{ID}";
    // Searching on from the same position is enough to end the loop, as the inserted text does not
    // contain the marker.
    for (size_t at = sql.find(marker); at != std::string::npos; at = sql.find(marker, at))
        sql.replace(at, marker.size(), "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
    return sql;
}

// Expects a row selected with kScoreColumns. It leaves the verified flag alone; TopVerified sets
// that itself.
StoredScore ScoreFrom(const pqxx::row& r) {
    StoredScore s;
    s.id = r[0].as<int64_t>();
    s.gameid = r[1].c_str();
    s.platform = r[2].c_str();
    s.builddate = r[3].c_str();
    s.userid = r[4].c_str();
    s.entry.Score = r[5].as<int>();
    s.entry.Wave = r[6].as<int>();
    s.entry.Time = r[7].as<float>();
    s.entry.Extra = r[8].c_str();
    s.entry.Comment = r[9].c_str();
    s.ranked = r[10].as<int>() != 0;
    s.verdict = r[11].c_str();
    s.address = r[12].c_str();
    s.receivedAt = r[13].as<int64_t>();
    return s;
}

}  // namespace

// Holds only the connections not in use; a borrowed one belongs to the Run call that took it. The
// pool has no upper limit and grows to the largest number of calls that ran at once.
struct PostgresScoreStore::Pool {
    std::string                                   url;
    // Atomic because Writing and Check use it without taking the mutex.
    std::atomic<bool>                             writeFailed{false};
    // Guards idle only.
    std::mutex                                    mutex;
    std::vector<std::unique_ptr<pqxx::connection>> idle;

    // The statements name tables that the constructor sets up, so this must not be called before
    // the migrations are committed.
    std::unique_ptr<pqxx::connection> Connect() {
        auto c = std::make_unique<pqxx::connection>(url);
        for (const Prepared& p : Statements()) c->prepare(p.name, p.sql);
        return c;
    }

    // Runs `work` in one transaction on a pooled connection; a connection that broke is not kept.
    template <class Work>
    auto Run(Work work) {
        std::unique_ptr<pqxx::connection> c;
        {
            // Held just long enough to take a connection, never while connecting or running a
            // query, so a slow statement does not hold up other calls.
            std::lock_guard<std::mutex> lock(mutex);
            if (!idle.empty()) {
                c = std::move(idle.back());
                idle.pop_back();
            }
        }
        if (!c) c = Connect();
        try {
            pqxx::work tx(*c);
            // The result is stored before the commit, so work must return a value, not void, and
            // one that does not depend on the transaction staying open.
            auto answer = work(tx);
            // The connection goes back only after this succeeds. An exception that neither handler
            // below catches leaves it out of the pool, and it is closed when c goes out of scope.
            tx.commit();
            std::lock_guard<std::mutex> lock(mutex);
            idle.push_back(std::move(c));
            return answer;
        } catch (const pqxx::broken_connection& e) {
            throw std::runtime_error(std::string("postgresql connection lost: ") + e.what());
        } catch (const pqxx::sql_error& e) {
            // The statement failed but the connection is still usable. Unwinding has already
            // destroyed tx and so rolled it back, which leaves the connection free for the next
            // transaction.
            if (c->is_open()) {
                std::lock_guard<std::mutex> lock(mutex);
                idle.push_back(std::move(c));
            }
            // Writing recognises error classes by the start of this message, for example
            // "postgresql (53100", so the two must change together.
            throw std::runtime_error("postgresql (" + e.sqlstate() + "): " + e.what());
        }
    }
};

PostgresScoreStore::PostgresScoreStore(const std::string& url) : pool_(std::make_unique<Pool>()) {
    pool_->url = url;
    try {
        // A plain connection rather than Pool::Connect, whose statements name tables that may not
        // exist yet.
        pqxx::connection c(url);
        pqxx::work tx(c);
        // Held until the transaction ends. A second instance starting at the same time waits here,
        // then finds the versions recorded by the first and skips them.
        tx.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
        tx.exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)");
        for (const Migration& m : Migrations()) {
            if (!tx.exec_params("SELECT 1 FROM schema_migrations WHERE version = $1", m.version).empty()) continue;
            // PostgreSQL can roll back schema changes, and all pending migrations share this
            // transaction, so a failure in one undoes them all together with their version rows.
            tx.exec(WithIdColumn(m.sql));
            tx.exec_params("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, EXTRACT(EPOCH FROM now())::BIGINT)",
                           m.version);
        }
        tx.commit();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("postgresql: ") + e.what());
    }
}

PostgresScoreStore::~PostgresScoreStore() = default;

namespace {

// A write that fails for want of room or permission (SQLSTATE classes 53 insufficient resources and
// 58 system error, 25006 read-only transaction) marks the store read-only until a write succeeds.
template <class Write>
int64_t Writing(std::atomic<bool>& failed, Write write) {
    try {
        const int64_t id = write();
        // Reached only once the write has been committed, since Run commits before it returns.
        failed = false;
        return id;
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        // rfind with position 0 tests for a prefix. A lost connection has a message of another
        // form, so it leaves the flag as it was.
        if (what.rfind("postgresql (53", 0) == 0 || what.rfind("postgresql (58", 0) == 0 || what.rfind("postgresql (25006", 0) == 0)
            failed = true;
        throw;
    }
}

}  // namespace

int64_t PostgresScoreStore::AddScore(const StoredScore& s) {
    return Writing(pool_->writeFailed, [&] { return pool_->Run([&](pqxx::work& tx) {
        // Has to be a statement of its own. At the default isolation level each statement sees
        // what was committed before it began, so the insert that follows the wait sees a copy
        // stored by the previous holder. The lock lasts until the commit.
        tx.exec_prepared("client_lock", s.userid);
        // Yields exactly one row, from either the earlier post or the new one, which
        // exec_prepared1 insists on. A repeat therefore returns the first post's id, and that row
        // keeps its own verdict, ranked flag and address, as these are not compared. The window is
        // measured back from receivedAt, not from the database clock.
        return tx.exec_prepared1("add_score_once", s.gameid, s.platform, s.builddate, s.userid, s.entry.Score, s.entry.Wave,
                                 s.entry.Time, s.entry.Extra, s.entry.Comment, s.ranked ? 1 : 0, s.verdict, s.address,
                                 s.receivedAt, kRepeatSeconds)[0]
            .as<int64_t>();
    }); });
}

int64_t PostgresScoreStore::AddEvent(const StoredEvent& e) {
    return Writing(pool_->writeFailed, [&] { return pool_->Run([&](pqxx::work& tx) {
        // The same key as in AddScore, so one client's scores and events also wait for each other.
        tx.exec_prepared("client_lock", e.userid);
        return tx.exec_prepared1("add_event_once", e.gameid, e.platform, e.builddate, e.userid, e.event, e.address, e.receivedAt,
                                 kRepeatSeconds)[0]
            .as<int64_t>();
    }); });
}

std::optional<StoredScore> PostgresScoreStore::Best(const std::string& gameid) {
    std::vector<StoredScore> top = Top(gameid, 1);
    if (top.empty()) return std::nullopt;
    return top.front();
}

std::vector<StoredScore> PostgresScoreStore::Top(const std::string& gameid, int limit) {
    return pool_->Run([&](pqxx::work& tx) {
        std::vector<StoredScore> rows;
        // Only the upper end is limited. PostgreSQL refuses a negative LIMIT, so callers must pass
        // 0 or more.
        for (const pqxx::row& r : tx.exec_prepared("top", gameid, std::min(limit, kMaxListed))) rows.push_back(ScoreFrom(r));
        return rows;
    });
}

// Finds the newest ranked row with the same game, user, score and wave, received at or after since
// and not yet marked. Its id is what MarkVerified takes; once marked, the row is no longer found
// here.
std::optional<int64_t> PostgresScoreStore::FindUnverified(const StoredScore& like, int64_t since) {
    // The return type is spelled out because the two returns have different types.
    return pool_->Run([&](pqxx::work& tx) -> std::optional<int64_t> {
        const pqxx::result r = tx.exec_prepared("find_unverified", like.gameid, like.userid, like.entry.Score, like.entry.Wave, since);
        if (r.empty()) return std::nullopt;
        return r[0][0].as<int64_t>();
    });
}

void PostgresScoreStore::MarkVerified(int64_t scoreId, int dailyDay, int64_t at) {
    pool_->Run([&](pqxx::work& tx) {
        // Marking a score again changes nothing: the first mark keeps its day and time.
        tx.exec_prepared0("mark_verified", scoreId, dailyDay, at);
        // Gives Run a value to store; nobody reads it.
        return 0;
    });
}

std::vector<StoredScore> PostgresScoreStore::TopVerified(const std::string& gameid, int dailyDay, int limit) {
    return pool_->Run([&](pqxx::work& tx) {
        std::vector<StoredScore> rows;
        // With dailyDay 12 only scores marked for day 12 are listed; with -1 every verified score
        // of the game is.
        for (const pqxx::row& r : tx.exec_prepared("top_verified", gameid, dailyDay, std::min(limit, kMaxListed))) {
            rows.push_back(ScoreFrom(r));
            rows.back().verified = true;
        }
        return rows;
    });
}

std::vector<GameSummary> PostgresScoreStore::Games(int limit) {
    return pool_->Run([&](pqxx::work& tx) {
        std::vector<GameSummary> rows;
        // Only ranked scores are counted, so a game without any is left out and the maximum is
        // never null.
        for (const pqxx::row& r : tx.exec_prepared("games", std::min(limit, kMaxListed)))
            rows.push_back({r[0].c_str(), r[1].as<int64_t>(), r[2].as<int>()});
        return rows;
    });
}

std::vector<StoredEvent> PostgresScoreStore::Events(const std::string& gameid, int limit) {
    return pool_->Run([&](pqxx::work& tx) {
        // Newest first. The braces below fill StoredEvent by position, so the statement's columns
        // must keep the order of its members.
        std::vector<StoredEvent> rows;
        for (const pqxx::row& r : tx.exec_prepared("events", gameid, std::min(limit, kMaxListed)))
            rows.push_back({r[0].as<int64_t>(), r[1].c_str(), r[2].c_str(), r[3].c_str(), r[4].c_str(), r[5].c_str(),
                            r[6].c_str(), r[7].as<int64_t>()});
        return rows;
    });
}

int64_t PostgresScoreStore::CountScores(const std::string& gameid) {
    // Counts unranked scores too, unlike the totals from Games.
    return pool_->Run([&](pqxx::work& tx) { return tx.exec_prepared1("count", gameid)[0].as<int64_t>(); });
}

int PostgresScoreStore::SchemaVersion() {
    // Gives 0 when no migration is recorded.
    return pool_->Run([&](pqxx::work& tx) { return tx.exec_prepared1("version")[0].as<int>(); });
}

ScoreStore::Health PostgresScoreStore::Check() {
    try {
        // Going through Run also shows whether a connection can be had and a transaction
        // committed.
        const bool readOnly = pool_->Run([&](pqxx::work& tx) {
            // True on a standby server, or where transactions are read-only by setting.
            return tx.exec1("SELECT pg_is_in_recovery() OR current_setting('transaction_read_only') = 'on'")[0].as<bool>();
        });
        // A failed write keeps the answer at ReadOnly even while queries work, until AddScore or
        // AddEvent next succeeds.
        return readOnly || pool_->writeFailed ? Health::ReadOnly : Health::Ok;
    } catch (const std::exception&) {
        // Failures become a result here, so a caller needs no handler for a database that is down.
        return Health::Failing;
    }
}
