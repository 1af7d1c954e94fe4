#include "server/ScoreStore.h"

#include "server/PostgresScoreStore.h"
#include "server/SqliteScoreStore.h"

#include <stdexcept>

const std::vector<ScoreStore::Migration>& ScoreStore::Migrations() {
    static const std::vector<Migration> steps = {
        {1, "CREATE TABLE scores ("
            " id {ID}, gameid TEXT NOT NULL, platform TEXT NOT NULL, builddate TEXT NOT NULL,"
            " userid TEXT NOT NULL, score INTEGER NOT NULL, wave INTEGER NOT NULL, time_s REAL NOT NULL,"
            " extra TEXT NOT NULL, comment TEXT NOT NULL, ranked INTEGER NOT NULL, verdict TEXT NOT NULL,"
            " address TEXT NOT NULL, received_at BIGINT NOT NULL);"
            "CREATE INDEX scores_rank ON scores (gameid, ranked, score DESC, id);"
            "CREATE TABLE events ("
            " id {ID}, gameid TEXT NOT NULL, platform TEXT NOT NULL, builddate TEXT NOT NULL,"
            " userid TEXT NOT NULL, event TEXT NOT NULL, address TEXT NOT NULL, received_at BIGINT NOT NULL);"
            "CREATE INDEX events_game ON events (gameid, id);"},
        // A client's recent posts, for the repeat check.
        {2, "CREATE INDEX scores_client ON scores (userid, received_at);"
            "CREATE INDEX events_client ON events (userid, received_at);"},
        // Scores whose replay the server played again to the same end; daily_day: the UTC day of a
        // daily challenge's game (days since 1970), -1 for any other game. A store whose step 2 was
        // this table (made before the repeat check's indexes) gets those indexes here instead.
        {3, "CREATE TABLE IF NOT EXISTS verified_scores (score_id BIGINT NOT NULL PRIMARY KEY,"
            " daily_day INTEGER NOT NULL, verified_at BIGINT NOT NULL);"
            "CREATE INDEX IF NOT EXISTS verified_daily ON verified_scores (daily_day);"
            "CREATE INDEX IF NOT EXISTS scores_client ON scores (userid, received_at);"
            "CREATE INDEX IF NOT EXISTS events_client ON events (userid, received_at);"},
    };
    return steps;
}

const char* ScoreStore::HealthName(Health health) {
    return health == Health::Ok ? "ok" : health == Health::ReadOnly ? "read-only" : "failing";
}

// The store constructors report failure by throwing; that becomes null and a reason here. The
// sqlite: prefix is cut off, so sqlite:scores.db opens scores.db, while PostgreSQL gets its URL
// whole.
std::unique_ptr<ScoreStore> ScoreStore::Open(const std::string& url, std::string& error) {
    try {
        if (url.rfind("sqlite:", 0) == 0) return std::make_unique<SqliteScoreStore>(url.substr(7));
        if (url.rfind("postgresql:", 0) == 0 || url.rfind("postgres:", 0) == 0)
            return std::make_unique<PostgresScoreStore>(url);
        error = "the database URL must start with sqlite: or postgresql://";
    } catch (const std::exception& e) {
        error = e.what();
    }
    return nullptr;
}
