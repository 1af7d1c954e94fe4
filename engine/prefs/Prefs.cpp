/*
 * Serves preferences from a map in memory and notes which keys differ from the file. Setters and
 * deletions touch only the map and these notes; Save hands both to PrefsDatabase and clears the
 * notes once the write has succeeded. Opening, closing and saving work the notice out again from
 * the state of the database and two flags, and raise an event if it changed.
 */
#include "engine/prefs/Prefs.h"
#include "engine/context/Context.h"

#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/PrefsSaved.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {


// Memory is the truth; the pending changes say how the file differs from it.
struct PrefsState {
    PrefsDatabase    database;
    PrefsEntries     entries;
    // Set and deleted keys alike: when writing, a key still found in the entries is stored, a
    // missing one is deleted from the file.
    PrefsKeys        changedKeys;
    // Applied before the changed keys, so DeleteAll followed by SetInt("a", 1) leaves just "a" in
    // the file.
    bool             clearAll = false;
    PrefsKeepsLarger keepsLarger;
    bool             salvaged    = false;
    bool             saveFailed  = false;
    double           nextRetry   = 0.0;
    PrefsNotice      notice      = PrefsNotice::None;
    Event<PrefsNotice> noticeChanged;

    void Forget() {
        entries.clear();
        changedKeys.clear();
        clearAll = false;
    }
};

PrefsState& State() {
    struct Slot {
        PrefsState state;
    };
    return Context::Current().Get<Slot>().state;
}

template <typename T>
T Get(const std::string& key, const T& defaultValue) {
    const PrefsEntries& entries = State().entries;
    auto                entry   = entries.find(key);
    if (entry == entries.end()) return defaultValue;
    const T* value = std::get_if<T>(&entry->second);
    return value ? *value : defaultValue;
}

// An equal value of the same type leaves nothing to save. Int 1 and float 1.0 differ here, and a
// NaN never equals itself, so setting it again counts as a change.
void Set(const std::string& key, PrefsValue value) {
    PrefsState& state = State();
    auto        entry = state.entries.find(key);
    if (entry != state.entries.end() && entry->second == value) return;
    state.entries.insert_or_assign(key, std::move(value));
    state.changedKeys.insert(key);
}

// The order of the tests matters: a refused store is Frozen too and would otherwise pass for a
// newer version. Frozen after a salvage means the damaged file could not be moved aside, hence
// NotSaved.
PrefsNotice NoticeOf(const PrefsState& state) {
    using Mode = PrefsDatabase::Mode;
    const Mode mode = state.database.mode();
    if (!state.database.Refused().empty()) return PrefsNotice::Refused;
    if (mode == Mode::Frozen && !state.salvaged) return PrefsNotice::NewerVersion;
    if (mode == Mode::Frozen || mode == Mode::Retry || state.saveFailed) return PrefsNotice::NotSaved;
    return state.salvaged ? PrefsNotice::Salvaged : PrefsNotice::None;
}

void UpdateNotice() {
    PrefsState&       state  = State();
    const PrefsNotice notice = NoticeOf(state);
    if (notice == state.notice) return;
    // Stored before the event, so that a handler calling Notice() reads the new value.
    state.notice = notice;
    state.noticeChanged.Raise(notice);
}

}  // namespace

bool Prefs::Open(const std::string& dir) {
    // Keys still pending from the old store would otherwise be written to, or deleted from, the
    // new file.
    Close();
    std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
    std::error_code       error;
    std::filesystem::create_directories(folder, error);
    PrefsState& state  = State();
    const bool  opened = state.database.Open((folder / fileName).string(), state.keepsLarger, state.entries, state.salvaged);
    UpdateNotice();
    return opened;
}

// Save needs the database still open. If it fails, closing goes on and the pending changes are
// dropped.
void Prefs::Close() {
    Save();
    State().database.Close();
    State().Forget();
    State().salvaged = State().saveFailed = false;
    UpdateNotice();
}

bool Prefs::IsOpen() {
    return State().database.IsOpen();
}

std::string Prefs::Path() {
    return State().database.IsOpen() ? State().database.Path() : std::string();
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    return Get(key, defaultValue);
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return Get(key, defaultValue);
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}

void Prefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}

void Prefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool Prefs::HasKey(const std::string& key) {
    return State().entries.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
    // Deleting an absent key leaves nothing to save.
    if (State().entries.erase(key) != 0) State().changedKeys.insert(key);
}

void Prefs::DeleteAll() {
    // Forget also resets clearAll, so the flag has to be set after it.
    State().Forget();
    State().clearAll = true;
}

bool Prefs::Save() {
    PrefsState& state = State();
    using Mode        = PrefsDatabase::Mode;
    // False even with nothing pending, as such a store cannot be written.
    if (state.database.mode() == Mode::Closed || state.database.mode() == Mode::Frozen) return false;
    if (!HasUnsavedChanges()) return true;
    const bool saved = state.database.ReopenWritable() &&
                       state.database.Write(state.clearAll, state.changedKeys, state.entries);
    state.saveFailed = !saved;
    if (saved) {
        // Raised while the pending changes still tell what was written; they are cleared next.
        PrefsSaved().Raise(state.clearAll, state.changedKeys, state.entries);
        state.changedKeys.clear();
        state.clearAll = false;
    }
    UpdateNotice();
    return saved;
}

bool Prefs::SaveLastGood() {
    // The copy is taken from the database, not from memory, so the changes must be in the file
    // first.
    Save();
    return State().database.WriteLastGood();
}

// A store in Retry mode counts as NotSaved before any save has failed, so its changes are tried
// here as well.
void Prefs::Update(double now) {
    PrefsState& state = State();
    if (!HasUnsavedChanges() || NoticeOf(state) != PrefsNotice::NotSaved) return;
    if (now < state.nextRetry) return;
    // Set before saving, so a failure waits too: after a try at 12.0 the next comes at 17.0 or
    // later.
    state.nextRetry = now + retrySeconds;
    Save();
}

// Used when Open reads or salvages a store, so it has to be set before that; Close and Abandon
// keep it.
void Prefs::SetKeepsLarger(PrefsKeepsLarger rule) {
    State().keepsLarger = std::move(rule);
}

PrefsNotice Prefs::Notice() {
    return State().notice;
}

std::string Prefs::NoticeDetail() {
    return State().database.Refused();
}

Event<PrefsNotice>& Prefs::NoticeChanged() {
    return State().noticeChanged;
}

bool Prefs::HasUnsavedChanges() {
    return State().clearAll || !State().changedKeys.empty();
}

void Prefs::Abandon() {
    PrefsState& state = State();
    state.database.Close();
    state.Forget();
    state.salvaged = state.saveFailed = false;
    state.nextRetry                   = 0.0;
    // Set directly, without raising NoticeChanged.
    state.notice                      = PrefsNotice::None;
}


}  // namespace engine
