#include "engine/prefs/PrefsDatabase.h"

#include "engine/log/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Marks the file as ours, so that a database of another schema is recognised as such.
constexpr int         applicationId = 0x536B7276;  // "Skrv"
// 2 added the save number of each row ("written"), so that the last written of two rows of a key is known.
constexpr int         schemaVersion = 2;
constexpr const char* selectSql[]   = {"SELECT key, value, 0 FROM prefs",        // version 1
                                       "SELECT key, value, written FROM prefs"};  // version 2 and later
constexpr const char* upsertSql     = "INSERT OR REPLACE INTO prefs(key, value, written) VALUES (?1, ?2, ?3)";
constexpr const char* deleteSql     = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* damagedSuffix = ".damaged-";
constexpr const char* freshSuffix   = ".new";
// Files SQLite keeps next to the database; a stale one would be replayed into a fresh store.
constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

// One line per problem, whatever SQLite's message holds.
void Report(std::string line) {
    std::replace(line.begin(), line.end(), '\n', ' ');
    Log::Error("prefs", line);
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&)            = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* stmt = nullptr;
    int           code = SQLITE_OK;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Only what Write stores is accepted; anything else is a row this version does not understand.
bool ReadValue(sqlite3_stmt* stmt, int column, PrefsValue& value) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 number = sqlite3_column_int64(stmt, column);
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
            value = static_cast<int>(number);
            return true;
        }
        case SQLITE_FLOAT: value = static_cast<float>(sqlite3_column_double(stmt, column)); return true;
        case SQLITE_TEXT:  value = ColumnText(stmt, column); return true;
        // SQLite stores a bound NaN as NULL.
        case SQLITE_NULL:  value = std::numeric_limits<float>::quiet_NaN(); return true;
        default:           return false;
    }
}

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

int BindValue(sqlite3_stmt* stmt, int index, const PrefsValue& value) {
    if (const int* number = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, index, *number);
    if (const float* real = std::get_if<float>(&value)) return sqlite3_bind_double(stmt, index, *real);
    return BindText(stmt, index, std::get<std::string>(value));
}

std::string AsideName(const std::string& path) {
    std::string     base      = path + damagedSuffix + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string     candidate = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(candidate, error); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

bool MoveFile(const std::string& from, const std::string& to) {
    std::error_code error;
    if (!std::filesystem::exists(from, error)) return true;
    std::filesystem::rename(from, to, error);
    if (error) std::filesystem::remove(from, error);
    return !std::filesystem::exists(from, error);
}

// Moves the database and its companions aside; returns the new name of the database, "" on failure.
std::string MoveAside(const std::string& path) {
    std::string aside = AsideName(path);
    bool        moved = MoveFile(path, aside);
    for (const char* suffix : companionSuffixes) moved = MoveFile(path + suffix, aside + suffix) && moved;
    return moved ? aside : std::string();
}

// The value column has no declared type, so each value keeps the storage class it was bound with:
// that is the value's type.
std::string CreateSchemaSql() {
    return "BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value, written INTEGER) WITHOUT ROWID; "
           "PRAGMA application_id = " + std::to_string(applicationId) + "; "
           "PRAGMA user_version = " + std::to_string(schemaVersion) + "; COMMIT";
}

// A read-only folder cannot hold the -shm file a WAL store needs for reading; "immutable" reads
// without it, which is safe as nothing else writes the store meanwhile.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '?' || c == '#' || c == '%' || c < 0x21 || c > 0x7e) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

double Numeric(const PrefsValue& value, bool& numeric) {
    numeric = !std::holds_alternative<std::string>(value);
    if (const int* number = std::get_if<int>(&value)) return *number;
    if (const float* real = std::get_if<float>(&value)) return *real;
    return 0.0;
}

}  // namespace

struct PrefsDatabase::Status {
    enum class Kind { Ok, Damaged, Failed };

