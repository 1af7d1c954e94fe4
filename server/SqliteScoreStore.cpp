#include "server/SqliteScoreStore.h"

#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <future>
#include <stdexcept>

namespace {

constexpr int kBusyTimeoutMs = 5000;  // another process holding the write lock
// Statement::Score reads these by position, id as column 0 to received_at as column 13, so a
// change of order here needs the same change there. TopVerified uses the bare names in a join, so
// verified_scores must not gain a column with one of these names.
const char* const kScoreColumns =
    "id, gameid, platform, builddate, userid, score, wave, time_s, extra, comment, ranked, verdict, address, received_at";

// Turns "id {ID}, score" into "id INTEGER PRIMARY KEY, score". A column declared so is SQLite's
// alias for the rowid, which is the number sqlite3_last_insert_rowid returns.
std::string WithIdColumn(std::string sql) {
    const std::string marker = "{ID}";
    for (size_t at = sql.find(marker); at != std::string::npos; at = sql.find(marker, at))
        sql.replace(at, marker.size(), "INTEGER PRIMARY KEY");
    return sql;
}

}  // namespace

// One prepared statement: bind by position from 1, step, read columns from 0; finalised on scope exit.
class SqliteScoreStore::Statement {
public:
    Statement(const SqliteScoreStore& store, const std::string& sql) : store_(store) {
        // A constructor that throws gets no destructor call, but nothing leaks: a failed prepare
        // leaves stmt_ null.
        if (sqlite3_prepare_v2(store.db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) store.Fail("prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string may be bound.
        sqlite3_bind_text(stmt_, ++bound_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // A plain int converts equally well to int64_t and double, which makes the call ambiguous;
    // hence the int64_t{...} at the callers.
    Statement& Bind(int64_t value) {
        sqlite3_bind_int64(stmt_, ++bound_, value);
        return *this;
    }
    Statement& Bind(double value) {
        sqlite3_bind_double(stmt_, ++bound_, value);
        return *this;
    }
    // An INSERT does its work in one call and gives false, so callers that write ignore the
    // result; errors leave as exceptions.
    bool Step() {  // true while a row is there
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) store_.Fail("step");
        return false;
    }
    int64_t     Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    double      Real(int column) const { return sqlite3_column_double(stmt_, column); }
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        // The text is fetched before its length, so the byte count is that of the UTF-8 form. A
        // NULL column reads as an empty string.
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    StoredScore Score() const {
        StoredScore s;
        s.id = Int(0);
        s.gameid = Text(1);
        s.platform = Text(2);
        s.builddate = Text(3);
        s.userid = Text(4);
        s.entry.Score = static_cast<int>(Int(5));
        s.entry.Wave = static_cast<int>(Int(6));
        s.entry.Time = static_cast<float>(Real(7));
        s.entry.Extra = Text(8);
        s.entry.Comment = Text(9);
        s.ranked = Int(10) != 0;
        s.verdict = Text(11);
        s.address = Text(12);
        s.receivedAt = Int(13);
        return s;
    }

private:
    const SqliteScoreStore& store_;
    sqlite3_stmt*           stmt_ = nullptr;
    int                     bound_ = 0;
};

SqliteScoreStore::SqliteScoreStore(const std::string& path) : path_(path) {
    // SQLite would take an empty name as a request for a temporary database, deleted on close, and
    // the scores would be lost without an error.
    if (path.empty()) throw std::runtime_error("sqlite: needs a file path (sqlite:scores.db)");
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still hands back a connection, which carries the message and has
        // to be closed; it is null only when memory ran out.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
        Execute("PRAGMA journal_mode=WAL");
        // Unlike WAL mode, which the file remembers, this setting and the size limit belong to the
        // connection and must be made at each open.
        Execute("PRAGMA synchronous=FULL");
        Execute("PRAGMA journal_size_limit=" + std::to_string(kWalBytes));
        Migrate();
    } catch (...) {
        // The destructor does not run when the constructor throws, so the connection is closed
        // here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

// sqlite3_close refuses while statements are unfinalised; each Statement is a local of one call,
// so none is left by now.
SqliteScoreStore::~SqliteScoreStore() { sqlite3_close(db_); }

// Why a write to the file failed, looked for where it can be seen afterwards (SQLite's own errno
// is gone by then): the file system, its free space, the process's file-size limit.
std::string SqliteScoreStore::DiskReason() const {
    const size_t slash = path_.rfind('/');
    // The folder of "scores.db" is ".", of "/scores.db" it is "/", and of "data/scores.db" it is
    // "data".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    struct statvfs fs{};
    if (::statvfs(folder.c_str(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY) return std::strerror(EROFS);
        // Less free space than a full-sized WAL counts as a full disk: 1000 free blocks of 4096
        // bytes are 4096000, below the 4194304 of kWalBytes.
        if (static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize < kWalBytes) return std::strerror(ENOSPC);
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        for (const std::string& file : {path_, path_ + "-wal"}) {
            struct stat st{};
            // A file within 65536 bytes of the limit counts as having reached it, because the
            // write that failed did not make it grow. With a limit of 1048576, a file of 983040
            // bytes is the first to match.
            if (::stat(file.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_size) + 65536 >= limit.rlim_cur)
                return std::strerror(EFBIG);
        }
    }
    return "";
}

// The message and code are those of the connection's latest call, so this must run before another
// SQLite call replaces them, and with mutex_ held once the store is shared.
void SqliteScoreStore::Fail(const char* what) const {
    std::string why = std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_);
    const int code = sqlite3_errcode(db_);
    if (code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN || code == SQLITE_READONLY) {
        const std::string reason = DiskReason();
        if (!reason.empty()) why += " (" + reason + ")";
    }
    throw std::runtime_error(why);
}

// sqlite3_exec runs every statement in the string, whereas Statement compiles just the first, so
// migrations with several statements must come through here.
void SqliteScoreStore::Execute(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail("exec");
}

// Each step runs in one immediate transaction with its version row, so two processes opening the
// same new file apply it once.
void SqliteScoreStore::Migrate() {
    Execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)");
    for (const Migration& m : Migrations()) {
        // IMMEDIATE takes the write lock before the version is looked up; a second process waits
        // here and then finds the row already there.
        Execute("BEGIN IMMEDIATE");
        try {
            Statement have(*this, "SELECT 1 FROM schema_migrations WHERE version = ?");
            if (!have.Bind(int64_t{m.version}).Step()) {
                Execute(WithIdColumn(m.sql));
                // strftime gives the Unix seconds as text; the integer affinity of the BIGINT
                // column stores them as a number.
                Statement done(*this, "INSERT INTO schema_migrations (version, applied_at) VALUES (?, strftime('%s','now'))");
                done.Bind(int64_t{m.version}).Step();
            }
            Execute("COMMIT");
        } catch (...) {
            // Called directly, not through Execute, so that a failing rollback cannot replace the
            // exception being passed on.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

// Lives on the stack of the thread inside Commit, while queue_ and the batch hold bare pointers to
// it. That thread must not return before finished is set.
struct SqliteScoreStore::Write {
    std::function<int64_t()> insert;
    std::promise<int64_t>    done;
    bool                     finished = false;  // under queueMutex_
};

// Whoever finds no commit under way commits every write waiting by then, its own among them, in one
// transaction, then hands over: a writer still waiting takes the next batch, so no caller is held
// longer than the batch before its own and its own.
int64_t SqliteScoreStore::Commit(std::function<int64_t()> insert) {
    Write mine{std::move(insert), {}};
    std::future<int64_t> result = mine.done.get_future();
    std::unique_lock<std::mutex> queue(queueMutex_);
    queue_.push_back(&mine);
    // If this write is still unfinished when committing_ is false, it is still in queue_, because
    // a batch is marked finished in the same locked section that clears committing_. The swap
    // below therefore always takes it along.
    queueReady_.wait(queue, [&] { return mine.finished || !committing_; });
    if (mine.finished) {
        queue.unlock();
        return result.get();
    }
    committing_ = true;
    std::vector<Write*> batch;
    batch.swap(queue_);
    // Released before the disk work, so that new writers can join the next batch meanwhile.
    queue.unlock();
    std::vector<std::pair<int64_t, std::exception_ptr>> outcomes(batch.size());
    std::exception_ptr failed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Has to come before BEGIN, as a checkpoint cannot run inside an open write transaction.
        // Its result is ignored: the transaction that follows shows whether writing works again.
        if (writeFailed_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        try {
            Execute("BEGIN IMMEDIATE");
            for (size_t i = 0; i < batch.size(); ++i) {
                try {
                    outcomes[i].first = batch[i]->insert();
                } catch (...) {
                    // One failing insert does not stop the others. If the second of three throws
                    // and COMMIT succeeds, the first and third callers get their ids and the
                    // second gets its exception.
                    outcomes[i].second = std::current_exception();
                }
            }
            Execute("COMMIT");
            writeFailed_ = false;
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            failed = std::current_exception();
            const int code = sqlite3_errcode(db_);
            if (code != SQLITE_BUSY && code != SQLITE_LOCKED) writeFailed_ = true;
        }
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        // Results are handed out after COMMIT, as an id from a transaction that was rolled back
        // would name no row. A failed transaction overrides each insert's own outcome.
        const std::exception_ptr error = failed ? failed : outcomes[i].second;
        if (error) batch[i]->done.set_exception(error);
        else batch[i]->done.set_value(outcomes[i].first);
    }
    queue.lock();
    for (Write* w : batch) w->finished = true;
    committing_ = false;
    queue.unlock();
    // After the unlock the batch's pointers may dangle, since their owners can return. All waiters
    // are woken because finished writers and the next committer share this condition; waking one
    // finished writer alone could leave the queue with nobody to commit it.
    queueReady_.notify_all();
    return result.get();
}

int64_t SqliteScoreStore::AddScore(const StoredScore& s) {
    // Capturing s by reference works because Commit blocks until the insert has run, even when
    // another thread runs it.
    return Commit([this, &s] { return InsertScore(s); });
}

int64_t SqliteScoreStore::AddEvent(const StoredEvent& e) {
    return Commit([this, &e] { return InsertEvent(e); });
}

// Ranked, verdict and address are not compared, so the same score sent again from another address
// still counts as a repeat. Both ends of the time window are included.
int64_t SqliteScoreStore::Repeated(const StoredScore& s) {
    Statement same(*this,
                   "SELECT id FROM scores WHERE userid = ? AND received_at BETWEEN ? AND ? AND gameid = ? AND platform = ?"
                   " AND builddate = ? AND score = ? AND wave = ? AND time_s = ? AND extra = ? AND comment = ? LIMIT 1");
    same.Bind(s.userid).Bind(s.receivedAt - kRepeatSeconds).Bind(s.receivedAt).Bind(s.gameid).Bind(s.platform).Bind(s.builddate)
        .Bind(int64_t{s.entry.Score}).Bind(int64_t{s.entry.Wave}).Bind(static_cast<double>(s.entry.Time)).Bind(s.entry.Extra)
        .Bind(s.entry.Comment);
    return same.Step() ? same.Int(0) : 0;
}

int64_t SqliteScoreStore::Repeated(const StoredEvent& e) {
    Statement same(*this,
                   "SELECT id FROM events WHERE userid = ? AND received_at BETWEEN ? AND ? AND gameid = ? AND platform = ?"
                   " AND builddate = ? AND event = ? LIMIT 1");
    same.Bind(e.userid).Bind(e.receivedAt - kRepeatSeconds).Bind(e.receivedAt).Bind(e.gameid).Bind(e.platform).Bind(e.builddate)
        .Bind(e.event);
    return same.Step() ? same.Int(0) : 0;
}

int64_t SqliteScoreStore::InsertScore(const StoredScore& s) {
    // This looks through the same connection and transaction, so it also sees rows added earlier
    // in the batch: two equal posts committed together give one row and the same id.
    if (const int64_t earlier = Repeated(s)) return earlier;
    Statement insert(*this,
                     "INSERT INTO scores (gameid, platform, builddate, userid, score, wave, time_s, extra, comment,"
                     " ranked, verdict, address, received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.Bind(s.gameid).Bind(s.platform).Bind(s.builddate).Bind(s.userid).Bind(int64_t{s.entry.Score})
        .Bind(int64_t{s.entry.Wave}).Bind(static_cast<double>(s.entry.Time)).Bind(s.entry.Extra).Bind(s.entry.Comment)
        .Bind(int64_t{s.ranked ? 1 : 0}).Bind(s.verdict).Bind(s.address).Bind(s.receivedAt).Step();
    // The number is per connection, and mutex_ is held for the whole batch, so no other insert can
    // come between.
    return sqlite3_last_insert_rowid(db_);
}

int64_t SqliteScoreStore::InsertEvent(const StoredEvent& e) {
    if (const int64_t earlier = Repeated(e)) return earlier;
    Statement insert(*this,
                     "INSERT INTO events (gameid, platform, builddate, userid, event, address, received_at)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.Bind(e.gameid).Bind(e.platform).Bind(e.builddate).Bind(e.userid).Bind(e.event).Bind(e.address)
        .Bind(e.receivedAt).Step();
    return sqlite3_last_insert_rowid(db_);
}

std::optional<StoredScore> SqliteScoreStore::Best(const std::string& gameid) {
    // Top takes mutex_, which is not recursive; locking it here as well would deadlock.
    std::vector<StoredScore> top = Top(gameid, 1);
    if (top.empty()) return std::nullopt;
    return top.front();
}

std::vector<StoredScore> SqliteScoreStore::Top(const std::string& gameid, int limit) {
    // Declared before the Statement, so the statement is finalised while the lock is still held.
    std::lock_guard<std::mutex> lock(mutex_);
    // Equal scores rank by age: with 500 points in rows 3 and 7, row 3 comes first.
    Statement query(*this, std::string("SELECT ") + kScoreColumns +
                               " FROM scores WHERE gameid = ? AND ranked = 1 ORDER BY score DESC, id ASC LIMIT ?");
    query.Bind(gameid).Bind(int64_t{std::min(limit, kMaxListed)});
    std::vector<StoredScore> rows;
    while (query.Step()) rows.push_back(query.Score());
    return rows;
}

// Picks the newest ranked match at or after since that has no verification mark yet, so several
// equal scores can be marked one after another.
std::optional<int64_t> SqliteScoreStore::FindUnverified(const StoredScore& like, int64_t since) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement query(*this, "SELECT id FROM scores WHERE gameid = ? AND userid = ? AND score = ? AND wave = ? AND ranked = 1 AND received_at >= ? AND id NOT IN (SELECT score_id FROM verified_scores) ORDER BY id DESC LIMIT 1");
    query.Bind(like.gameid).Bind(like.userid).Bind(int64_t{like.entry.Score}).Bind(int64_t{like.entry.Wave}).Bind(since);
    if (!query.Step()) return std::nullopt;
    return query.Int(0);
}

void SqliteScoreStore::MarkVerified(int64_t scoreId, int dailyDay, int64_t at) {
    Commit([this, scoreId, dailyDay, at] {
        // A row that would break a uniqueness rule of the table is skipped without an error. The
        // returned id merely satisfies Commit's signature.
        Statement insert(*this, "INSERT OR IGNORE INTO verified_scores (score_id, daily_day, verified_at) VALUES (?, ?, ?)");
        insert.Bind(scoreId).Bind(int64_t{dailyDay}).Bind(at).Step();
        return scoreId;
    });
}

std::vector<StoredScore> SqliteScoreStore::TopVerified(const std::string& gameid, int dailyDay, int limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The day is bound twice, once for each test: -1 makes the first true and lets all days
    // through, while 20 leaves just the rows of day 20.
    Statement query(*this, std::string("SELECT ") + kScoreColumns +
                               " FROM scores JOIN verified_scores ON score_id = id WHERE gameid = ? AND ranked = 1"
                               " AND (? < 0 OR daily_day = ?) ORDER BY score DESC, id ASC LIMIT ?");
    query.Bind(gameid).Bind(int64_t{dailyDay}).Bind(int64_t{dailyDay}).Bind(int64_t{std::min(limit, kMaxListed)});
    std::vector<StoredScore> rows;
    while (query.Step()) {
        rows.push_back(query.Score());
        rows.back().verified = true;
    }
    return rows;
}

std::vector<GameSummary> SqliteScoreStore::Games(int limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A game whose scores are all unranked does not appear, and the count covers ranked rows
    // alone.
    Statement query(*this,
                    "SELECT gameid, COUNT(*), MAX(score) FROM scores WHERE ranked = 1 GROUP BY gameid ORDER BY gameid LIMIT ?");
    query.Bind(int64_t{std::min(limit, kMaxListed)});
    std::vector<GameSummary> rows;
    while (query.Step()) rows.push_back({query.Text(0), query.Int(1), static_cast<int>(query.Int(2))});
    return rows;
}

std::vector<StoredEvent> SqliteScoreStore::Events(const std::string& gameid, int limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement query(*this,
                    "SELECT id, gameid, platform, builddate, userid, event, address, received_at FROM events"
                    " WHERE gameid = ? ORDER BY id DESC LIMIT ?");
    query.Bind(gameid).Bind(int64_t{std::min(limit, kMaxListed)});
    std::vector<StoredEvent> rows;
    while (query.Step())
        rows.push_back({query.Int(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4), query.Text(5),
                        query.Text(6), query.Int(7)});
    return rows;
}

int64_t SqliteScoreStore::CountScores(const std::string& gameid) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Unlike Top and Games, this counts unranked rows too. COUNT gives a row even for an unknown
    // game, so the result of Step needs no check.
    Statement query(*this, "SELECT COUNT(*) FROM scores WHERE gameid = ?");
    query.Bind(gameid).Step();
    return query.Int(0);
}

int SqliteScoreStore::SchemaVersion() {
    std::lock_guard<std::mutex> lock(mutex_);
    // MAX over an empty table is NULL, which COALESCE turns into version 0.
    Statement query(*this, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    query.Step();
    return static_cast<int>(query.Int(0));
}

ScoreStore::Health SqliteScoreStore::Check() {
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        Statement query(*this, "SELECT COUNT(*) FROM schema_migrations");
        if (!query.Step()) return Health::Failing;
        // The read above comes first, so a connection that cannot even read reports Failing. After
        // a failed write this stays ReadOnly until a later batch commits, even if space has
        // returned by then.
        if (sqlite3_db_readonly(db_, "main") == 1 || writeFailed_) return Health::ReadOnly;
        return Health::Ok;
    } catch (const std::exception&) {
        return Health::Failing;
    }
}
