#include "engine/prefs/PrefsDatabase.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrefsPages.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// Marks the file as ours, so that a database of another schema is recognised as such.
constexpr int         applicationId = 0x536B7276;  // "Skrv"
// 2 added the save number of each row ("written"), so that the last written of two rows of a key is known;
// 3 the checksum of each row, so that a value damaged where SQLite sees a valid page is known too.
constexpr int         schemaVersion = 3;
constexpr const char* selectSql[]   = {"SELECT key, value, 0, NULL FROM prefs",              // version 1
                                       "SELECT key, value, written, NULL FROM prefs",        // version 2
                                       "SELECT key, value, written, checksum FROM prefs"};   // 3 and later
constexpr const char* upsertSql     = "INSERT OR REPLACE INTO prefs(key, value, written, checksum) "
                                      "VALUES (?1, ?2, ?3, ?4)";
constexpr const char* deleteSql     = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* damagedSuffix = ".damaged-";
constexpr const char* freshSuffix   = ".new";
constexpr const char* lastGoodSuffix = ".last-good";
// The smallest page SQLite writes; a store is made of whole pages.
constexpr size_t      minPageBytes   = 512;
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

// A column as SQLite holds it; the text or blob stays the statement's until its next step.
PrefsCell ColumnCell(sqlite3_stmt* stmt, int column) {
    PrefsCell cell;
    cell.type = sqlite3_column_type(stmt, column);
    if (cell.type == SQLITE_INTEGER) cell.integer = sqlite3_column_int64(stmt, column);
    if (cell.type == SQLITE_FLOAT) cell.real = sqlite3_column_double(stmt, column);
    if (cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB) {
        const void* bytes = sqlite3_column_blob(stmt, column);
        if (bytes) cell.bytes = {static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(stmt, column))};
    }
    return cell;
}

