#pragma once

// The player's store in a browser tab. The page's store script (tools/web/store.js) keeps one
// IndexedDB record per key; the game's Prefs work in memory over a SQLite file that lives only as long
// as the tab. This joins the two:
//   Boot         after the engine opened Prefs: every record the page read before main goes into Prefs,
//                so the game starts with what the last tab saved
//   each save    the keys Prefs wrote go to the page, only those whose value differs from what the page
//                holds, and the page writes them (one tab writes; the others hand it their changes)
//   from the page  what another tab wrote, or a newer copy that won over this tab's older one, is set
//                in Prefs (skarvers_web_store_set), and a write that keeps failing shows the store's
//                "cannot be written" notice until one succeeds (skarvers_web_store_failing); the
//                game's in-memory score table and all-time counters are read again (TakeRemoteChanges)
namespace app::web {

void BootStore();
void TakeRemoteChanges();  // before each frame: caches of the game re-read what other tabs changed

}  // namespace app::web
