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
constexpr int         schemaVersion = 1;
constexpr const char* selectAllSql  = "SELECT key, value FROM prefs";
constexpr const char* upsertSql     = "INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)";
constexpr const char* deleteSql     = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* damagedSuffix = ".damaged-";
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

// Only what Write stores is accepted; anything else means the file is not what we wrote.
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

}  // namespace

struct PrefsDatabase::Status {
    enum class Kind { Ok, Damaged, Failed };

    static Status Ok() { return {Kind::Ok, {}}; }
    static Status Damaged(std::string reason) { return {Kind::Damaged, std::move(reason)}; }
    explicit operator bool() const { return kind == Kind::Ok; }

    Kind        kind;
    std::string reason;
};

PrefsDatabase::~PrefsDatabase() {
    Close();
}

bool PrefsDatabase::Open(const std::string& filePath, PrefsEntries& entries) {
    Close();
    constexpr int tries = 2;  // the file as found, then a fresh one in place of a damaged one
    for (int attempt = 1; attempt <= tries; ++attempt) {
        entries.clear();
        Status status = TryOpen(filePath, entries);
        if (status) {
            path = filePath;
            return true;
        }
        // Without this, closing would checkpoint into the damaged file and delete its -wal and -shm.
        if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
        if (status.kind != Status::Kind::Damaged || attempt == tries) {
            Report("cannot use " + filePath + " (" + status.reason + "); keeping preferences in memory only");
            break;
        }
        std::string aside = MoveAside(filePath);
        if (aside.empty()) {
            Report(filePath + " is damaged (" + status.reason +
                   ") and could not be moved aside; keeping preferences in memory only");
            break;
        }
        Report(filePath + " is damaged (" + status.reason + "); moved it to " + aside +
               " and started a fresh store");
    }
    entries.clear();
    return false;
}

void PrefsDatabase::Close() {
    sqlite3_close_v2(db);
    db = nullptr;
    path.clear();
    writeFailureReported = false;
}

bool PrefsDatabase::Write(bool clearAll, const PrefsKeys& changedKeys, const PrefsEntries& entries) {
    if (!db) return false;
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

PrefsDatabase::Status PrefsDatabase::TryOpen(const std::string& filePath, PrefsEntries& entries) {
    int code = sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return FromCode(code);
    sqlite3_extended_result_codes(db, 1);
    // Nothing is written before the file has proven sound, so a damaged file is moved aside as found.
    using Step = Status (PrefsDatabase::*)();
    for (Step step : {&PrefsDatabase::Configure, &PrefsDatabase::QuickCheck, &PrefsDatabase::CheckOrCreateSchema,
                      &PrefsDatabase::EnableWal}) {
        Status status = (this->*step)();
        if (!status) return status;
    }
    return Load(entries);
}

// FULL syncs the log at every commit, so a completed Save survives power loss, not only a crash; the
// fullfsync pragmas make that hold on Apple systems too, where a plain fsync leaves the drive cache.
PrefsDatabase::Status PrefsDatabase::Configure() {
    return Exec("PRAGMA synchronous = FULL; PRAGMA fullfsync = ON; PRAGMA checkpoint_fullfsync = ON");
}

PrefsDatabase::Status PrefsDatabase::QuickCheck() {
    Statement check(db, "PRAGMA quick_check");
    if (check.code != SQLITE_OK) return FromCode(check.code);
    int code = sqlite3_step(check.stmt);
    if (code != SQLITE_ROW) return FromCode(code);
    std::string verdict = ColumnText(check.stmt, 0);
    if (verdict == "ok") return Status::Ok();
    return Status::Damaged("quick_check: " + verdict.substr(0, verdict.find('\n')));
}

PrefsDatabase::Status PrefsDatabase::CheckOrCreateSchema() {
    Statement header(db, "SELECT (SELECT count(*) FROM sqlite_schema), (SELECT * FROM pragma_application_id), "
                         "(SELECT * FROM pragma_user_version)");
    if (header.code != SQLITE_OK) return FromCode(header.code);
    int code = sqlite3_step(header.stmt);
    if (code != SQLITE_ROW) return FromCode(code);
    int objects = sqlite3_column_int(header.stmt, 0);
    int appId   = sqlite3_column_int(header.stmt, 1);
    int version = sqlite3_column_int(header.stmt, 2);
    if (objects == 0 && appId == 0 && version == 0) return CreateSchema();
    if (appId != applicationId || version != schemaVersion) return Status::Damaged("not a preferences store");
    Statement probe(db, selectAllSql);
    if (probe.code != SQLITE_OK) return Status::Damaged(std::string("wrong schema: ") + sqlite3_errmsg(db));
    return Status::Ok();
}

// The value column has no declared type, so each value keeps the storage class it was bound with:
// that is the value's type.
PrefsDatabase::Status PrefsDatabase::CreateSchema() {
    std::string sql = "BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; "
                      "PRAGMA application_id = " + std::to_string(applicationId) + "; "
                      "PRAGMA user_version = " + std::to_string(schemaVersion) + "; COMMIT";
    return Exec(sql.c_str());
}

// A store where WAL is unavailable still commits atomically through the rollback journal.
PrefsDatabase::Status PrefsDatabase::EnableWal() {
    return Exec("PRAGMA journal_mode = WAL");
}

PrefsDatabase::Status PrefsDatabase::Load(PrefsEntries& entries) {
    Statement select(db, selectAllSql);
    if (select.code != SQLITE_OK) return FromCode(select.code);
    int code;
    while ((code = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        PrefsValue value;
        if (sqlite3_column_type(select.stmt, 0) != SQLITE_TEXT || !ReadValue(select.stmt, 1, value))
            return Status::Damaged("unexpected row");
        entries.emplace(ColumnText(select.stmt, 0), std::move(value));
    }
    return code == SQLITE_DONE ? Status::Ok() : FromCode(code);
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
    for (const std::string& key : changedKeys) {
        auto       entry = entries.find(key);
        Statement& write = entry == entries.end() ? erase : upsert;
        int        code  = BindText(write.stmt, 1, key);
        if (code == SQLITE_OK && entry != entries.end()) code = BindValue(write.stmt, 2, entry->second);
        if (code == SQLITE_OK) code = sqlite3_step(write.stmt);
        sqlite3_reset(write.stmt);
        if (code != SQLITE_DONE) return FromCode(code);
    }
    return Exec("COMMIT");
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
