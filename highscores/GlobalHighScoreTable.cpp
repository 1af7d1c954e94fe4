/*
 * Reports scores and replays to the global score service and keeps the best entry of each game for
 * display. Posts and fetches run as routines on one lazily created object, while results land in a
 * cache keyed by game ID. GetGlobalHighScore answers from that cache at once and starts a fetch on
 * the first request for a game. A finished post drops the game's cached entry, so the next request
 * fetches again.
 */
#include "highscores/GlobalHighScoreTable.h"

#include "online/AppEventHelper.h"
#include "online/OnlineServices.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/EscapeURL.h"
#include "engine/net/WaitForRequest.h"
#include "engine/net/WebForm.h"
#include "replay/ReplayFile.h"
#include "engine/net/WebRequest.h"
#include "engine/routine/Routine.h"

#include <algorithm>

GlobalBests& GlobalBests::Get() { return engine::Context::Current().Get<GlobalBests>(); }


namespace {

// Parameters are taken by value because the routine is suspended while the request runs and
// outlives the caller's arguments.
engine::Routine PostRoutine(std::string url, engine::WebForm form, GlobalHighScoreEntry entry) {
    auto request = engine::WebRequest::Post(url, form);
    co_await engine::WaitFor(request);
    // Runs whether or not the post succeeded; the cost of a failed one is just another fetch.
    GlobalHighScoreTable::DumpCachedEntryFor(entry);
}

engine::Routine FetchRoutine(std::string url, std::string modeID, GlobalHighScoreTable::Callback callback) {
    auto request = engine::WebRequest::Get(url);
    co_await engine::WaitFor(request);
    if (request->error().empty()) OnlineServices::DevLog("WWW Ok!: " + request->text());
    else OnlineServices::DevLog("WWW Error: " + request->error());
    // After an error the callback is not called at all, so a caller can't wait for it as a sign of
    // completion.
    if (request->error().empty() && callback) callback(GlobalHighScoreEntry::FromWire(modeID, request->text()));
}

}  // namespace

// Joins app ID and mode key, with spaces made underscores: "demo" and "hard mode" give
// "demo-hard_mode". The same ID names the game in posts, in fetches and in the cache, so all three
// must use this function.
std::string GlobalHighScoreTable::MakeGameID(const std::string& gameKey) {
    std::string id = AppEventHelper::GetAppID() + "-" + gameKey;
    std::replace(id.begin(), id.end(), ' ', '_');
    return id;
}

void GlobalHighScoreTable::ReportScore(const GlobalHighScoreEntry& entry) {
    if (entry.Score <= 0) return;
    // Built before the online check because the log lines of the unsent cases show it too.
    const std::string wire = entry.GetWireRepresentation();
    if (!IsOnline()) {
        OnlineServices::DevLog(s_NotConfigured + wire);
        return;
    }
    engine::WebForm form = AppEventHelper::MakeForm(MakeGameID(entry.ModeID), wire);
    if (OnlineServices::DevelopmentRun) {
        OnlineServices::DevLog("GlobalHighScoreTable.ReportScore(): development run, not sent: " + wire);
        return;
    }
    ghst()->StartRoutine(PostRoutine(BASEURL() + s_PostPath, std::move(form), entry));
}

void GlobalHighScoreTable::ReportReplay(const GlobalHighScoreEntry& entry, const std::string& replayFile) {
    if (entry.Score <= 0 || !IsOnline() || OnlineServices::DevelopmentRun) return;
    engine::WebForm form = AppEventHelper::MakeForm(MakeGameID(entry.ModeID), entry.GetWireRepresentation());
    // The replay is encoded as text to travel as a form field beside the same score fields that
    // ReportScore sends.
    form.AddField("replay", replay::EncodeBase64Url(replayFile));
    form.SetContentType(kReplayFormType);
    ghst()->StartRoutine(PostRoutine(BASEURL() + s_ReplayPath, std::move(form), entry));
}

void GlobalHighScoreTable::RetrieveGlobalHighScore(const GlobalHighScoreEntry& entry, Callback callback) {
    // Offline, the callback is dropped without being called.
    if (!IsOnline()) return;
    const std::string url = BASEURL() + s_BestPath + engine::EscapeURL(MakeGameID(entry.ModeID));
    ghst()->StartRoutine(FetchRoutine(url, entry.ModeID, std::move(callback)));
}

void GlobalHighScoreTable::SimpleUpdateGlobalHighScore(const GlobalHighScoreEntry& entry, Callback callback) {
    RetrieveGlobalHighScore(entry, [callback = std::move(callback)](const GlobalHighScoreEntry& best) {
        if (callback) callback(best);
    });
}

std::optional<GlobalHighScoreEntry> GlobalHighScoreTable::GetGlobalHighScore(const GlobalHighScoreEntry& entry) {
    if (!IsOnline()) return std::nullopt;
    const std::string id = MakeGameID(entry.ModeID);
    auto& bests = Bests();
    if (bests.find(id) == bests.end()) {
        // The empty placeholder goes in before the fetch starts, so a screen asking every frame
        // starts one request, not one per frame. Until an answer is stored, callers get nullopt;
        // after a failed fetch the placeholder stays until DumpCachedEntryFor removes it.
        bests.emplace(id, std::nullopt);
        // Captures the ID by value and looks the cache up anew, since the answer may come after
        // this call has returned and the entry has been dropped; the assignment then creates it
        // again.
        SimpleUpdateGlobalHighScore(entry, [id](const GlobalHighScoreEntry& best) { Bests()[id] = best; });
    }
    return bests[id];
}

void GlobalHighScoreTable::DumpCachedEntryFor(const GlobalHighScoreEntry& entry) { Bests().erase(MakeGameID(entry.ModeID)); }

std::string GlobalHighScoreTable::GetAllScoresURL() { return BASEURL() + s_AllPath; }

std::map<std::string, std::optional<GlobalHighScoreEntry>>& GlobalHighScoreTable::Bests() {
    if (!_Bests) _Bests = std::make_unique<std::map<std::string, std::optional<GlobalHighScoreEntry>>>();
    return *_Bests;
}

// Creates the host object on first use and again if it has gone. It survives scene loads so that a
// request begun on one screen keeps its host when the player moves to another.
GlobalHighScoreTable* GlobalHighScoreTable::ghst() {
    if (!_ghst) {
        engine::Object* object = engine::CreateObject(s_ObjectName);
        engine::MarkSurviveSceneLoad(object);
        _ghst = object->AddComponent<GlobalHighScoreTable>();
    }
    return _ghst().Get();
}

