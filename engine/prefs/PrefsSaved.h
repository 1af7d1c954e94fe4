#pragma once

#include "engine/core/Event.h"
#include "engine/prefs/PrefsDatabase.h"

namespace engine {

// Raised by Prefs::Save once a batch of changes is in the file: whether everything was cleared first,
// the keys written (a key missing from `entries` was deleted) and what memory holds now. A copy of the
// store kept elsewhere (the browser's IndexedDB) listens, so it writes only what changed.
Event<bool, const PrefsKeys&, const PrefsEntries&>& PrefsSaved();

}  // namespace engine