    static Status Ok() { return {Kind::Ok, {}}; }
    static Status Damaged(std::string reason) { return {Kind::Damaged, std::move(reason)}; }
    explicit operator bool() const { return kind == Kind::Ok; }

    Kind        kind;
    std::string reason;
};

struct PrefsDatabase::Row {
    PrefsValue value;
    long long  written = 0;

    // Whether `candidate`, read after this row, is the one to keep of the two.
    bool LosesTo(const Row& candidate, bool keepsLarger) const {
        bool         numeric = false, candidateNumeric = false;
        const double mine    = Numeric(value, numeric);
        const double theirs  = Numeric(candidate.value, candidateNumeric);
        if (keepsLarger && numeric && candidateNumeric) return theirs > mine;
        if (keepsLarger && numeric != candidateNumeric) return candidateNumeric;
        return candidate.written >= written;
    }
};

PrefsDatabase::~PrefsDatabase() {
    Close();
}

bool PrefsDatabase::Open(const std::string& filePath, const PrefsKeepsLarger& keepsLarger, PrefsEntries& entries,
                         bool& salvaged) {
    Close();
    entries.clear();
    salvaged = false;
    path     = filePath;
    std::error_code error;
    // A store is never empty once made, so a file of no bytes has lost what it held.
    if (std::filesystem::is_regular_file(filePath, error) && std::filesystem::file_size(filePath, error) == 0) {
        salvaged = true;
        return Salvage("empty file", keepsLarger, entries);
    }
    Status status = OpenFile(filePath, true);
    if (status) {
        mode_ = sqlite3_db_readonly(db, "main") == 1 ? Mode::Retry : Mode::Writable;
    } else if (status.kind == Status::Kind::Failed) {
        CloseWithoutCheckpoint();
        Status readOnly = OpenFile(filePath, false);
        if (readOnly) mode_ = Mode::Retry;
        else status = readOnly;
    }
    if (mode_ != Mode::Closed) status = Inspect(keepsLarger, entries);
    if (status) {
        if (mode_ == Mode::Retry)
            Report(path + " cannot be written; its values are read and changes are kept until it can be");
        return true;
    }
    if (status.kind == Status::Kind::Damaged) {
        salvaged = true;
        return Salvage(status.reason, keepsLarger, entries);
    }
    CloseWithoutCheckpoint();
    entries.clear();
    mode_ = Mode::Retry;
    Report("cannot use " + filePath + " (" + status.reason + "); keeping preferences in memory until it can be written");
    return false;
}

void PrefsDatabase::Close() {
    sqlite3_close_v2(db);
    db = nullptr;
    path.clear();
    mode_                = Mode::Closed;
    version              = 0;
    lastWritten          = 0;
    writeFailureReported = false;
}

// Without this, closing would checkpoint into a file that must be kept as found.
void PrefsDatabase::CloseWithoutCheckpoint() {
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
    db = nullptr;
}

// A store comes into being whole, made under another name and renamed, so an empty file in its place is
// never one of ours cut short: it lost what it held.
static void CreateFresh(const std::string& filePath) {
    std::error_code   error;
    const std::string fresh = filePath + freshSuffix;
    for (const std::string& stale : {fresh, fresh + "-journal"}) std::filesystem::remove(stale, error);
    // Without their database, SQLite's companions are stale and would be replayed into the new one.
    for (const char* suffix : companionSuffixes) std::filesystem::remove(filePath + suffix, error);
    sqlite3* db = nullptr;
    const std::string sql = CreateSchemaSql();
    bool made = sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    made = sqlite3_close(db) == SQLITE_OK && made;
    if (made) std::filesystem::rename(fresh, filePath, error);
    if (!made || error) std::filesystem::remove(fresh, error);
}

