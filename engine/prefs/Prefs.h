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
//   Salvaged      the file (or its last-good copy) was damaged; the store was rebuilt from every row that
//                 passes its checksum and from the copy, the original lies beside it
//   NewerVersion  a newer version of the game made the file: read as far as understood, never written
//   NotSaved      the file cannot be written now (read-only, disk full): saves are retried now and then
//   Refused       something other than a file lies where the store or its copy belongs (NoticeDetail()
//                 names it): the game plays on in memory and saves nothing
enum class PrefsNotice { None, Salvaged, NewerVersion, NotSaved, Refused };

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
    // Save(), then copy the store to its last-good copy beside it, from which a damaged store is rebuilt
    // (see PrefsDatabase). Called after each finished game and at a clean exit. True when written.
    static bool        SaveLastGood();
    // A failed save is tried again at most every retrySeconds of `now`; the engine calls this each frame.
    static void        Update(double now);

    static void        SetKeepsLarger(PrefsKeepsLarger rule);  // the salvage rule of progress keys (kept)
    static PrefsNotice Notice();
    // For Refused: the file's name and what it is, e.g. "prefs.sqlite3 is a FIFO"; else "".
    static std::string NoticeDetail();
    static Event<PrefsNotice>& NoticeChanged();

    static void        Abandon();                // close without saving and clear memory, as when the process dies
    // $XDG_DATA_HOME/skarvers, else $HOME/.local/share/skarvers (relative values ignored, as XDG asks),
    // else "skarvers" in the current folder.

    static constexpr const char* fileName     = "prefs.sqlite3";
    static constexpr double      retrySeconds = 5.0;
};

}  // namespace engine