// Only what Write stores is accepted; anything else is a row this version does not understand.
bool ReadValue(const PrefsCell& cell, PrefsValue& value) {
    switch (cell.type) {
        case SQLITE_INTEGER:
            if (cell.integer < std::numeric_limits<int>::min() || cell.integer > std::numeric_limits<int>::max())
                return false;
            value = static_cast<int>(cell.integer);
            return true;
        case SQLITE_FLOAT: value = static_cast<float>(cell.real); return true;
        case SQLITE_TEXT:  value = std::string(cell.bytes); return true;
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

// What lies at `file` when it is neither a regular file (or a link to one) nor missing, else "".
std::string OddFile(const std::string& file) {
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0) return "";
    if (S_ISLNK(info.st_mode) && stat(file.c_str(), &info) != 0) {
        if (errno == ELOOP) return "is a link that loops";
        return errno == ENOENT ? "is a link to nothing" : "";
    }
    if (S_ISREG(info.st_mode)) return "";
    if (S_ISDIR(info.st_mode)) return "is a folder";
    if (S_ISFIFO(info.st_mode)) return "is a FIFO";
    if (S_ISSOCK(info.st_mode)) return "is a socket";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "is a device";
    return "is of an unknown kind";
}

// The whole of a regular file; opened without blocking, and refused when it is anything else.
bool ReadWholeFile(const std::string& file, std::string& bytes) {
    bytes.clear();
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    close(fd);
    return ok;
}

// Why a file of `bytes` is too short to be a store, or "": a store is made whole, of whole pages.
std::string CutShort(const std::string& bytes) {
    if (bytes.empty()) return "empty file";
    if (bytes.size() < minPageBytes) return "too short to be a store: " + std::to_string(bytes.size()) + " byte(s)";
    const size_t declared = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    const size_t page     = declared == 1 ? 65536 : declared;
    const bool   valid    = page >= minPageBytes && page <= 65536 && (page & (page - 1)) == 0;
    if (valid && bytes.size() % page != 0) return "cut short inside a page";
    return "";
}

// After the rename, the folder's entry is on disk too.
void SyncFolderOf(const std::string& file) {
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const int         fd     = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    close(fd);
}

std::string FileName(const std::string& file) {
    return std::filesystem::path(file).filename().string();
}

// The value column has no declared type, so each value keeps the storage class it was bound with:
// that is the value's type.
std::string CreateSchemaSql() {
    return "BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value, written INTEGER, checksum INTEGER) "
           "WITHOUT ROWID; "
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

    // Adds `row` of `key`, or keeps it in place of the row already there if the rule says so. False
    // when the key was there already.
    static bool Keep(Rows& rows, std::string_view key, Row row, const PrefsKeepsLarger& keepsLarger) {
        auto kept = rows.find(key);
        if (kept == rows.end()) {
            rows.emplace(std::string(key), std::move(row));
            return true;
        }
        const bool larger = keepsLarger && keepsLarger(kept->first);
        if (kept->second.LosesTo(row, larger)) kept->second = std::move(row);
        return false;
    }
};

PrefsDatabase::~PrefsDatabase() {
    Close();
}

std::string PrefsDatabase::LastGoodPath(const std::string& storePath) {
    return storePath + lastGoodSuffix;
}

bool PrefsDatabase::Open(const std::string& filePath, const PrefsKeepsLarger& keepsLarger, PrefsEntries& entries,
                         bool& salvaged) {
    Close();
    entries.clear();
    salvaged = false;
    path     = filePath;
    for (const std::string& file : {filePath, filePath + companionSuffixes[0], filePath + companionSuffixes[1],
                                    filePath + companionSuffixes[2], LastGoodPath(filePath)}) {
        const std::string what = OddFile(file);
        if (!what.empty()) return Refuse(file, what, keepsLarger, entries);
    }
    std::error_code error;
    if (std::filesystem::is_regular_file(filePath, error)) {
        std::string bytes;
        ReadWholeFile(filePath, bytes);
        const std::string shortBy = CutShort(bytes);
        if (!shortBy.empty()) {
            salvaged = true;
            return Salvage(shortBy, keepsLarger, entries);
        }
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
    if (status && mode_ == Mode::Writable) {
        status = CheckLastGood(keepsLarger, entries);
        if (!copyNote.empty()) salvaged = true;
    }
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

// Nothing is opened through the odd name. The store itself, when it is a file, is still read (from a copy
// of its bytes in memory, as its companions may be the odd ones), so the player sees what they have.
bool PrefsDatabase::Refuse(const std::string& file, const std::string& what, const PrefsKeepsLarger& keepsLarger,
                           PrefsEntries& entries) {
    mode_   = Mode::Frozen;
    refused = FileName(file) + " " + what;
    Rows rows;
    bool damaged = false;
    if (file != path) ReadFileRows(path, keepsLarger, rows, damaged);
    for (auto& [key, row] : rows) entries.insert_or_assign(key, std::move(row.value));
    Report(file + " " + what + ", not a file: nothing is saved; playing on with " + std::to_string(rows.size()) +
           " value(s) in memory");
    return !rows.empty();
}

void PrefsDatabase::Close() {
    sqlite3_close_v2(db);
    db = nullptr;
    path.clear();
    refused.clear();
    copyNote.clear();
    mode_                = Mode::Closed;
    version              = 0;
    lastWritten          = 0;
    writeFailureReported = false;
    copyFailureReported  = false;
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
        // secure_delete zeroes what a change leaves behind, so that no old row is found in the pages
        // when a damaged file is read page by page.
        code = sqlite3_exec(db, "PRAGMA synchronous = FULL; PRAGMA fullfsync = ON; PRAGMA checkpoint_fullfsync = ON; "
                                "PRAGMA secure_delete = ON; SELECT count(*) FROM sqlite_schema",
                            nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK || writable) return FromCode(code);
    CloseWithoutCheckpoint();
    code = sqlite3_open_v2(ImmutableUri(filePath).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    return FromCode(code);
}

// A file's bytes as a database in memory, read only: no name on disk is opened through it.
PrefsDatabase::Status PrefsDatabase::OpenImage(const std::string& bytes) {
    mode_ = Mode::Frozen;
    int code = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) return FromCode(code);
    sqlite3_extended_result_codes(db, 1);
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size() + 1));
    if (!image) return FromCode(SQLITE_NOMEM);
    std::memcpy(image, bytes.data(), bytes.size());
    // A store in WAL mode says so in its header; in memory it is read as one without a log.
    if (bytes.size() >= 20 && image[18] == 2 && image[19] == 2) image[18] = image[19] = 1;
    code = sqlite3_deserialize(db, "main", image, static_cast<sqlite3_int64>(bytes.size()),
                               static_cast<sqlite3_int64>(bytes.size() + 1),
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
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

// Which columns the table has: 1 for key and value, 2 with the save number, 3 with the checksum.
int PrefsDatabase::ColumnsVersion() {
    Statement checksum(db, "SELECT checksum FROM prefs LIMIT 0");
    if (checksum.code == SQLITE_OK) return 3;
    Statement written(db, "SELECT written FROM prefs LIMIT 0");
    return written.code == SQLITE_OK ? 2 : 1;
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
    // A damaged version number must not turn the checksums off, nor on.
    const int columns = ColumnsVersion();
    if (columns != std::min(version, schemaVersion))
        return Status::Damaged("version " + std::to_string(version) + " with the columns of version " +
                               std::to_string(columns));
    if (version > schemaVersion && mode_ != Mode::Frozen) {
        Report(path + " was written by a newer version of the game; reading what this version knows, "
                      "leaving the file unchanged");
        CloseWithoutCheckpoint();
        mode_  = Mode::Frozen;
        status = OpenFile(path, false);
        if (!status) return status;
    }
    Rows rows;
    int  skipped = 0, damaged = 0;
    status = ReadRows(rows, keepsLarger, false, skipped, damaged);
    if (!status) return status;
    if (damaged > 0) return Status::Damaged(std::to_string(damaged) + " row(s) failing their checksum");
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

// Adds the columns a store of an older version lacks and gives every row, whatever it holds, its
// checksum: one transaction, so the file is either of the old version or of this one.
PrefsDatabase::Status PrefsDatabase::Upgrade() {
    if (version >= schemaVersion) return Status::Ok();
    std::string sql = "BEGIN; ";
    if (version == 1) sql += "ALTER TABLE prefs ADD COLUMN written INTEGER; ";
    sql += "ALTER TABLE prefs ADD COLUMN checksum INTEGER";
    Status status = Exec(sql.c_str());
    if (status) {
        Statement select(db, "SELECT key, value, written FROM prefs");
        Statement update(db, "UPDATE prefs SET checksum = ?2 WHERE key = ?1");
        status = FromCode(select.code != SQLITE_OK ? select.code : update.code);
        std::vector<std::pair<sqlite3_value*, long long>> sums;
        int code = SQLITE_OK;
        while (status && (code = sqlite3_step(select.stmt)) == SQLITE_ROW) {
            const PrefsCell key = ColumnCell(select.stmt, 0);
            sums.emplace_back(sqlite3_value_dup(sqlite3_column_value(select.stmt, 0)),
                              PrefsChecksum(key.bytes, ColumnCell(select.stmt, 1), sqlite3_column_int64(select.stmt, 2)));
        }
        if (status && code != SQLITE_DONE) status = FromCode(code);
        for (const auto& [key, sum] : sums) {
            if (status) {
                code = sqlite3_bind_value(update.stmt, 1, key);
                if (code == SQLITE_OK) code = sqlite3_bind_int64(update.stmt, 2, sum);
                if (code == SQLITE_OK) code = sqlite3_step(update.stmt);
                sqlite3_reset(update.stmt);
                if (code != SQLITE_DONE) status = FromCode(code);
            }
            sqlite3_value_free(key);
        }
    }
    if (status) status = Exec(("PRAGMA user_version = " + std::to_string(schemaVersion) + "; COMMIT").c_str());
    if (!status && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (status) version = schemaVersion;
    return status;
}

// Salvaging, a scan stops at the first unreadable page. A second one from the far end reads what lies
// beyond it, and seeks into the key space from every two-character start read the leaves between, each
// until it fails or meets a row already read. A row failing its checksum counts in `damaged` and is
// never read.
PrefsDatabase::Status PrefsDatabase::ReadRows(Rows& rows, const PrefsKeepsLarger& keepsLarger, bool salvaging,
                                              int& skipped, int& damaged) {
    const int         columns     = std::min(std::max(version, 1), schemaVersion);
    const bool        checksummed = columns >= 3;
    const std::string select      = selectSql[columns - 1];
    auto scan = [&](sqlite3_stmt* statement, const std::string* from) {
        sqlite3_reset(statement);
        if (from) BindText(statement, 1, *from);
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            const PrefsCell key = ColumnCell(statement, 0);
            Row             row;
            row.written = sqlite3_column_int64(statement, 2);
            if (checksummed && (sqlite3_column_type(statement, 3) != SQLITE_INTEGER ||
                                sqlite3_column_int64(statement, 3) !=
                                    PrefsChecksum(key.bytes, ColumnCell(statement, 1), row.written))) {
                if (!from) ++damaged;
                continue;
            }
            if (key.type != SQLITE_TEXT || !ReadValue(ColumnCell(statement, 1), row.value)) {
                if (!from) ++skipped;
                continue;
            }
            lastWritten = std::max(lastWritten, row.written);
            if (!Row::Keep(rows, key.bytes, std::move(row), keepsLarger) && from) break;
        }
        return code == SQLITE_DONE || code == SQLITE_ROW ? Status::Ok() : FromCode(code);
    };
    Statement forward(db, select.c_str());
    // The table is there (its version says so) but not as it was made: the schema is damaged.
    if ((forward.code & 0xff) == SQLITE_ERROR) return Status::Damaged(sqlite3_errmsg(db));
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

// Every row of the file at `filePath` that passes its checksum, read without opening the file through
// SQLite: through SQLite from a copy in memory, and when that finds damage, from its pages as well.
// False when there is no such file.
bool PrefsDatabase::ReadFileRows(const std::string& filePath, const PrefsKeepsLarger& keepsLarger, Rows& rows,
                                 bool& damaged) {
    damaged = false;
    std::string bytes;
    if (!ReadWholeFile(filePath, bytes)) return false;
    PrefsDatabase image;
    image.path    = filePath;
    Status status = CutShort(bytes).empty() ? image.OpenImage(bytes) : Status::Damaged("cut short");
    if (status) status = image.IntegrityCheck();
    if (status) {
        Statement header(image.db, "SELECT (SELECT * FROM pragma_application_id), (SELECT * FROM pragma_user_version)");
        const bool ours = header.code == SQLITE_OK && sqlite3_step(header.stmt) == SQLITE_ROW &&
                          sqlite3_column_int(header.stmt, 0) == applicationId;
        image.version = ours ? sqlite3_column_int(header.stmt, 1) : 0;
        if (!ours || image.version < 1 || image.ColumnsVersion() != std::min(image.version, schemaVersion))
            status = Status::Damaged("not a preferences store");
    }
    int skipped = 0, failed = 0;
    if (status) status = image.ReadRows(rows, keepsLarger, false, skipped, failed);
    if (status && failed == 0) return true;
    damaged = true;
    if (image.db) {
        image.version = image.ColumnsVersion();
        image.ReadRows(rows, keepsLarger, true, skipped, failed);
    }
    ScanPrefsPages(bytes, [&](const PrefsPageRow& found) {
        Row row;
        row.written = found.written;
        if (ReadValue(found.value, row.value)) Row::Keep(rows, found.key, std::move(row), keepsLarger);
    });
    return true;
}

// With the store read whole: a copy is made if there is none; a damaged one is kept aside and made anew;
// and the store must hold as much of each progress key as its copy, else something sent it back.
PrefsDatabase::Status PrefsDatabase::CheckLastGood(const PrefsKeepsLarger& keepsLarger, const PrefsEntries& entries) {
    const std::string copy = LastGoodPath(path);
    Rows              rows;
    bool              damaged = false;
    if (!ReadFileRows(copy, keepsLarger, rows, damaged)) {
        WriteLastGood();
        return Status::Ok();
    }
    for (const auto& [key, row] : rows) {
        if (!keepsLarger || !keepsLarger(key)) continue;
        auto entry = entries.find(key);
        Row  stored;
        if (entry != entries.end()) stored.value = entry->second;
        if (entry == entries.end() || stored.LosesTo(row, true)) return Status::Damaged("behind its last-good copy in " + key);
    }
    if (damaged) {
        const std::string aside = MoveAside(copy);
        copyNote = "its last-good copy was damaged" + (aside.empty() ? std::string() : ", kept as " + aside);
        WriteLastGood();
        Report(path + " is sound; " + copyNote + " and made anew");
    }
    return Status::Ok();
}

// The damaged store's rows that pass their checksum, read through SQLite as far as it can and from the
// file's pages, merged with the last-good copy's; the original (and a damaged copy) kept beside.
bool PrefsDatabase::Salvage(const std::string& reason, const PrefsKeepsLarger& keepsLarger, PrefsEntries& entries) {
    Rows rows;
    int  skipped = 0, failed = 0;
    if (db) {
        // Lets SQLite read a file shorter than its header says (it still refuses to write through it).
        Exec("PRAGMA writable_schema = ON");
        version = ColumnsVersion();
        ReadRows(rows, keepsLarger, true, skipped, failed);
    }
    CloseWithoutCheckpoint();
    std::string bytes;
    ReadWholeFile(path, bytes);
    ScanPrefsPages(bytes, [&](const PrefsPageRow& found) {
        Row row;
        row.written = found.written;
        if (ReadValue(found.value, row.value)) Row::Keep(rows, found.key, std::move(row), keepsLarger);
    });
    Rows              copyRows;
    bool              copyDamaged = false;
    const std::string copy        = LastGoodPath(path);
    const bool        hasCopy     = ReadFileRows(copy, keepsLarger, copyRows, copyDamaged);
    size_t fromCopy = 0;
    for (auto& [key, row] : copyRows) {
        auto       kept   = rows.find(key);
        const bool absent = kept == rows.end();
        const Row  before = absent ? Row{} : kept->second;
        Row::Keep(rows, key, std::move(row), keepsLarger);
        const Row& after = rows.find(key)->second;
        if (absent || after.written != before.written || !(after.value == before.value)) ++fromCopy;
    }
    for (const auto& [key, row] : rows) lastWritten = std::max(lastWritten, row.written);
    for (const auto& [key, row] : rows) entries.insert_or_assign(key, row.value);

    std::string found = std::to_string(rows.size()) + " value(s)";
    if (hasCopy) found += " (" + std::to_string(fromCopy) + " of them from its last-good copy)";
    if (copyDamaged) {
        const std::string aside = MoveAside(copy);
        copyNote = "its last-good copy was damaged too" + (aside.empty() ? std::string() : ", kept as " + aside);
    }
    const std::string note  = copyNote.empty() ? std::string() : "; " + copyNote;
    const std::string aside = MoveAside(path);
    if (aside.empty()) {
        mode_ = Mode::Frozen;
        Report(path + " is damaged (" + reason + ") and could not be moved aside; keeping its " + found +
               " in memory, the file is left as it is" + note);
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
               status.reason + "); keeping its " + found + " in memory" + note);
        return true;
    }
    // A sound copy stays as it is until the next one; a damaged or missing one is made now.
    if (!hasCopy || copyDamaged) WriteLastGood();
    Report(path + " is damaged (" + reason + "); kept it as " + aside + " and saved the " + found +
           " that could be read into a fresh store" + note);
    return true;
}

PrefsDatabase::Status PrefsDatabase::WriteRows(const Rows& rows) {
    Status status = Exec("BEGIN IMMEDIATE");
    if (!status) return status;
    Statement upsert(db, upsertSql);
    if (upsert.code != SQLITE_OK) return FromCode(upsert.code);
    for (const auto& [key, row] : rows) {
        int code = BindText(upsert.stmt, 1, key);
        if (code == SQLITE_OK) code = BindValue(upsert.stmt, 2, row.value);
        if (code == SQLITE_OK) code = sqlite3_bind_int64(upsert.stmt, 3, row.written);
        if (code == SQLITE_OK)
            code = sqlite3_bind_int64(upsert.stmt, 4, PrefsChecksum(key, PrefsCell::Of(row.value), row.written));
        if (code == SQLITE_OK) code = sqlite3_step(upsert.stmt);
        sqlite3_reset(upsert.stmt);
        if (code != SQLITE_DONE) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return FromCode(code);
        }
    }
    return Exec("COMMIT");
}

bool PrefsDatabase::WriteLastGood() {
    if (!db || mode_ != Mode::Writable) return false;
    const std::string copy  = LastGoodPath(path);
    const std::string fresh = copy + freshSuffix;
    std::error_code   error;
    for (const std::string& stale : {fresh, fresh + "-journal", fresh + "-wal", fresh + "-shm"})
        std::filesystem::remove(stale, error);
    sqlite3* target = nullptr;
    int      code   = sqlite3_open_v2(fresh.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(target, "PRAGMA synchronous = FULL; PRAGMA fullfsync = ON", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", db, "main");
        if (!backup) code = sqlite3_errcode(target);
        else {
            code = sqlite3_backup_step(backup, -1);
            code = sqlite3_backup_finish(backup) == SQLITE_OK && code == SQLITE_DONE ? SQLITE_OK : code;
        }
    }
    // A copy in rollback mode is one file: nothing of it is left in a log when it is renamed.
    if (code == SQLITE_OK) code = sqlite3_exec(target, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    std::string reason = code == SQLITE_OK ? "" : target ? sqlite3_errmsg(target) : sqlite3_errstr(code);
    if (sqlite3_close(target) != SQLITE_OK && reason.empty()) reason = "closing failed";
    Rows rows;
    bool damaged = false;
    if (reason.empty() && (!ReadFileRows(fresh, nullptr, rows, damaged) || damaged)) reason = "the copy read back damaged";
    if (reason.empty()) {
        std::filesystem::rename(fresh, copy, error);
        if (error) reason = error.message();
    }
    if (reason.empty()) {
        SyncFolderOf(copy);
        copyFailureReported = false;
        return true;
    }
    std::filesystem::remove(fresh, error);
    if (!copyFailureReported) Report("writing the last-good copy " + copy + " failed (" + reason + ")");
    copyFailureReported = true;
    return false;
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
        if (entry != entries.end()) {
            if (code == SQLITE_OK) code = BindValue(write.stmt, 2, entry->second);
            if (code == SQLITE_OK) code = sqlite3_bind_int64(write.stmt, 3, saveNumber);
            if (code == SQLITE_OK)
                code = sqlite3_bind_int64(write.stmt, 4, PrefsChecksum(key, PrefsCell::Of(entry->second), saveNumber));
        }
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
