#include "engine/prefs/Prefs.h"

#include "engine/prefs/PrefsDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {


// Memory is the truth; the pending changes say how the file differs from it.
struct PrefsState {
    PrefsDatabase database;
    PrefsEntries  entries;
    PrefsKeys     changedKeys;
    bool          clearAll = false;

    void Forget() {
        entries.clear();
        changedKeys.clear();
        clearAll = false;
    }
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

template <typename T>
T Get(const std::string& key, const T& defaultValue) {
    const PrefsEntries& entries = State().entries;
    auto                entry   = entries.find(key);
    if (entry == entries.end()) return defaultValue;
    const T* value = std::get_if<T>(&entry->second);
    return value ? *value : defaultValue;
}

void Set(const std::string& key, PrefsValue value) {
    PrefsState& state = State();
    auto        entry = state.entries.find(key);
    if (entry != state.entries.end() && entry->second == value) return;
    state.entries.insert_or_assign(key, std::move(value));
    state.changedKeys.insert(key);
}

// XDG asks that a relative path in its variables be ignored.

}  // namespace

bool Prefs::Open(const std::string& dir) {
    Close();
    std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
    std::error_code       error;
    std::filesystem::create_directories(folder, error);
    return State().database.Open((folder / fileName).string(), State().entries);
}

void Prefs::Close() {
    Save();
    State().database.Close();
    State().Forget();
}

bool Prefs::IsOpen() {
    return State().database.IsOpen();
}

std::string Prefs::Path() {
    return State().database.Path();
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
    if (State().entries.erase(key) != 0) State().changedKeys.insert(key);
}

void Prefs::DeleteAll() {
    State().Forget();
    State().clearAll = true;
}

bool Prefs::Save() {
    PrefsState& state = State();
    if (!state.database.IsOpen()) return false;
    if (!HasUnsavedChanges()) return true;
    if (!state.database.Write(state.clearAll, state.changedKeys, state.entries)) return false;
    state.changedKeys.clear();
    state.clearAll = false;
    return true;
}

bool Prefs::HasUnsavedChanges() {
    return State().clearAll || !State().changedKeys.empty();
}

void Prefs::ResetForTests() {
    State().database.Close();
    State().Forget();
}


}  // namespace engine
