#include "app/web/WebStore.h"

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsSaved.h"
#include "game/CounterSet.h"
#include "game/STATE.h"
#include "highscores/HighScoreLocal.h"

#include <emscripten/emscripten.h>
#include <sqlite3.h>

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace app::web {

namespace {

// One value as the page keeps it: a type letter and the value's text.
struct Record {
    char        type = 'd';  // 'i' int, 'f' float, 's' string, 'd' deleted
    std::string text;
    bool operator==(const Record& o) const { return type == o.type && text == o.text; }
};

bool gRemoteChanges = false;  // set by the page since the last frame

// What the page holds, so that a save sends only what differs from it.
std::map<std::string, Record>& Known() {
    static std::map<std::string, Record> known;
    return known;
}

Record RecordOf(const engine::PrefsValue& value) {
    if (const int* i = std::get_if<int>(&value)) return {'i', std::to_string(*i)};
    if (const float* f = std::get_if<float>(&value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*f));  // enough digits to read back the same float
        return {'f', text};
    }
    return {'s', std::get<std::string>(value)};
}

void Stage(const std::string& key, const Record& record) {
    Known()[key] = record;
    EM_ASM({ Module.skarversStore.stage(UTF8ToString($0), String.fromCharCode($1), UTF8ToString($2)); },
           key.c_str(), record.type, record.text.c_str());
}

void OnSaved(bool clearAll, const engine::PrefsKeys& keys, const engine::PrefsEntries& entries) {
    bool staged = false;
    auto send   = [&staged](const std::string& key, const Record& record) {
        auto known = Known().find(key);
        if (known != Known().end() ? known->second == record : record.type == 'd') return;
        Stage(key, record);
        staged = true;
    };
    if (clearAll) {
        const std::map<std::string, Record> before = Known();
        for (const auto& [key, record] : before)
            if (entries.count(key) == 0) send(key, Record{});
    }
    for (const std::string& key : keys) {
        auto entry = entries.find(key);
        send(key, entry != entries.end() ? RecordOf(entry->second) : Record{});
    }
    if (staged) EM_ASM({ Module.skarversStore.commit(); });
}

// The store of an earlier build (one SQLite file in IndexedDB, which the page copied to /legacy):
// every key goes into Prefs as a change, so the first save writes it into the page's records.
void TakeLegacyStore() {
    constexpr const char* file = "/legacy/prefs.sqlite3";
    if (!std::filesystem::exists(file)) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK) {
            int taken = 0;
            while (sqlite3_step(rows) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
                if (key == nullptr) continue;
                switch (sqlite3_column_type(rows, 1)) {
                case SQLITE_INTEGER: engine::Prefs::SetInt(key, sqlite3_column_int(rows, 1)); break;
                case SQLITE_FLOAT: engine::Prefs::SetFloat(key, static_cast<float>(sqlite3_column_double(rows, 1))); break;
                case SQLITE_TEXT: engine::Prefs::SetString(key, reinterpret_cast<const char*>(sqlite3_column_text(rows, 1))); break;
                default: continue;
                }
                ++taken;
            }
            std::printf("the store of an earlier version: %d keys taken\n", taken);
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    std::error_code ignored;
    std::filesystem::remove_all("/legacy", ignored);
}

}  // namespace

void BootStore() {
    engine::PrefsSaved().Listen("web store", OnSaved);
    EM_ASM({ Module.skarversMainRan = true; Module.skarversStore.replay(); });  // skarvers_web_store_set for each record
    TakeLegacyStore();
    engine::Prefs::Save();  // the records are in the file, and only what an earlier build left goes back to the page
    gRemoteChanges = false;                        // nothing has read the store yet
}

// The game keeps the score table and the all-time counters in memory once read; another tab's changes
// reach them here, so that this tab's next game over adds to them instead of writing its older copy.
void TakeRemoteChanges() {
    if (!gRemoteChanges) return;
    gRemoteChanges = false;
    HighScoreLocal::Reload();
    STATE::cs_alltime().Read(CounterSet::s_prefix_alltime);
}

}  // namespace app::web

// From the page: the stored value of `key` ('d': deleted). Known first, so the save it causes sends nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void skarvers_web_store_set(const char* key, int type, const char* text) {
    app::web::Known()[key] = app::web::Record{static_cast<char>(type), text};
    app::web::gRemoteChanges = true;
    switch (type) {
    case 'i': engine::Prefs::SetInt(key, static_cast<int>(std::strtol(text, nullptr, 10))); break;
    case 'f': engine::Prefs::SetFloat(key, std::strtof(text, nullptr)); break;
    case 's': engine::Prefs::SetString(key, text); break;
    default: engine::Prefs::DeleteKey(key); break;
    }
}

// From the page: its writes keep failing (1) or went through again (0).
extern "C" EMSCRIPTEN_KEEPALIVE void skarvers_web_store_failing(int failing) {
    engine::Prefs::NoticeChanged().Raise(failing != 0 ? engine::PrefsNotice::NotSaved : engine::Prefs::Notice());
}
