/*
 * Checks the path from image file to Texture by writing small pictures to a temporary directory
 * and loading them back, directly, from bytes in memory and through Resources. Pixels are compared
 * against a picture built in code, so orientation, alpha and the colour given to clear pixels can
 * be verified exactly. Damaged variants are derived from the same PNG, and the fixture resets
 * Resources around each test because its roots and loaders are shared static state.
 */
#include "engine/render/ImageFile.h"
#include "engine/render/WritePng.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <array>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr int kWidth = 5, kHeight = 3;
using Rgba = std::array<uint8_t, 4>;
constexpr Rgba kTopLeft{255, 0, 0, 255};      // red
constexpr Rgba kBottomRight{0, 0, 255, 128};  // half-transparent blue
constexpr Rgba kClear{0, 0, 0, 0};

// A picture whose corners differ, so a flip or a mirror shows; a clear pixel in the middle row.
std::vector<uint8_t> Picture() {
    std::vector<uint8_t> rgba(kWidth * kHeight * 4);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const Rgba fill{0, 200, 0, 255};
        std::copy(fill.begin(), fill.end(), rgba.begin() + i * 4);
    }
    const auto put = [&](int x, int y, Rgba c) { std::copy(c.begin(), c.end(), rgba.begin() + (y * kWidth + x) * 4); };
    put(0, 0, kTopLeft);
    put(kWidth - 1, kHeight - 1, kBottomRight);
    // The eight neighbours of (2, 1) are all green, as neither special corner touches it, so a
    // colour filled in from around it can only be green.
    put(2, 1, kClear);
    return rgba;
}

Rgba PixelAt(const Texture& t, int x, int y) {
    // Rows are tightly packed, four bytes a pixel: (2, 1) in a picture 5 wide starts at (1 * 5 +
    // 2) * 4 = 28.
    const size_t i = (static_cast<size_t>(y) * t.width + x) * 4;
    return {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2], t.pixels[i + 3]};
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::Reset();
        ASSERT_TRUE(WritePng(dir_ / "picture.png", kWidth, kHeight, Picture()));
    }
    void TearDown() override { Resources::Reset(); }
    testing_support::TempDir dir_;
};

TEST_F(ImageFileTest, PngLoadsUprightWithStraightAlpha) {
    const auto t = ImageFile::Load(dir_ / "picture.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, kWidth);
    EXPECT_EQ(t->height, kHeight);
    ASSERT_EQ(t->pixels.size(), static_cast<size_t>(kWidth * kHeight * 4));
    EXPECT_EQ(PixelAt(*t, 0, 0), kTopLeft);  // row 0 is the file's top row
    EXPECT_EQ(PixelAt(*t, kWidth - 1, kHeight - 1), kBottomRight);  // colour not premultiplied by its alpha
    EXPECT_EQ(PixelAt(*t, 2, 1)[3], 0);
    EXPECT_NE(t->revision, 0u);  // so the renderer uploads it
}

// The file stores this pixel as transparent black. Linear filtering would mix that black into the
// green beside it and show a dark rim, so loading replaces the colour and keeps alpha at 0.
TEST_F(ImageFileTest, ClearPixelsTakeTheirNeighboursColourSoEdgesFilterCleanly) {
    const auto t = ImageFile::Load(dir_ / "picture.png");
    ASSERT_TRUE(t);
    const Rgba clear = PixelAt(*t, 2, 1);
    EXPECT_EQ(clear[3], 0);
    EXPECT_EQ(clear[0], 0);
    EXPECT_EQ(clear[1], 200);  // green all round it
}

TEST_F(ImageFileTest, ResourcePathsFindPngAndJpegFiles) {
    const std::vector<uint8_t> rgba = Picture();
    ASSERT_TRUE(stbi_write_jpg((dir_ / "photo.jpg").c_str(), kWidth, kHeight, 4, rgba.data(), 90));
    Resources::AddRoot(dir_.path());
    // The same path must load once the loaders are registered, so this failed attempt must not be
    // remembered as a lasting miss.
    EXPECT_FALSE(Resources::Load<Texture>("picture")) << "no loader registered yet";
    ImageFile::RegisterResourceLoaders();
    for (const char* path : {"picture", "photo"}) {
        SCOPED_TRACE(path);
        const auto t = Resources::Load<Texture>(path);
        ASSERT_TRUE(t);
        // Size and name are compared but not pixels, because JPEG is lossy and stores no alpha.
        EXPECT_EQ(t->width, kWidth);
        EXPECT_EQ(t->height, kHeight);
        EXPECT_EQ(t->name(), path);
    }
}

TEST_F(ImageFileTest, DamagedOrForeignFilesLoadAsNull) {
    const std::vector<uint8_t> good = ReadBytes(dir_ / "picture.png");
    // Keeps the iterator arithmetic and the unsigned subtraction below within the file.
    ASSERT_GT(good.size(), 40u);
    std::vector<uint8_t> hugeHeader = good;
    // PNG stores the width big-endian from byte 16, so changing the top byte turns 5 into
    // 0x7f000005, over two billion pixels.
    hugeHeader[16] = 0x7f;  // the width field of the header chunk
    std::vector<uint8_t> scrambled = good;
    // The signature and header chunk take 33 bytes and the next chunk's length and type 8 more, so
    // its data starts at 41. The last 12 bytes are the end chunk, left whole so that the damage is
    // confined to the middle.
    for (size_t i = 41; i < scrambled.size() - 12; ++i) scrambled[i] ^= 0x5a;
    const struct {
        const char*          name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"signature only", {good.begin(), good.begin() + 8}},
        {"truncated in the pixel data", {good.begin(), good.end() - 20}},
        {"scrambled pixel data", scrambled},
        {"absurd size", hugeHeader},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ImageFile::FromBytes(c.bytes));
        WriteBytes(dir_ / "bad.png", c.bytes);
        EXPECT_FALSE(ImageFile::Load(dir_ / "bad.png"));
    }
    EXPECT_FALSE(ImageFile::Load(dir_ / "missing.png"));
}

}  // namespace
}  // namespace engine
