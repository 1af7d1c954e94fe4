#pragma once

#include "server/ScoreStore.h"

#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// The embedded store: one SQLite file in WAL mode, fully synchronous (an answered post survives a
// power loss). One connection behind a lock: SQLite writes one transaction at a time anyway, and
// readers of other processes still see a consistent file.
class SqliteScoreStore : public ScoreStore {
public:
    explicit SqliteScoreStore(const std::string& path);  // throws when the file cannot be opened
    ~SqliteScoreStore() override;
    SqliteScoreStore(const SqliteScoreStore&) = delete;
    SqliteScoreStore& operator=(const SqliteScoreStore&) = delete;

    int64_t AddScore(const StoredScore& score) override;
    int64_t AddEvent(const StoredEvent& event) override;
    std::optional<StoredScore> Best(const std::string& gameid) override;
    std::vector<StoredScore>   Top(const std::string& gameid, int limit) override;
    std::vector<GameSummary>   Games(int limit) override;
    std::vector<StoredEvent>   Events(const std::string& gameid, int limit) override;
    int64_t CountScores(const std::string& gameid) override;
    int     SchemaVersion() override;
    bool    Healthy() override;

private:
    class Statement;
    void Execute(const std::string& sql);
    void Migrate();
    [[noreturn]] void Fail(const char* what) const;

    std::mutex mutex_;
    sqlite3*   db_ = nullptr;
};
