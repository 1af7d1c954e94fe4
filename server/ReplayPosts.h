#pragma once

#include "server/PostedFields.h"
#include "server/ReplayVerifier.h"
#include "server/ScoreStore.h"
#include "server/ServerOptions.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// POST "logreplay": a finished game's score record (the shared fields, the record in "appevent" as for
// "logscore") with its replay file in "replay" (base64url). The score is stored as "logscore" stores it,
// or, when the game posted it there a moment ago, that row is taken; a ranked one is then queued for the replay check and marked verified once the replay, played again
// by the game, ends where it says with the score the record claims. A full queue leaves the score
// stored unverified. The replay is never kept.
class ReplayPosts {
public:
    // The type the game sends the post under: the fields form-encoded as for "logscore". The server
    // takes it and an ordinary form alike.
    static constexpr const char* kFormType = "application/x-skarvers-replay-form";

    static constexpr size_t kMaxReplayBytes = 128 * 1024;
    static constexpr int64_t kSameGameSeconds = 600;  // a "logscore" row this recent is the replay's game
    static constexpr size_t kMaxBody = kMaxReplayBytes * 4 / 3 + 8 * 1024;  // the replay encoded, the fields

    using WallClock = std::function<int64_t()>;
    ReplayPosts(ScoreStore& store, const ServerOptions& options, WallClock wall);

    bool enabled() const { return verifier_ != nullptr; }

    struct Answer {
        int         status = 200;
        std::string text;
        std::string note;  // for the access log
    };
    Answer Post(const PostedFields& fields, const std::string& replayField, const std::string& address);

    // The rows a score table shows: with `daily` (a day number) that day's verified scores, with
    // `verifiedOnly` every verified score, else every ranked score with the verified ones marked.
    // False with a reason when `daily` is not a day.
    static bool Rows(ScoreStore& store, const std::string& gameid, const std::string& daily, bool verifiedOnly, int limit,
                     std::vector<StoredScore>& rows, std::string& heading, std::string& error);

    ReplayVerifier* verifier() { return verifier_.get(); }

private:
    ScoreStore&                     store_;
    WallClock                       wall_;
    std::unique_ptr<ReplayVerifier> verifier_;
};
