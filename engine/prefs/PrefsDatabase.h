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

// The SQLite file behind Prefs: opening with damage recovery, loading, and writing a batch of changes as
// one transaction. It reports its own problems on stderr, one line each; nothing here keeps values.
class PrefsDatabase {
public:
    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&)            = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens `path` and fills `entries` with its content. A damaged file is moved aside (with its -wal
    // and -shm) and a fresh one created. Returns false, with `entries` empty, if no file could be used.
    bool               Open(const std::string& path, PrefsEntries& entries);
    void               Close();
    bool               IsOpen() const { return db != nullptr; }
    const std::string& Path() const { return path; }

    // One transaction: everything first if `clearAll`, then each of `changedKeys` is written from
    // `entries`, or deleted when `entries` lacks it. Reports the first failure of a run of failures.
    bool               Write(bool clearAll, const PrefsKeys& changedKeys, const PrefsEntries& entries);

private:
    struct Status;

    Status             TryOpen(const std::string& filePath, PrefsEntries& entries);
    Status             Configure();
    Status             QuickCheck();
    Status             CheckOrCreateSchema();
    Status             CreateSchema();
    Status             EnableWal();
    Status             Load(PrefsEntries& entries);
    Status             Exec(const char* sql);
    Status             WriteChanges(bool clearAll, const PrefsKeys& changedKeys, const PrefsEntries& entries);
    Status             FromCode(int code) const;

    sqlite3*           db = nullptr;
    std::string        path;
    bool               writeFailureReported = false;
};

}  // namespace engine
