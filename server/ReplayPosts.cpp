/*
 * Takes a finished game's record with its replay, finds or adds the score row, and hands the
 * replay to a ReplayVerifier whose worker later marks that row verified. Post makes its refusals
 * before it touches the store and queues the replay last, so the answer goes out before the
 * outcome is known. Rows is the reading side and picks the scores a table shows. With no game
 * executable in the options there is no verifier, and Post answers 404.
 */
#include "server/ReplayPosts.h"

#include "server/ScoreCheck.h"

#include "replay/ReplayFile.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>


ReplayPosts::ReplayPosts(ScoreStore& store, const ServerOptions& options, WallClock wall) : store_(store), wall_(std::move(wall)) {
    if (options.verifyWith.empty()) return;
    // The process id in the folder name keeps two servers on one machine out of each other's
    // files.
    const std::string work = (std::filesystem::temp_directory_path() / ("skarvers-server-replays-" + std::to_string(::getpid()))).string();
    ReplayLimits limits;
    // Megabytes to bytes: 512 << 20 is 536870912. The cast comes first so that the shift is done
    // in size_t.
    limits.memoryBytes = static_cast<size_t>(options.verifyMemoryMb) << 20;
    verifier_ = std::make_unique<ReplayVerifier>(options.verifyWith, work, limits,
                                                 static_cast<size_t>(options.verifyQueue), options.verifyWorkers);
}

bool ReplayPosts::Rows(ScoreStore& store, const std::string& gameid, const std::string& daily, bool verifiedOnly, int limit,
                       std::vector<StoredScore>& rows, std::string& heading, std::string& error) {
    if (!daily.empty()) {
        char* end = nullptr;
        const long day = std::strtol(daily.c_str(), &end, 10);
        // "12x" leaves `end` at the 'x' and is refused. The range makes the cast to int lossless
        // and keeps out -1, which stands for every day in the TopVerified calls below.
        if (*end != '\0' || day < 0 || day > 1000000) {
            error = "daily must be a day: days since 1970-01-01 (UTC)";
            return false;
        }
        rows = store.TopVerified(gameid, static_cast<int>(day), limit);
        heading = "Daily challenge of day " + std::to_string(day) + ": verified scores only";
        return true;
    }
    if (verifiedOnly) {
        rows = store.TopVerified(gameid, -1, limit);
        heading = "Verified scores only";
        return true;
    }
    rows = store.Top(gameid, limit);
    // Top's rows are matched by id against the verified list to set their mark; the heading stays
    // as the caller passed it.
    std::vector<StoredScore> verified = store.TopVerified(gameid, -1, ScoreStore::kMaxListed);
    for (StoredScore& r : rows)
        for (const StoredScore& v : verified)
            if (v.id == r.id) r.verified = true;
    return true;
}

ReplayPosts::Answer ReplayPosts::Post(const PostedFields& fields, const std::string& replayField, const std::string& address) {
    const auto refuse = [](int status, const std::string& why) { return Answer{status, why, why}; };
    if (!verifier_) return refuse(404, "this server checks no replays");
    StoredScore score;
    // The same reading as "logscore": a replay route is no way round its bounds.
    std::string error = ScoreCheck::Accept(fields.appevent, score.entry);
    if (!error.empty()) return refuse(400, error);

    std::string bytes;
    // The length is tested before decoding, so at most 131072 * 4 / 3 + 4 = 174766 characters are
    // decoded.
    if (replayField.size() > kMaxReplayBytes * 4 / 3 + 4 || !replay::DecodeBase64Url(replayField, bytes) || bytes.empty())
        return refuse(400, "replay must be a replay file in base64url, at most " + std::to_string(kMaxReplayBytes / 1024) + " KiB");
    replay::Replay claimed;
    if (!replay::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), claimed, error)) return refuse(400, "replay: " + error);
    // A replay that contradicts the record is turned away here, before it costs a row or a run of
    // the game.
    if (claimed.result.score != score.entry.Score) return refuse(400, "the replay's score is not the record's");

    score.gameid = fields.gameid;
    score.platform = fields.platform;
    score.builddate = fields.builddate;
    score.userid = fields.userid;
    score.address = address;
    score.receivedAt = wall_();
    score.verdict = ScoreCheck::Verdict(score.entry);
    score.ranked = score.verdict.empty();
    if (!score.ranked) {
        store_.AddScore(score);
        return Answer{200, "not ranked: " + score.verdict, score.verdict};
    }
    // The game posted this score to "logscore" a moment ago: that row is the one to verify.
    const std::optional<int64_t> posted = store_.FindUnverified(score, score.receivedAt - kSameGameSeconds);
    // Reusing the row keeps one game from being stored twice.
    const int64_t id = posted ? *posted : store_.AddScore(score);

    const int day = claimed.dailyDay;
    ScoreStore& store = store_;
    WallClock wall = wall_;
    // The callback runs later on a verifier thread, so it copies the id, day and clock and does
    // not hold `this`. The store is held by reference and must outlive the verifier. An exception
    // leaving a std::thread would end the process, hence the catch.
    const bool queued = verifier_->Submit(std::move(bytes), score.entry.Score, [&store, wall, id, day](const Verification& v) {
        if (!v.verified()) return;
        try {
            store.MarkVerified(id, day, wall());
        } catch (const std::exception&) {
            // the store is down: the score stays unverified, as when the queue is full
        }
    });
    return queued ? Answer{200, "ok: checking the replay", "ranked, replay queued"}
                  : Answer{200, "ok: stored unverified (the replay checks are busy)", "ranked, replay queue full"};
}
