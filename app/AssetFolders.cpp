/*
 * Picks the data folders from the executable's place: the installed folder if it holds the marker
 * file, else the build and source folders fixed at compile time.
 */
#include "app/AssetFolders.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace {

namespace fs = std::filesystem;

// A file every data folder has: a folder without it is not ours.
constexpr const char* kMarker = "AllVarpods.txt";

}  // namespace

AssetFolders AssetFolders::For(const std::string& executable) {
    std::error_code error;
    const fs::path installed = fs::path(executable).parent_path() / SKARVERS_INSTALL_DATA_RELATIVE;
    AssetFolders folders;
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    if (!executable.empty() && fs::exists(installed / kMarker, error)) {
        const std::string root = fs::weakly_canonical(installed, error).string();
        folders.roots = {root};
        folders.fonts = root + "/Fonts/";
        folders.installed = true;
        return folders;
    }
    folders.roots = {SKARVERS_BUILD_ASSETS, SKARVERS_SOURCE_ASSETS};
    folders.fonts = std::string(SKARVERS_BUILD_ASSETS) + "/Fonts/";
    return folders;
}

AssetFolders AssetFolders::Find() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the empty path makes For choose the build tree.
    return For(error ? std::string() : self.string());
}

}  // namespace app
