#pragma once

#include "highscores/GlobalHighScoreEntry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where the score server keeps what it accepts: scores (ranked or rejected, with the poster's fields)
// and telemetry events. Two stores share one schema and one set of migrations, applied at open:
//   sqlite:PATH                  one file in WAL mode, no set-up; several processes may share it
//   postgresql://USER@HOST/DB    (or postgres://, or any libpq URL) for several server instances
// Every call is safe from any thread. Statements are prepared with parameters, never pasted text.
// A failing database throws std::runtime_error (its text says why: the disk is full, a file is
// over its size limit, the file system is read-only...); the caller answers 503.
// A post is stored once: AddScore and AddEvent keep no second row for one identical to a row of the
// same userid received up to kRepeatSeconds before it (same game id, platform, build date and
// record), so a client that retries after losing the answer makes no duplicate; they answer the
// stored row's id either way.
struct StoredScore {
    int64_t              id = 0;
    std::string          gameid, platform, builddate, userid, address;
    GlobalHighScoreEntry entry;
    bool                 ranked = true;
    std::string          verdict;         // why it is not ranked; "" when ranked
    int64_t              receivedAt = 0;  // seconds since 1970, UTC
    bool                 verified = false;  // its replay was played again to the same end (Mark, TopVerified)
};

struct StoredEvent {
    int64_t     id = 0;
    std::string gameid, platform, builddate, userid, event, address;
    int64_t     receivedAt = 0;
};

struct GameSummary {
    std::string gameid;
    int64_t     ranked = 0;  // ranked scores
    int         best = 0;
};

class ScoreStore {
public:
    // The schema, one step per version, in the dialect-neutral text both stores run ({ID} is the
    // store's auto-numbered key column).
    struct Migration {
        int         version;
        const char* sql;
    };
    static const std::vector<Migration>& Migrations();
    static constexpr int kMaxListed = 1000;  // the most rows Top, Games and Events answer
    static constexpr int64_t kRepeatSeconds = 300;

    // Whether the store takes writes: Ok; ReadOnly when it answers but its last write failed (a full
    // disk, a file-size limit, a read-only file system; until a write succeeds again) or the database
    // is read-only; Failing when it does not answer at all.
    enum class Health { Ok, ReadOnly, Failing };
    static const char* HealthName(Health health);  // "ok", "read-only", "failing"

    // Opens the store the URL names and brings its schema up to date; null with a reason on failure.
    static std::unique_ptr<ScoreStore> Open(const std::string& url, std::string& error);

    virtual ~ScoreStore() = default;

    virtual int64_t AddScore(const StoredScore& score) = 0;  // the new row's id
    virtual int64_t AddEvent(const StoredEvent& event) = 0;
    // The best ranked score of the game: highest first, the earlier of equal scores.
    virtual std::optional<StoredScore> Best(const std::string& gameid) = 0;
    virtual std::vector<StoredScore>   Top(const std::string& gameid, int limit) = 0;  // in rank order
    virtual std::vector<GameSummary>   Games(int limit) = 0;  // games with a ranked score, by name
    virtual std::vector<StoredEvent>   Events(const std::string& gameid, int limit) = 0;  // newest first
    virtual int64_t CountScores(const std::string& gameid) = 0;  // ranked and rejected
    // The newest ranked, not yet verified score of the same game id, client id, score and wave stored
    // since `since` (the "logscore" post of the game whose replay came in), if one.
    virtual std::optional<int64_t> FindUnverified(const StoredScore& like, int64_t since) = 0;
    // A stored score whose replay was played again to the same end (once; again changes nothing).
    virtual void MarkVerified(int64_t scoreId, int dailyDay, int64_t at) = 0;
    // The verified ranked scores of the game in rank order: of one daily challenge's day, or of any
    // game when dailyDay < 0.
    virtual std::vector<StoredScore> TopVerified(const std::string& gameid, int dailyDay, int limit) = 0;
    virtual int     SchemaVersion() = 0;
    virtual Health  Check() = 0;
};
