/*
 * Builds one process-wide event on first call and returns it thereafter.
 */
#include "engine/prefs/PrefsSaved.h"

namespace engine {

Event<bool, const PrefsKeys&, const PrefsEntries&>& PrefsSaved() {
    static Event<bool, const PrefsKeys&, const PrefsEntries&> event;
    return event;
}

}  // namespace engine
