/*
 * Pins down how a device id is obtained: derived from the machine id file and the application name
 * when that file is usable, and otherwise drawn at random and kept in the data folder. The fixture
 * gives each test a scratch folder with a valid machine id file, a path that does not exist and a
 * data folder not yet created. The tests pass these paths straight to DeviceId, and the last one
 * goes through two platform objects that share the static data folder of Platform.
 */
#include "engine/platform/DeviceId.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"

#include "support/TempDir.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

// Exactly 32 lowercase hex digits, the form the tests treat as usable; dropping one digit with
// substr(1) makes it unusable.
const std::string machineId = "0123456789abcdef0123456789abcdef";

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Returns the first line without its newline, so a stored id compares equal whether or not the
// file ends in one. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::string   text;
    std::getline(in, text);
    return text;
}

bool IsLowercaseHexId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

class DeviceIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        WriteFile(machineIdFile, machineId + "\n");
    }

    // Must stay declared before the paths below: members are initialized in declaration order, and
    // each path is built from it.
    testing_support::TempDir        scratch;
    const std::string machineIdFile = scratch / "machine-id";
    const std::string missingFile   = scratch / "no-machine-id";
    const std::string dataDir       = scratch / "data/app";
};

TEST_F(DeviceIdTest, DerivedFromTheMachineIdWithoutRevealingIt) {
    const std::string id = DeviceId(machineIdFile, dataDir, "TestApp");
    EXPECT_TRUE(IsLowercaseHexId(id)) << id;
    EXPECT_NE(id, machineId);
    EXPECT_EQ(DeviceId(machineIdFile, dataDir, "TestApp"), id);
    EXPECT_EQ(DeviceId(machineIdFile, "", "TestApp"), id);  // needs no storage
    EXPECT_NE(DeviceId(machineIdFile, dataDir, "OtherApp"), id);
    // The derived id leaves no trace on disk: not even the data folder is created.
    EXPECT_FALSE(std::filesystem::exists(dataDir));
}

// Players are known online by this id: a change of the derivation would change every
// player's id, so it is pinned.
TEST_F(DeviceIdTest, DerivationIsPinned) {
    EXPECT_EQ(DeviceId(machineIdFile, dataDir, "TestApp"), "92a471bcb041026b3165541b91a0be0f");
    // Upper case digits and trailing spaces must give the same id, so the text is normalized
    // before the derivation.
    WriteFile(machineIdFile, "0123456789ABCDEF0123456789ABCDEF  \n");
    EXPECT_EQ(DeviceId(machineIdFile, dataDir, "TestApp"), "92a471bcb041026b3165541b91a0be0f");
}

TEST_F(DeviceIdTest, WithoutAMachineIdARandomIdIsStoredOnceAndReadBack) {
    // Three unusable contents: nothing, a word that is not hex, and 31 digits instead of 32.
    for (const std::string& unusable : {std::string(""), std::string("uninitialized"), machineId.substr(1)}) {
        WriteFile(machineIdFile, unusable);
        for (const std::string& source : {machineIdFile, missingFile}) {
            // Each round starts without a stored id; otherwise the id of the round before would be
            // read back and no new one drawn.
            std::filesystem::remove_all(dataDir);
            const std::string id = DeviceId(source, dataDir, "TestApp");
            EXPECT_TRUE(IsLowercaseHexId(id)) << id;
            EXPECT_EQ(ReadFile(dataDir + "/" + deviceIdFileName), id);
            EXPECT_EQ(DeviceId(source, dataDir, "TestApp"), id);
            // A stored id does not depend on the application name, unlike a derived one.
            EXPECT_EQ(DeviceId(missingFile, dataDir, "OtherApp"), id);
        }
    }
}

TEST_F(DeviceIdTest, RandomIdsDifferBetweenDataDirs) {
    const std::string first  = DeviceId(missingFile, scratch / "one", "TestApp");
    const std::string second = DeviceId(missingFile, scratch / "two", "TestApp");
    EXPECT_NE(first, second);
    // With no data folder there is nowhere to keep the id, so two calls give two different ids.
    EXPECT_NE(DeviceId(missingFile, "", "TestApp"), DeviceId(missingFile, "", "TestApp"));
}

TEST_F(DeviceIdTest, DamagedStoredIdIsReplaced) {
    std::filesystem::create_directories(dataDir);
    WriteFile(dataDir + "/" + deviceIdFileName, "not an id\n");
    const std::string id = DeviceId(missingFile, dataDir, "TestApp");
    EXPECT_TRUE(IsLowercaseHexId(id)) << id;
    EXPECT_EQ(DeviceId(missingFile, dataDir, "TestApp"), id);
}

TEST_F(DeviceIdTest, PlatformsSharingADataDirAgree) {
    Platform::Reset();
    Platform::SetDataDir(dataDir);
    HeadlessPlatform first;
    HeadlessPlatform second;
    // The missing path forces both platforms onto the stored id, the case where they could
    // disagree.
    first.SetMachineIdPath(missingFile);
    second.SetMachineIdPath(missingFile);
    const std::string id = first.DeviceUniqueIdentifier();
    EXPECT_TRUE(IsLowercaseHexId(id)) << id;
    EXPECT_EQ(first.DeviceUniqueIdentifier(), id);
    EXPECT_EQ(second.DeviceUniqueIdentifier(), id);
    HeadlessPlatform onSystemId;  // the machine's own id, wherever it has one
    EXPECT_TRUE(IsLowercaseHexId(onSystemId.DeviceUniqueIdentifier()));
    // Holds on a machine without an id too, since both objects then read the one stored in
    // dataDir.
    EXPECT_EQ(onSystemId.DeviceUniqueIdentifier(), HeadlessPlatform().DeviceUniqueIdentifier());
    Platform::Reset();
}

}  // namespace
}  // namespace engine
