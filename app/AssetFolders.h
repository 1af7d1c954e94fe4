#pragma once

#include <string>
#include <vector>

namespace app {

// Where the game's data is. An installed game keeps it in share/skarvers beside its bin/ folder
// (`cmake --install`), so a prefix can be moved as a whole; a game run from its build tree reads the
// build's folder (the copied fonts) and the source tree's committed assets.
struct AssetFolders {
    std::vector<std::string> roots;  // searched in order
    std::string              fonts;  // the folder holding the .ttf files, ending in '/'
    bool                     installed = false;

    // For the executable at `executable`: its prefix's data when there is one, else the build tree's.
    static AssetFolders For(const std::string& executable);
    // For the running executable.
    static AssetFolders Find();
};

}  // namespace app
