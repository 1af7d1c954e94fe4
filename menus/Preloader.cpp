/*
 * Loads three resource folders through one template helper and keeps the count of named items,
 * which stays readable until the next preload replaces it.
 */
#include "menus/Preloader.h"

#include "engine/resources/Resources.h"

#include <string>

namespace {

int gLastCount = 0;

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
    gLastCount = TouchAll<engine::Prefab>("Models") + TouchAll<engine::Prefab>("Prefabs") +
                 TouchAll<engine::AudioClip>("Sounds");
}

int Preloader::lastPreloadCount() { return gLastCount; }
