#include "app/web/WebStore.h"

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsSaved.h"
#include "game/CounterSet.h"
#include "game/STATE.h"
#include "highscores/HighScoreLocal.h"

#include <emscripten/emscripten.h>

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <cstdio>
#include <cstdlib>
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

}  // namespace

void BootStore() {
    engine::PrefsSaved().Listen("web store", OnSaved);
    EM_ASM({ Module.skarversMainRan = true; Module.skarversStore.replay(); });  // skarvers_web_store_set for each record
    engine::Prefs::Save();                         // the file now matches; nothing goes back to the page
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