PrefsDatabase::Status PrefsDatabase::OpenFile(const std::string& filePath, bool writable) {
    std::error_code error;
    if (writable && !std::filesystem::exists(filePath, error) && !error) CreateFresh(filePath);
    const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    int       code  = sqlite3_open_v2(filePath.c_str(), &db, flags, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // FULL syncs the log at every commit, so a completed Save survives power loss, not only a crash;
        // the fullfsync pragmas make that hold on Apple systems too, where a plain fsync leaves the cache.
        code = sqlite3_exec(db, "PRAGMA synchronous = FULL; PRAGMA fullfsync = ON; PRAGMA checkpoint_fullfsync = ON; "
                                "SELECT count(*) FROM sqlite_schema",
                            nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK || writable) return FromCode(code);
    CloseWithoutCheckpoint();
    code = sqlite3_open_v2(ImmutableUri(filePath).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    return FromCode(code);
}

bool PrefsDatabase::ReopenWritable() {
    if (mode_ != Mode::Retry) return mode_ == Mode::Writable;
    const std::string filePath = path;
    CloseWithoutCheckpoint();
    Status status = OpenFile(filePath, true);
    if (status && sqlite3_db_readonly(db, "main") == 1) status = {Status::Kind::Failed, "read-only"};
    PrefsEntries ignored;
    mode_ = Mode::Writable;
    if (status) status = Inspect(nullptr, ignored);
    if (status && mode_ == Mode::Writable) return true;
    CloseWithoutCheckpoint();
    if (mode_ == Mode::Writable) mode_ = Mode::Retry;
    return false;
}

// Reads everything before anything is written, so a damaged or newer file is kept as found.
PrefsDatabase::Status PrefsDatabase::Inspect(const PrefsKeepsLarger& keepsLarger, PrefsEntries& entries) {
    Status status = IntegrityCheck();
    if (!status) return status;
    int objects = 0, appId = 0;
    {
        // Finished before anything is written: WAL cannot be switched on under a running statement.
        Statement header(db, "SELECT (SELECT count(*) FROM sqlite_schema), (SELECT * FROM pragma_application_id), "
                             "(SELECT * FROM pragma_user_version)");
        if (header.code != SQLITE_OK) return FromCode(header.code);
        int code = sqlite3_step(header.stmt);
        if (code != SQLITE_ROW) return FromCode(code);
        objects = sqlite3_column_int(header.stmt, 0);
        appId   = sqlite3_column_int(header.stmt, 1);
        version = sqlite3_column_int(header.stmt, 2);
    }
    const bool fresh = objects == 0 && appId == 0 && version == 0;
    if (fresh && mode_ != Mode::Writable) return Status::Ok();
    if (fresh) status = CreateSchema();
    else if (appId != applicationId || version < 1) return Status::Damaged("not a preferences store");
    if (!status) return status;
    if (version > schemaVersion && mode_ != Mode::Frozen) {
        Report(path + " was written by a newer version of the game; reading what this version knows, "
                      "leaving the file unchanged");
        CloseWithoutCheckpoint();
        mode_  = Mode::Frozen;
        status = OpenFile(path, false);
        if (!status) return status;
    }
    std::map<std::string, Row, std::less<>> rows;
    int                                     skipped = 0;
    status = ReadRows(rows, keepsLarger, false, skipped);
    if (!status) return status;
    for (auto& [key, row] : rows) entries.insert_or_assign(key, std::move(row.value));
    if (skipped > 0)
        Report("skipped " + std::to_string(skipped) + " row(s) of " + path + " holding values of an unexpected type");
    if (mode_ != Mode::Writable) return Status::Ok();
    status = Upgrade();
    // A store where WAL is unavailable still commits atomically through the rollback journal.
    if (status) status = Exec("PRAGMA journal_mode = WAL");
    if (!status && status.kind != Status::Kind::Damaged) {
        mode_ = Mode::Retry;
        return Status::Ok();
    }
    return status;
}

// The full check, since the quick one does not check the order of keys: a flipped bit in a key passes
// it and would let a save add a second row of a key.
PrefsDatabase::Status PrefsDatabase::IntegrityCheck() {
    Statement check(db, "PRAGMA integrity_check(1)");
    if (check.code != SQLITE_OK) return FromCode(check.code);
    int code = sqlite3_step(check.stmt);
    if (code != SQLITE_ROW) return FromCode(code);
    std::string verdict = ColumnText(check.stmt, 0);
    if (verdict == "ok") return Status::Ok();
    return Status::Damaged("integrity_check: " + verdict.substr(0, verdict.find('\n')));
}

// An empty database where the store was meant to be made (an older version's cut-short first start).
PrefsDatabase::Status PrefsDatabase::CreateSchema() {
    Status status = Exec(CreateSchemaSql().c_str());
    if (status) version = schemaVersion;
    return status;
}

PrefsDatabase::Status PrefsDatabase::Upgrade() {
    if (version != 1) return Status::Ok();
    Status status = Exec("BEGIN; ALTER TABLE prefs ADD COLUMN written INTEGER; PRAGMA user_version = 2; COMMIT");
    if (!status && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (status) version = 2;
    return status;
}

// Salvaging, a scan stops at the first unreadable page. A second one from the far end reads what lies
// beyond it, and seeks into the key space from every two-character start read the leaves between, each
// until it fails or meets a row already read.
PrefsDatabase::Status PrefsDatabase::ReadRows(std::map<std::string, Row, std::less<>>& rows,
                                              const PrefsKeepsLarger& keepsLarger, bool salvaging, int& skipped) {
    const std::string select = selectSql[version == 1 ? 0 : 1];
    auto scan = [&](sqlite3_stmt* statement, const std::string* from) {
        sqlite3_reset(statement);
        if (from) BindText(statement, 1, *from);
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            Row row;
            if (sqlite3_column_type(statement, 0) != SQLITE_TEXT || !ReadValue(statement, 1, row.value)) {
                if (!from) ++skipped;
                continue;
            }
            row.written        = sqlite3_column_int64(statement, 2);
            lastWritten        = std::max(lastWritten, row.written);
            std::string key    = ColumnText(statement, 0);
            const bool  larger = keepsLarger && keepsLarger(key);
            auto [kept, added] = rows.try_emplace(std::move(key), row);
            if (!added && from) break;
            if (!added && kept->second.LosesTo(row, larger)) kept->second = std::move(row);
        }
        return code == SQLITE_DONE || code == SQLITE_ROW ? Status::Ok() : FromCode(code);
    };
    Statement forward(db, select.c_str());
    if (forward.code != SQLITE_OK) return FromCode(forward.code);
    Status status = scan(forward.stmt, nullptr);
    if (status || !salvaging) return status;
    Statement backward(db, (select + " ORDER BY key DESC").c_str());
    if (backward.code == SQLITE_OK && scan(backward.stmt, nullptr)) return Status::Ok();
    Statement seek(db, (select + " WHERE key >= ?1").c_str());
    if (seek.code != SQLITE_OK) return status;
    constexpr char first = ' ', last = '~';
    std::string    from(2, first);
    for (char a = first; a <= last; ++a)
        for (char b = first; b <= last; ++b) {
            from[0] = a;
            from[1] = b;
            scan(seek.stmt, &from);
        }
    return status;
}

bool PrefsDatabase::Salvage(const std::string& reason, const PrefsKeepsLarger& keepsLarger, PrefsEntries& entries) {
    std::map<std::string, Row, std::less<>> rows;
    int                                     skipped = 0;
    if (db) {
        // Lets SQLite read a file shorter than its header says (it still refuses to write through it).
        Exec("PRAGMA writable_schema = ON");
        // A store of the first version has no save numbers.
        Statement probe(db, "SELECT written FROM prefs LIMIT 0");
        version = probe.code == SQLITE_OK ? schemaVersion : 1;
        ReadRows(rows, keepsLarger, true, skipped);
    }
    CloseWithoutCheckpoint();
    for (const auto& [key, row] : rows) entries.insert_or_assign(key, row.value);
    const std::string found = std::to_string(rows.size()) + " value(s)";
    const std::string aside = MoveAside(path);
    if (aside.empty()) {
        mode_ = Mode::Frozen;
        Report(path + " is damaged (" + reason + ") and could not be moved aside; keeping its " + found +
               " in memory, the file is left as it is");
        return true;
    }
    mode_         = Mode::Writable;
    Status status = OpenFile(path, true);
    if (status) status = Inspect(nullptr, entries);
    if (status) status = WriteRows(rows);
    if (!status) {
        CloseWithoutCheckpoint();
        mode_ = Mode::Retry;
        Report(path + " is damaged (" + reason + "); kept it as " + aside + " but a fresh store cannot be made (" +
               status.reason + "); keeping its " + found + " in memory");
        return true;
    }
    Report(path + " is damaged (" + reason + "); kept it as " + aside + " and saved the " + found +
           " that could be read into a fresh store");
    return true;
}

PrefsDatabase::Status PrefsDatabase::WriteRows(const std::map<std::string, Row, std::less<>>& rows) {
    Status status = Exec("BEGIN IMMEDIATE");
    if (!status) return status;
    Statement upsert(db, upsertSql);
    if (upsert.code != SQLITE_OK) return FromCode(upsert.code);
    for (const auto& [key, row] : rows) {
        int code = BindText(upsert.stmt, 1, key);
        if (code == SQLITE_OK) code = BindValue(upsert.stmt, 2, row.value);
        if (code == SQLITE_OK) code = sqlite3_bind_int64(upsert.stmt, 3, row.written);
        if (code == SQLITE_OK) code = sqlite3_step(upsert.stmt);
        sqlite3_reset(upsert.stmt);
        if (code != SQLITE_DONE) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return FromCode(code);
        }
    }
    return Exec("COMMIT");
}

bool PrefsDatabase::Write(bool clearAll, const PrefsKeys& changedKeys, const PrefsEntries& entries) {
    if (!db || mode_ != Mode::Writable) return false;
    Status status = WriteChanges(clearAll, changedKeys, entries);
    if (status) {
        writeFailureReported = false;
        return true;
    }
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!writeFailureReported) Report("saving to " + path + " failed (" + status.reason + "); changes kept in memory");
    writeFailureReported = true;
    return false;
}

