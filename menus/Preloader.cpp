#include "menus/Preloader.h"

#include "engine/context/Context.h"

#include "engine/resources/Resources.h"

#include <string>

namespace {

// The last preload's count: the run's (a slot of the current context).
int& LastCount() {
    struct Slot {
        int count = 0;
    };
    return engine::Context::Current().Get<Slot>().count;
}

template <class T>
int TouchAll(const char* folder) {
    int touched = 0;
    for (const auto& item : engine::Resources::LoadAll<T>(folder))
        if (!item->name().empty()) ++touched;  // asking for the name is the touch
    // An item with an empty name is loaded but left out of the count.
    return touched;
}

}  // namespace

void Preloader::PreloadAssets() {
    LastCount() = TouchAll<engine::Prefab>("Models") + TouchAll<engine::Prefab>("Prefabs") +
                 TouchAll<engine::AudioClip>("Sounds");
}

int Preloader::lastPreloadCount() { return LastCount(); }
