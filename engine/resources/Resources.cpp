/*
 * Finds assets by path, from code or from disk, and gives every asset its uid. A load looks in the
 * cache first, then among the registered factories, then for a file under the roots, and whatever
 * it makes is cached under the normalised path. Registration, lookup and unloading all work on one
 * State held by the current Context. Roots, loaders and factories therefore have to be in place
 * before the loads that rely on them.
 */
#include "engine/resources/Resources.h"
#include "engine/context/Context.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Factories and cache are keyed by normalised path, loaders by extension without its dot. Roots
// keep the order they were added in, which is their search priority.
struct State {
    std::map<std::string, Resources::Factory>    factories;
    std::vector<std::string>                     roots;
    std::map<std::string, Resources::FileLoader> loaders;
    std::map<std::string, std::shared_ptr<Asset>> cache;
};

State MakeState() {
    State s;
    {
        auto text = [](const std::string& file) -> std::shared_ptr<Asset> {
            std::ifstream in(file, std::ios::binary);
            if (!in) return nullptr;
            std::ostringstream ss;
            ss << in.rdbuf();
            return std::make_shared<TextAsset>(ss.str());
        };
        s.loaders["txt"]  = text;
        s.loaders["json"] = text;
        s.loaders["bytes"] = [](const std::string& file) -> std::shared_ptr<Asset> {
            std::ifstream in(file, std::ios::binary);
            if (!in) return nullptr;
            auto data = std::make_shared<DataAsset>();
            data->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return data;
        };
    }
    return s;
}

State& S() {
    struct Slot {
        State state = MakeState();
    };
    return Context::Current().Get<Slot>().state;
}

std::string Normalise(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    while (!path.empty() && path.back() == '/') path.pop_back();
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    return path;
}

bool SafeRelative(const std::string& path) {
    // A resource path never leaves its root.
    std::stringstream ss(path);
    std::string part;
    // Compares whole parts, so "a/../b" is refused while "a..b" passes.
    while (std::getline(ss, part, '/'))
        if (part == "..") return false;
    return true;
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

namespace {
// Counts from 1, so 0 is never handed out as a uid.
uint64_t NextUid() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Asset::Asset() : uid_(NextUid()) {}
// A copy is a separate asset: with the source's uid, a cache keyed by uid would mix the two up.
Asset::Asset(const Asset& other) : name_(other.name_), uid_(NextUid()) {}
Asset& Asset::operator=(const Asset& other) {
    name_ = other.name_;  // a copy keeps its own identity
    return *this;
}

// Measured from the local origin, not from the mesh's centre: a farthest vertex at (3, 4, 0) gives
// sqrt(25) = 5. A mesh without positions gives 0.
float Mesh::BoundingRadius() const {
    float r2 = 0.0f;
    for (const glm::vec3& p : positions) r2 = std::max(r2, glm::dot(p, p));
    return std::sqrt(r2);
}

void Resources::Register(const std::string& path, Factory factory) { S().factories[Normalise(path)] = std::move(factory); }
void Resources::AddRoot(const std::string& directory) {
    auto& roots = S().roots;
    if (std::find(roots.begin(), roots.end(), directory) == roots.end()) roots.push_back(directory);
}
void Resources::AddFileLoader(const std::string& extension, FileLoader loader) { S().loaders[extension] = std::move(loader); }

std::string Resources::FileFor(const std::string& path) {
    if (!SafeRelative(path)) return {};
    std::error_code ec;
    // The first root with a match wins. Within a root the extensions are tried in the map's
    // alphabetical order, so "a.json" is found before "a.txt".
    for (const std::string& root : S().roots)
        for (const auto& [ext, loader] : S().loaders) {
            const fs::path file = fs::path(root) / (path + "." + ext);
            if (fs::is_regular_file(file, ec)) return file.string();
        }
    return {};
}

std::shared_ptr<Asset> Resources::LoadAsset(const std::string& rawPath) {
    const std::string path = Normalise(rawPath);
    State& st = S();
    if (auto it = st.cache.find(path); it != st.cache.end()) return it->second;
    std::shared_ptr<Asset> asset;
    if (auto f = st.factories.find(path); f != st.factories.end()) {
        asset = f->second();
    } else if (const std::string file = FileFor(path); !file.empty()) {
        const std::string ext = fs::path(file).extension().string().substr(1);
        asset = st.loaders[ext](file);
    }
    // A failed load is not cached, so the next call tries again.
    if (!asset) return nullptr;
    if (asset->name().empty()) asset->SetName(LastPart(path));
    st.cache[path] = asset;
    return asset;
}

std::vector<std::string> Resources::PathsUnder(const std::string& rawFolder) {
    const std::string folder = Normalise(rawFolder);
    // The trailing slash keeps "ui" from matching "uikit/x"; an empty folder matches every path.
    const std::string prefix = folder.empty() ? "" : folder + "/";
    // The set sorts the result and merges a path that has both a factory and a file, or files in
    // several roots.
    std::set<std::string> paths;
    for (const auto& [path, factory] : S().factories)
        if (path.compare(0, prefix.size(), prefix) == 0) paths.insert(path);
    if (SafeRelative(folder)) {
        std::error_code ec;
        for (const std::string& root : S().roots) {
            const fs::path dir = fs::path(root) / folder;
            if (!fs::is_directory(dir, ec)) continue;
            for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (!it->is_regular_file(ec)) continue;
                const std::string ext = it->path().extension().string();
                // An extension needs a dot and at least one character, and a loader to read it.
                if (ext.size() < 2 || !S().loaders.count(ext.substr(1))) continue;
                fs::path rel = fs::relative(it->path(), root, ec);
                rel.replace_extension();
                paths.insert(Normalise(rel.generic_string()));
            }
        }
    }
    return {paths.begin(), paths.end()};
}

bool Resources::IsLoaded(const std::string& path) { return S().cache.count(Normalise(path)) > 0; }
// Drops only the cache's reference: holders keep their asset, and the next load makes a new one.
void Resources::Unload(const std::string& path) { S().cache.erase(Normalise(path)); }
void Resources::UnloadAll() { S().cache.clear(); }

// Also forgets roots, factories and added loaders, leaving just txt, json and bytes.
void Resources::Reset() { S() = MakeState(); }

}  // namespace engine
