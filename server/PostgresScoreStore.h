#pragma once

#include "server/ScoreStore.h"

#include <memory>
#include <string>

// The scale-out store: PostgreSQL, shared by any number of server instances. Connections are pooled
// (one per request in flight, made on demand, dropped when broken so a restarted database is found
// again); credentials come from the URL or libpq's environment (PGPASSWORD, PGPASSFILE, PGHOST...).
// Migrations run under an advisory lock, so instances starting together apply each step once.
class PostgresScoreStore : public ScoreStore {
public:
    explicit PostgresScoreStore(const std::string& url);  // throws when the database cannot be reached
    ~PostgresScoreStore() override;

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

private:
    struct Pool;
    std::unique_ptr<Pool> pool_;
};
