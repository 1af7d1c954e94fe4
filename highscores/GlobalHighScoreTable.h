#pragma once

#include "engine/context/Context.h"
#include "highscores/GlobalHighScoreEntry.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class GlobalHighScoreTable;

// The global table's instance and the bests fetched so far: the run's (a slot of the current context).
struct GlobalBests {
    static GlobalBests& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<GlobalBests, Member>;

    std::string BASEURL{};  // "https://.../" (ends in '/'); "" = offline
    engine::Ref<GlobalHighScoreTable> _ghst{};
    std::unique_ptr<std::map<std::string, std::optional<GlobalHighScoreEntry>>> _Bests{};
};

// The client of the global score service: posts finished games and fetches the best record per game
// mode, caching it for the process. Its routines run on one persistent object, so they carry on
// across scene loads. With no service address set it is offline: nothing is sent or fetched.
class GlobalHighScoreTable : public engine::Component {
public:
    using Callback = std::function<void(const GlobalHighScoreEntry&)>;

    static constexpr GlobalBests::Field<&GlobalBests::BASEURL> BASEURL{};  // "https://.../" (ends in '/'); "" = offline

    static constexpr const char* s_ObjectName = "GlobalHighScoreTable";
    static constexpr const char* s_PostPath   = "logscore";
    static constexpr const char* s_ReplayPath = "logreplay";
    static constexpr const char* kReplayFormType = "application/x-skarvers-replay-form";  // a form too large for form parsers
    static constexpr const char* s_BestPath   = "getbestx?gameid=";
    static constexpr const char* s_AllPath    = "getallum";

    // The package's application id, '-' and the key, with every space made '_'.
    static std::string MakeGameID(const std::string& gameKey);
    // Posts the record; a score of 0 or less is never posted. When the post completes, whatever its
    // outcome, the mode's cached best is dropped so the next ask fetches it anew.
    static void ReportScore(const GlobalHighScoreEntry& entry);
    // Posts the record again with the game's replay file (base64url in "replay"), for the service to
    // play it again and mark the score verified; the same rules as ReportScore.
    static void ReportReplay(const GlobalHighScoreEntry& entry, const std::string& replayFile);
    // Fetches the best record of the entry's mode; the callback runs on success only.
    static void RetrieveGlobalHighScore(const GlobalHighScoreEntry& entry, Callback callback);
    static void SimpleUpdateGlobalHighScore(const GlobalHighScoreEntry& entry, Callback callback);
    // The cached best of the entry's mode, or none while it is being fetched, after a failed fetch
    // and when offline. The first ask for a mode starts its one fetch.
    static std::optional<GlobalHighScoreEntry> GetGlobalHighScore(const GlobalHighScoreEntry& entry);
    static void DumpCachedEntryFor(const GlobalHighScoreEntry& entry);
    static std::string GetAllScoresURL();

    static std::map<std::string, std::optional<GlobalHighScoreEntry>>& Bests();
    static GlobalHighScoreTable* ghst();  // the client object, made on first use (and again if removed)

    static bool IsOnline() { return !BASEURL().empty(); }

    static constexpr const char* s_NotConfigured =
        "GlobalHighScoreTable.ReportScore(): no score service address is set; not sent: ";

private:
    static constexpr GlobalBests::Field<&GlobalBests::_ghst> _ghst{};
    static constexpr GlobalBests::Field<&GlobalBests::_Bests> _Bests{};
};
