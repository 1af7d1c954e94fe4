#include "server/ReplayPosts.h"

#include "server/ScoreCheck.h"

#include "replay/ReplayFile.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

ReplayPosts::ReplayPosts(ScoreStore& store, const ServerOptions& options, WallClock wall) : store_(store), wall_(std::move(wall)) {
    if (options.verifyWith.empty()) return;
    const std::string work = (std::filesystem::temp_directory_path() / ("skarvers-server-replays-" + std::to_string(::getpid()))).string();
    ReplayLimits limits;
    limits.memoryBytes = static_cast<size_t>(options.verifyMemoryMb) << 20;
    verifier_ = std::make_unique<ReplayVerifier>(options.verifyWith, work, limits,
                                                 static_cast<size_t>(options.verifyQueue), options.verifyWorkers);
}

bool ReplayPosts::DecodeBase64Url(const std::string& text, std::string& out) {
    out.clear();
    uint32_t bits = 0;
    int have = 0;
    for (char c : text) {
        if (c == '=') break;
        const int v = Sextet(c);
        if (v < 0) return false;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        have += 6;
        if (have >= 8) {
            have -= 8;
            out.push_back(static_cast<char>((bits >> have) & 0xFF));
        }
    }
    return have < 6;
}

std::string ReplayPosts::EncodeBase64Url(const std::string& bytes) {
    std::string out;
    uint32_t bits = 0;
    int have = 0;
    for (unsigned char c : bytes) {
        bits = (bits << 8) | c;
        have += 8;
        while (have >= 6) {
            have -= 6;
            out.push_back(kAlphabet[(bits >> have) & 63]);
        }
    }
    if (have > 0) out.push_back(kAlphabet[(bits << (6 - have)) & 63]);
    return out;
}

bool ReplayPosts::Rows(ScoreStore& store, const std::string& gameid, const std::string& daily, bool verifiedOnly, int limit,
                       std::vector<StoredScore>& rows, std::string& heading, std::string& error) {
    if (!daily.empty()) {
        char* end = nullptr;
        const long day = std::strtol(daily.c_str(), &end, 10);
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
    std::string error;
    if (fields.appevent.size() > PostedFields::kLongestScoreRecord) error = "the score record is too long";
    else if (!GlobalHighScoreEntry::TryParseStrict("", fields.appevent, score.entry, error)) {}
    else error = ScoreCheck::Refusal(score.entry);
    if (!error.empty()) return refuse(400, error);

    std::string bytes;
    if (replayField.size() > kMaxReplayBytes * 4 / 3 + 4 || !DecodeBase64Url(replayField, bytes) || bytes.empty())
        return refuse(400, "replay must be a replay file in base64url, at most " + std::to_string(kMaxReplayBytes / 1024) + " KiB");
    replay::Replay claimed;
    if (!replay::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), claimed, error)) return refuse(400, "replay: " + error);
    if (claimed.result.score != score.entry.Score) return refuse(400, "the replay's score is not the record's");

    score.gameid = fields.gameid;
    score.platform = fields.platform;
    score.builddate = fields.builddate;
    score.userid = fields.userid;
    score.address = address;
    score.receivedAt = wall_();
    score.verdict = ScoreCheck::Verdict(score.entry);
    score.ranked = score.verdict.empty();
    const int64_t id = store_.AddScore(score);
    if (!score.ranked) return Answer{200, "not ranked: " + score.verdict, score.verdict};

    const int day = claimed.dailyDay;
    ScoreStore& store = store_;
    WallClock wall = wall_;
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
