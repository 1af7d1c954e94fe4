#pragma once

#include "engine/core/Event.h"
#include "engine/prefs/PrefsDatabase.h"

#include <string>

namespace engine {

// The player's persistent key-value store. Every read and write works on memory; only Save() (and
// Close(), which saves) touches the disk, writing every change since the last save as one transaction,
// so a crash or power loss at any moment leaves the last completed save intact.
//
// Each key holds one value of one type. A Get of another type than the stored one returns the default;
// setting a key with another type replaces it. Without a usable file (Open failed or never called) the
// store still works, in memory only, and Save() returns false.
//
// What the player must be told about the store is its Notice, and NoticeChanged is raised whenever that
// changes (a layer that shows it joins at start-up and reads Notice() once for what happened before):
//   Salvaged      the file was damaged; what could be read was kept, the original lies beside it
//   NewerVersion  a newer version of the game made the file: read as far as understood, never written
//   NotSaved      the file cannot be written now (read-only, disk full): saves are retried now and then
enum class PrefsNotice { None, Salvaged, NewerVersion, NotSaved };

class Prefs {
public:
    // Opens, creating folders and file as needed, "prefs.sqlite3" in `dir` ("" is the current folder) and
    // loads every key, replacing what memory held; a store already open is closed (and saved) first.
    // A damaged file is salvaged (see PrefsDatabase) with the rule of SetKeepsLarger. Returns false if
    // nothing could be read and no file can be used.
    static bool        Open(const std::string& dir);
    static void        Close();                  // Save(), close the file, clear memory
    static bool        IsOpen();                 // a file is in use
    static std::string Path();                   // the file in use, "" when none

    static int         GetInt(const std::string& key, int defaultValue = 0);
    static float       GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void        SetInt(const std::string& key, int value);
    static void        SetFloat(const std::string& key, float value);
    static void        SetString(const std::string& key, const std::string& value);
    static bool        HasKey(const std::string& key);
    static void        DeleteKey(const std::string& key);
    static void        DeleteAll();

    // Writes the changes since the last save in one transaction. On failure (disk full, read-only) it
    // reports once and returns false; memory and the pending changes are kept for a later Save().
    static bool        Save();
    static bool        HasUnsavedChanges();
    // A failed save is tried again at most every retrySeconds of `now`; the engine calls this each frame.
    static void        Update(double now);

    static void        SetKeepsLarger(PrefsKeepsLarger rule);  // the salvage rule of progress keys (kept)
    static PrefsNotice Notice();
    static Event<PrefsNotice>& NoticeChanged();

    static void        Abandon();                // close without saving and clear memory, as when the process dies
    // $XDG_DATA_HOME/skarvers, else $HOME/.local/share/skarvers (relative values ignored, as XDG asks),
    // else "skarvers" in the current folder.

    static constexpr const char* fileName     = "prefs.sqlite3";
    static constexpr double      retrySeconds = 5.0;
};

}  // namespace engine
