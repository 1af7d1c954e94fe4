#pragma once

#include "server/ScoreStore.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// The embedded store: one SQLite file in WAL mode, fully synchronous (an answered post survives a
// power loss). One connection behind a lock: SQLite writes one transaction at a time anyway, and
// readers of other processes still see a consistent file. Writes commit in groups: whoever finds no
// commit under way runs every insert waiting by then in one transaction, so one disk flush serves
// them all, then leaves the next group to a writer still waiting; each caller returns once its own
// row is on disk. The WAL is checkpointed and cut
// back to kWalBytes, so it cannot keep a disk full; after a write fails (full disk, file-size limit,
// read-only file system) every later write first checkpoints, so writes resume once space returns.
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
    void    MarkVerified(int64_t scoreId, int dailyDay, int64_t at) override;
    std::optional<int64_t> FindUnverified(const StoredScore& like, int64_t since) override;
    std::vector<StoredScore> TopVerified(const std::string& gameid, int dailyDay, int limit) override;
    int     SchemaVersion() override;
    Health  Check() override;

    static constexpr int64_t kWalBytes = 4 << 20;

private:
    class Statement;
    struct Write;
    int64_t Commit(std::function<int64_t()> insert);
    int64_t InsertScore(const StoredScore& score);  // inside Commit's transaction
    int64_t InsertEvent(const StoredEvent& event);
    int64_t Repeated(const StoredScore& score);  // the earlier identical row's id, or 0
    int64_t Repeated(const StoredEvent& event);
    void Execute(const std::string& sql);
    void Migrate();
    [[noreturn]] void Fail(const char* what) const;
    std::string DiskReason() const;

    std::string         path_;

    std::mutex          mutex_;  // the connection
    sqlite3*            db_ = nullptr;
    std::mutex          queueMutex_;
    std::condition_variable queueReady_;
    std::vector<Write*> queue_;
    bool                committing_ = false;
    std::atomic<bool>   writeFailed_{false};
};