PrefsDatabase::Status PrefsDatabase::WriteChanges(bool clearAll, const PrefsKeys& changedKeys,
                                                  const PrefsEntries& entries) {
    Status status = Exec("BEGIN IMMEDIATE");
    if (status && clearAll) status = Exec("DELETE FROM prefs");
    if (!status) return status;
    Statement upsert(db, upsertSql);
    Statement erase(db, deleteSql);
    if (upsert.code != SQLITE_OK) return FromCode(upsert.code);
    if (erase.code != SQLITE_OK) return FromCode(erase.code);
    const long long saveNumber = lastWritten + 1;
    for (const std::string& key : changedKeys) {
        auto       entry = entries.find(key);
        Statement& write = entry == entries.end() ? erase : upsert;
        int        code  = BindText(write.stmt, 1, key);
        if (code == SQLITE_OK && entry != entries.end()) code = BindValue(write.stmt, 2, entry->second);
        if (code == SQLITE_OK && entry != entries.end()) code = sqlite3_bind_int64(write.stmt, 3, saveNumber);
        if (code == SQLITE_OK) code = sqlite3_step(write.stmt);
        sqlite3_reset(write.stmt);
        if (code != SQLITE_DONE) return FromCode(code);
    }
    status = Exec("COMMIT");
    if (status) lastWritten = saveNumber;
    return status;
}

PrefsDatabase::Status PrefsDatabase::Exec(const char* sql) {
    return FromCode(sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

PrefsDatabase::Status PrefsDatabase::FromCode(int code) const {
    if (code == SQLITE_OK) return Status::Ok();
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    int         kind   = code & 0xff;
    bool        damage = kind == SQLITE_CORRUPT || kind == SQLITE_NOTADB;
    return {damage ? Status::Kind::Damaged : Status::Kind::Failed, reason};
}

}  // namespace engine
