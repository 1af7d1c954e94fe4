/*
 * Checks that assets are found by a path without extension, whether they come from files under a
 * root folder or from registered factories. The fixture writes a small asset tree into the test's
 * data folder and adds it as a root. The registry is static and outlives a test, so it is reset
 * both before and after each one.
 */
#include "engine/resources/Resources.h"

#include "engine/core/World.h"
#include "fixture/EngineFixture.h"

#include <filesystem>
#include <fstream>

using engine::Resources;

namespace {

class ResourcesTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the asset root is built inside dataDir_.
        EngineTest::SetUp();
        Resources::Reset();
        root_ = dataDir_.path() + "/assets";
        std::filesystem::create_directories(root_ + "/Text/Deep");
        Write("Text/MOTDOffline.txt", "hello");
        Write("Text/Deep/Inner.txt", "inner");
        Write("Secret.txt", "outside the folder");
        Resources::AddRoot(root_);
    }
    void TearDown() override {
        Resources::Reset();
        EngineTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next line runs. It creates no folders, so the target folder must exist already.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ + "/" + rel) << text; }
    std::string root_;
};

TEST_F(ResourcesTest, LoadsFilesAndCodeMadeAssetsByPathAndCachesThem) {
    int made = 0;
    Resources::Register("Prefabs/Rock", [&made] {
        ++made;
        return std::make_shared<engine::Prefab>([] { return engine::CreateObject("Rock"); });
    });
    auto prefab = Resources::Load<engine::Prefab>("Prefabs/Rock");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->name(), "Rock");
    EXPECT_EQ(Resources::Load<engine::Prefab>("Prefabs/Rock"), prefab);
    EXPECT_EQ(made, 1);
    engine::Object* rock = prefab->Instantiate();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->name(), "Rock");

    auto text = Resources::Load<engine::TextAsset>("Text/MOTDOffline");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "hello");

    // The length is given because the bytes include a zero, at which a plain string literal would
    // be cut off.
    Write("Text/Blob.bytes", std::string("\x01\x00\xff", 3));
    auto blob = Resources::Load<engine::DataAsset>("Text/Blob");
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->bytes, (std::vector<uint8_t>{1, 0, 255}));
}

TEST_F(ResourcesTest, MissingWrongTypeAndEscapingPathsLoadAsNothing) {
    EXPECT_EQ(Resources::Load<engine::TextAsset>("Text/Nothing"), nullptr);
    EXPECT_EQ(Resources::Load<engine::Texture>("Text/MOTDOffline"), nullptr);
    // Secret.txt does exist where this path leads, so the null result comes from refusing the path
    // and not from a missing file.
    EXPECT_EQ(Resources::Load<engine::TextAsset>("Text/../Secret"), nullptr);
    EXPECT_EQ(Resources::Load<engine::TextAsset>(""), nullptr);
}

TEST_F(ResourcesTest, LoadAllFindsEverythingUnderAFolderOnce) {
    Resources::Register("Text/FromCode", [] { return std::make_shared<engine::TextAsset>("code"); });
    // Shares the prefix "Text" but lies in another folder, so matching by prefix alone would
    // wrongly include it.
    Resources::Register("TextOther/NotInside", [] { return std::make_shared<engine::TextAsset>("x"); });
    auto all = Resources::LoadAll<engine::TextAsset>("Text");
    std::vector<std::string> texts;
    for (const auto& t : all) texts.push_back(t->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"inner", "code", "hello"}));  // sorted by path
    EXPECT_TRUE(Resources::LoadAll<engine::Texture>("Text").empty());
}

TEST_F(ResourcesTest, UnloadedAssetsLoadAgain) {
    // Holding on to the first asset keeps its address in use, so the reloaded one cannot compare
    // equal by chance.
    auto first = Resources::Load<engine::TextAsset>("Text/MOTDOffline");
    Resources::Unload("Text/MOTDOffline");
    EXPECT_FALSE(Resources::IsLoaded("Text/MOTDOffline"));
    auto second = Resources::Load<engine::TextAsset>("Text/MOTDOffline");
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
}

}  // namespace
