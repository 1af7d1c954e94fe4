#pragma once

#include "engine/resources/Asset.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Resources by path ("Prefabs/PlayerShip", "Sounds/lunar020", "Text/Help"): either made in code by a
// registered factory or read from a file under one of the asset roots, "<root>/<path>.<ext>", by the
// loader registered for that extension. A loaded resource is kept until unloaded. A path that names
// nothing, or names something of another type, loads as null; it never throws.
class Resources {
public:
    using Factory = std::function<std::shared_ptr<Asset>()>;
    using FileLoader = std::function<std::shared_ptr<Asset>(const std::string& file)>;

    static void Register(const std::string& path, Factory factory);
    static void AddRoot(const std::string& directory);
    static void AddFileLoader(const std::string& extension, FileLoader loader);  // extension without dot

    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path));
    }
    // Every resource of type T whose path lies under folder ("Prefabs" holds "Prefabs/a" and "Prefabs/x/b"),
    // sorted by path.
    template <class T> static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> found;
        for (const std::string& path : PathsUnder(folder))
            if (auto t = Load<T>(path)) found.push_back(std::move(t));
        return found;
    }

    static std::shared_ptr<Asset> LoadAsset(const std::string& path);
    static std::vector<std::string> PathsUnder(const std::string& folder);
    static bool IsLoaded(const std::string& path);
    static void Unload(const std::string& path);
    static void UnloadAll();
    static void Reset();  // forgets registrations, roots, loaders and the cache (tests)

private:
    static std::string FileFor(const std::string& path);
};

}  // namespace engine
