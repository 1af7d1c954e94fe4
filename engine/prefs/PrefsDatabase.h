#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

using PrefsValue   = std::variant<int, float, std::string>;
using PrefsEntries = std::map<std::string, PrefsValue, std::less<>>;
using PrefsKeys    = std::set<std::string, std::less<>>;
// Keys whose larger value is the player's progress (counters, best scores): when a damaged file holds
// two rows of such a key, the larger is kept; of any other key, the last written.
using PrefsKeepsLarger = std::function<bool(const std::string& key)>;

// The SQLite file behind Prefs: opening with a full integrity check, salvage of a damaged file, loading,
// writing a batch of changes as one transaction, and the last-good copy beside it. It reports its own
// problems on stderr, one line each; nothing here keeps values.
//
// Every row carries a checksum over its key, value and save number; a row whose checksum fails is
// damage, never a value. The last-good copy ("prefs.sqlite3.last-good") is a checked whole copy of the
// store, made by WriteLastGood and at an Open that finds none. A damaged store is rebuilt from every row
// that passes its checksum, wherever it is found (through SQLite, or in the file's pages when SQLite
// cannot read them), merged with the copy's rows by `keepsLarger`; so is a store found holding less of
// a progress key than its copy.
//
// Modes after Open:
//   Writable  the file is open for reading and writing
//   Retry     the file was read (or could not be opened at all) but cannot be written now: permission,
//             a read-only mount; ReopenWritable tries again
//   Frozen    never written: made by a newer version of the game, damaged and impossible to move aside,
//             or refused: something other than a file (a FIFO, device, folder, socket, a dangling or
//             looping link) lies where the store, a companion of it or its copy belongs. Nothing is opened
//             through such a name, so nothing can block; Refused() says which it is.
class PrefsDatabase {
public:
    enum class Mode { Closed, Writable, Retry, Frozen };

    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&)            = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens `path` and fills `entries` with its content. Rows of an unexpected type are skipped. A
    // damaged file is salvaged: each readable row, one per key by `keepsLarger`, goes into a fresh file,
    // the original is kept beside it (with its -wal and -shm) and `salvaged` is set. Returns false,
    // with `entries` empty, only when nothing could be read and no file can be used.
    bool               Open(const std::string& path, const PrefsKeepsLarger& keepsLarger, PrefsEntries& entries,
                            bool& salvaged);
    void               Close();
    bool               IsOpen() const { return db != nullptr; }
    Mode               mode() const { return mode_; }
    const std::string& Path() const { return path; }

    // In Retry mode: opens the file for writing if that has become possible. True when Writable.
    bool               ReopenWritable();

    // Copies the store as last saved to its last-good copy (SQLite's backup, into another name, checked,
    // then renamed over the copy). True when written.
    bool               WriteLastGood();
    // After an Open that refused what lies at a name: "<file name> <what it is>", e.g. "prefs.sqlite3 is
    // a FIFO"; else "".
    const std::string& Refused() const { return refused; }

    static std::string LastGoodPath(const std::string& storePath);

    // One transaction: everything first if `clearAll`, then each of `changedKeys` is written from
    // `entries`, or deleted when `entries` lacks it. Reports the first failure of a run of failures.
    bool               Write(bool clearAll, const PrefsKeys& changedKeys, const PrefsEntries& entries);

private:
    struct Status;
    struct Row;

    Status             OpenFile(const std::string& filePath, bool writable);
    Status             Inspect(const PrefsKeepsLarger& keepsLarger, PrefsEntries& entries);
    Status             IntegrityCheck();
    Status             CreateSchema();
    Status             Upgrade();
    using Rows = std::map<std::string, Row, std::less<>>;
    Status             ReadRows(Rows& rows, const PrefsKeepsLarger& keepsLarger, bool salvaging, int& skipped,
                                int& damaged);
    int                ColumnsVersion();
    bool               Salvage(const std::string& reason, const PrefsKeepsLarger& keepsLarger,
                               PrefsEntries& entries);
    bool               Refuse(const std::string& file, const std::string& what, const PrefsKeepsLarger& keepsLarger,
                              PrefsEntries& entries);
    Status             CheckLastGood(const PrefsKeepsLarger& keepsLarger, const PrefsEntries& entries);
    Status             OpenImage(const std::string& bytes);
    static bool        ReadFileRows(const std::string& filePath, const PrefsKeepsLarger& keepsLarger, Rows& rows,
                                    bool& damaged);
    Status             WriteRows(const Rows& rows);
    Status             Exec(const char* sql);
    Status             WriteChanges(bool clearAll, const PrefsKeys& changedKeys, const PrefsEntries& entries);
    Status             FromCode(int code) const;
    void               CloseWithoutCheckpoint();

    sqlite3*           db = nullptr;
    std::string        path;
    Mode               mode_ = Mode::Closed;
    int                version = 0;          // user_version of the open file
    long long          lastWritten = 0;      // the highest save number in the file
    bool               writeFailureReported = false;
    bool               copyFailureReported  = false;
    std::string        refused;
    std::string        copyNote;             // what Open did to a damaged copy, for Salvage's report
};

}  // namespace engine
