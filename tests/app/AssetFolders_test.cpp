/*
 * Checks how AssetFolders::For picks the data folders from the path of the executable. Each test
 * builds a small install tree in a temporary folder, asks for the folders, and compares the result
 * with either the installed layout or the build tree's. The file AllVarpods.txt is what separates
 * a real data folder from an empty one.
 */
#include "app/AssetFolders.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using app::AssetFolders;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

// A prefix as `cmake --install` lays it out: bin/skarvers and share/skarvers with the data.
class AssetFoldersTest : public ::testing::Test {
protected:
    void MakeData(const std::string& folder, bool marker) {
        fs::create_directories(prefix_ / folder);
        if (marker) std::ofstream(fs::path(prefix_ / folder) / "AllVarpods.txt") << "\n";
    }
    std::string Executable() const {
        fs::create_directories(prefix_ / "bin");
        return prefix_ / "bin/skarvers";
    }

    TempDir prefix_;
};

TEST_F(AssetFoldersTest, AnInstalledGameReadsOnlyItsPrefixsData) {
    MakeData("share/skarvers", true);
    const AssetFolders folders = AssetFolders::For(Executable());
    EXPECT_TRUE(folders.installed);
    // The expected path is canonical too, since a temporary folder may be reached through a
    // symbolic link and the strings would then differ.
    const std::string data = fs::weakly_canonical(prefix_ / "share/skarvers").string();
    EXPECT_EQ(folders.roots, std::vector<std::string>{data});
    EXPECT_EQ(folders.fonts, data + "/Fonts/");
}

TEST_F(AssetFoldersTest, WithoutThePrefixsDataTheBuildTreesFoldersAreRead) {
    const struct {
        const char* what;
        const char* folder;  // made beside bin/, or "" for none
        bool        marker;
    } cases[] = {
        {"no share folder", "", false},
        {"an empty share/skarvers", "share/skarvers", false},
        {"the data in another folder", "share/other", true},
    };
    for (const auto& c : cases) {
        // A new prefix for each case keeps folders made by an earlier one from deciding a later
        // one.
        TempDir prefix;
        if (*c.folder) {
            fs::create_directories(prefix / c.folder);
            if (c.marker) std::ofstream(fs::path(prefix / c.folder) / "AllVarpods.txt") << "\n";
        }
        fs::create_directories(prefix / "bin");
        const AssetFolders folders = AssetFolders::For(prefix / "bin/skarvers");
        EXPECT_FALSE(folders.installed) << c.what;
        // The next check reads roots[0], so a wrong count must end the test here.
        ASSERT_EQ(folders.roots.size(), 2u) << c.what;
        EXPECT_EQ(folders.fonts, folders.roots[0] + "/Fonts/") << c.what;
    }
}

}  // namespace
