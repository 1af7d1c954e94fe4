/*
 * Checks the game's pictures from three sides: what loads through the resource system, how the
 * skin's buttons behave when stretched, and whether the drawing script still yields the committed
 * files. The table of expected pictures is the hub of the first check, where its paths must equal
 * both the paths the game registers and the PNG files on disk, so adding or removing a picture
 * means changing all three together. The first two checks run in an engine fixture with the
 * presentation assets registered, while the script check needs no engine, only a shell and the SVG
 * converter.
 */
#include "fixture/EngineFixture.h"

#include "engine/gui/GuiSkin.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "presentation/OurStyles.h"
#include "presentation/RegisterPresentation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Selects the pixel rules applied by ExpectLook. Opaque is judged by one rule alone; the other
// three share the demand for at least one solid and one fully clear pixel, and Panel and Tinted
// add their own on top.
enum class Look {
    Icon,    // a picture on a clear ground: some solid pixels, some clear ones
    Panel,   // a button background: clear corners, glass in the middle under the caption
    Tinted,  // on-screen control art: light, neutral (the play screen's tint decides the colour), faint inside
    Opaque,  // white everywhere, for tinted bars
};

// The path is the resource key, so it starts with "Textures/" and has no ".png"; the width and
// height must match the loaded texture exactly.
struct Expected {
    const char* path;
    int         width, height;
    Look        look;
};

// Every picture the game loads by path, at the size it is drawn at (near its on-screen size on a
// 1080-line screen: the GUI samples without mipmaps, so much larger pictures would shimmer).
const Expected kTextures[] = {
    {"Textures/styles/buttonrounded4x1_normal", 512, 128, Look::Panel},
    {"Textures/styles/buttonrounded4x1_active", 512, 128, Look::Panel},
    {"Textures/styles/buttonrounded1x1_normal", 128, 128, Look::Panel},
    {"Textures/styles/buttonrounded1x1_active", 128, 128, Look::Panel},
    {"Textures/styles/skinfine_button_normal", 64, 64, Look::Panel},
    {"Textures/styles/skinfine_button_active", 64, 64, Look::Panel},
    {"Textures/styles/cursor_frame", 64, 64, Look::Icon},
    {"Textures/gameoptions2/mode_arcade_basic", 320, 200, Look::Icon},
    {"Textures/gameoptions2/mode_arcade_mosh", 320, 200, Look::Icon},
    {"Textures/gameoptions2/mode_campaign_basic", 320, 200, Look::Icon},
    {"Textures/gameoptions2/mode_campaign_mosh", 320, 200, Look::Icon},
    {"Textures/uibuttons/20130208_directional_blank", 256, 256, Look::Tinted},
    {"Textures/uibuttons/analogcircularbutton1", 384, 384, Look::Tinted},
    {"Textures/uibuttons/20130926_button_ring", 256, 256, Look::Tinted},
    {"Textures/uibuttons/white32x32", 32, 32, Look::Opaque},
    {"Textures/uibuttons/20141107_back_arrow", 128, 128, Look::Icon},
    {"Textures/uibuttons/20130911_autofire_on", 128, 128, Look::Icon},
    {"Textures/uibuttons/20130911_autofire", 128, 128, Look::Icon},
    {"Textures/uibuttons/20130911_autofire_off", 128, 128, Look::Icon},
    {"Textures/uibuttons/20130911_repeatfire_on", 128, 128, Look::Icon},
    {"Textures/uibuttons/20130911_repeatfire", 128, 128, Look::Icon},
    {"Textures/uibuttons/20130911_repeatfire_off", 128, 128, Look::Icon},
    {"Textures/uibuttons/20130829_game_center", 128, 128, Look::Icon},
    {"Textures/uibuttons/facebook_256", 128, 128, Look::Panel},
    {"Textures/uibuttons/twitter_256", 128, 128, Look::Panel},
    {"Textures/uibuttons/speaker_0", 128, 128, Look::Icon},
    {"Textures/uibuttons/speaker_1", 128, 128, Look::Icon},
    {"Textures/uibuttons/speaker_2", 128, 128, Look::Icon},
    {"Textures/uibuttons/speaker_3", 128, 128, Look::Icon},
    {"Textures/vrimlogo/vrim_trimmed", 256, 96, Look::Icon},
    {"Textures/HUD/bg17_extra_ship", 64, 64, Look::Icon},
    {"Textures/HUD/plusmark", 64, 64, Look::Icon},
    {"Textures/HUD/alert_1", 192, 96, Look::Panel},
    {"Textures/controller/controller_arrow_down", 64, 64, Look::Icon},
    {"Textures/controller/controller_arrow_left", 64, 64, Look::Icon},
    {"Textures/controller/controller_arrow_right", 64, 64, Look::Icon},
    {"Textures/controller/controller_arrow_up", 64, 64, Look::Icon},
    {"Textures/controller/controller_button_a", 64, 64, Look::Icon},
    {"Textures/controller/controller_button_b", 64, 64, Look::Icon},
    {"Textures/controller/controller_button_x", 64, 64, Look::Icon},
    {"Textures/controller/controller_button_y", 64, 64, Look::Icon},
    {"Textures/controller/controller_combo_updown", 96, 96, Look::Icon},
    {"Textures/controller/controller_combo_leftright", 96, 96, Look::Icon},
    {"Textures/controller/controller_combo_dpad", 96, 96, Look::Icon},
    {"Textures/controller/controller_button_back", 64, 64, Look::Icon},
};

constexpr int kSolid  = 200;  // alpha of a pixel that reads as drawn
constexpr int kCaption = 150;  // least alpha of a panel's middle, so its caption sits on glass

// Channels are held as ints, so differences between two pixels can go negative before std::abs.
// Equality covers alpha too, which the Opaque rule relies on.
struct Pixel {
    int r, g, b, a;
    bool operator==(const Pixel&) const = default;
};

Pixel At(const engine::Texture& t, int x, int y) {
    // Pixels are stored row by row, four bytes each: in a texture 64 wide, x=2, y=1 starts at (1 *
    // 64 + 2) * 4 = 264. Nothing here checks the range, so callers must keep x and y inside the
    // texture.
    const size_t i = (static_cast<size_t>(y) * t.width + x) * 4;
    return {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2], t.pixels[i + 3]};
}

int Count(const engine::Texture& t, const std::function<bool(Pixel)>& test) {
    int n = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) n += test(At(t, x, y)) ? 1 : 0;
    return n;
}

void ExpectLook(const engine::Texture& t, Look look) {
    const int solid = Count(t, [](Pixel p) { return p.a >= kSolid; });
    const int clear = Count(t, [](Pixel p) { return p.a == 0; });
    // Opaque has to leave early: a picture that is white at full alpha everywhere has no clear
    // pixel and would fail the clear-ground check below.
    if (look == Look::Opaque) {
        EXPECT_EQ(Count(t, [](Pixel p) { return p == Pixel{255, 255, 255, 255}; }), t.width * t.height);
        return;
    }
    EXPECT_GT(solid, 0) << "nothing solid: a blank picture";
    EXPECT_GT(clear, 0) << "no clear ground around the picture";
    if (look == Look::Panel) {
        // Looks at the four outermost pixels only, and demands an alpha of exactly 0, so even a
        // faint antialiased trace in a corner fails.
        for (const Pixel corner : {At(t, 0, 0), At(t, t.width - 1, 0), At(t, 0, t.height - 1), At(t, t.width - 1, t.height - 1)})
            EXPECT_EQ(corner.a, 0) << "a rounded panel leaves its corners clear";
        EXPECT_GE(At(t, t.width / 2, t.height / 2).a, kCaption);
    }
    if (look == Look::Tinted) {
        // Pixels with alpha 32 or less are ignored as too faint to matter. For the rest, (230,
        // 220, 210) passes with a spread of 20 and a minimum of 210, (255, 255, 225) counts as
        // coloured with a spread of 30, and (190, 190, 190) counts as dark.
        const int coloured = Count(t, [](Pixel p) {
            return p.a > 32 && (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 24 || std::min({p.r, p.g, p.b}) < 200);
        });
        EXPECT_EQ(coloured, 0) << "visible pixels that are dark or coloured would fight the tint";
        // Samples a little above the centre instead of at it. Multiplying before dividing keeps
        // the integer arithmetic useful: a height of 256 gives row 89, whereas 35 / 100 on its own
        // would be 0.
        EXPECT_LT(At(t, t.width / 2, t.height * 35 / 100).a, 100) << "the play field shows through the middle";
    }
}

// The committed asset folder: as the test runner names it, else found from this file.
fs::path SourceAssets() {
    if (const char* env = std::getenv("SKARVERS_SOURCE_ASSETS")) return env;
    // Two steps up from this file's folder lead to the folder that holds "assets". The ".." parts
    // are folded textually, without touching the disk; if the compiler recorded a relative file
    // name, the result depends on the working directory.
    return (fs::path(__FILE__).parent_path() / ".." / ".." / "assets").lexically_normal();
}

// Returns paths relative to the folder, with forward slashes on every platform. Being a sorted
// set, the result can be compared directly, whatever order the directory is walked in. A missing
// folder yields an empty set instead of an exception, so callers that need files must check for
// that.
std::set<std::string> PngsUnder(const fs::path& folder) {
    std::set<std::string> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file() && item.path().extension() == ".png") files.insert(fs::relative(item.path(), folder).generic_string());
    return files;
}

class TextureAssetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPresentationAssets();
    }
};

TEST_F(TextureAssetsTest, EveryPathLoadsItsPictureAtItsSize) {
    std::set<std::string> listed;
    for (const Expected& e : kTextures) {
        SCOPED_TRACE(e.path);
        listed.insert(e.path);
        const auto t = engine::Resources::Load<engine::Texture>(e.path);
        ASSERT_TRUE(t) << "no picture at this path";
        EXPECT_EQ(t->width, e.width);
        EXPECT_EQ(t->height, e.height);
        // Must come before ExpectLook, which indexes the buffer unchecked on the assumption of
        // four bytes for every pixel.
        ASSERT_EQ(t->pixels.size(), static_cast<size_t>(t->width) * t->height * 4);
        ExpectLook(*t, e.look);
    }
    const std::vector<std::string>& loaded = PresentationTexturePaths();
    // Comparing sets catches differences in both directions and ignores order; a path registered
    // twice would not show.
    EXPECT_EQ(std::set<std::string>(loaded.begin(), loaded.end()), listed) << "the game's texture paths and this table differ";
    std::set<std::string> files;
    // Turns a file name into a resource key: "HUD/alert_1.png" loses its last four characters and
    // becomes "Textures/HUD/alert_1".
    for (const std::string& file : PngsUnder(SourceAssets() / "Textures"))
        files.insert("Textures/" + file.substr(0, file.size() - 4));
    EXPECT_EQ(files, listed) << "a committed picture nothing loads, or a path with no picture";
}

// The skin draws its button nine-sliced, texture pixels one to one in the border: the corners must
// lie inside the border, and what is stretched (the middle rows and columns) must not change along
// the stretch, or a wide button shows seams and warped corners.
TEST_F(TextureAssetsTest, SkinButtonsStretchOnlyWhereTheyAreUniform) {
    const auto skin = engine::Resources::Load<engine::GuiSkin>(OurStyles::s_SkinFine);
    ASSERT_TRUE(skin);
    const engine::RectOffset border = skin->button.border;
    ASSERT_GT(border.left, 0);
    for (const auto& background : {skin->button.normal.background, skin->button.active.background}) {
        ASSERT_TRUE(background);
        SCOPED_TRACE(background->name());
        const engine::Texture& t = *background;
        // The two borders together must leave at least one column to stretch. Otherwise the loops
        // below would have nothing to compare and the seam count would be zero without proving
        // anything.
        ASSERT_LT(border.horizontal(), t.width);
        ASSERT_LT(border.vertical(), t.height);
        constexpr int tolerance = 3;
        // Each channel may differ by up to 3, so 120 matches 123 but not 124.
        const auto close = [](Pixel a, Pixel b) {
            return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
                   std::abs(a.a - b.a) <= tolerance;
        };
        // Counts mismatching pixels, not whole seams. Each pixel is compared with the first one of
        // its stretched run, not with its neighbour, so a slow gradient adds up and is caught.
        // Every row is walked, the border rows included, because the top and bottom edges stretch
        // sideways too; the second loop does the same for columns.
        int seams = 0;
        for (int y = 0; y < t.height; ++y)
            for (int x = border.left; x < t.width - border.right; ++x) seams += close(At(t, x, y), At(t, border.left, y)) ? 0 : 1;
        for (int x = 0; x < t.width; ++x)
            for (int y = border.top; y < t.height - border.bottom; ++y) seams += close(At(t, x, y), At(t, x, border.top)) ? 0 : 1;
        EXPECT_EQ(seams, 0);
        EXPECT_EQ(At(t, 0, 0).a, 0);
        EXPECT_GE(At(t, t.width / 2, t.height / 2).a, 100) << "the glass under the caption";
    }
    // Compares which texture each state holds, not the pixels, so two separate textures with the
    // same content would pass.
    EXPECT_NE(skin->button.normal.background, skin->button.active.background) << "a press shows";
}

// The pictures are drawn from their SVG sources by the committed script; a picture edited by hand,
// or a source changed without running the script, shows up here.
TEST(TextureAssetsScriptTest, ScriptRemakesTheCommittedPictures) {
    const fs::path assets = SourceAssets();
    const fs::path script = assets.parent_path() / "tools" / "textures" / "make_textures.sh";
    ASSERT_TRUE(fs::exists(script)) << script;
    // A missing converter fails the test instead of skipping it.
    ASSERT_EQ(std::system("command -v rsvg-convert >/dev/null"), 0) << "rsvg-convert (librsvg2-bin) is one of the build's packages";
    // Declared in the test's own scope so that the script's output lasts until the last
    // comparison.
    testing_support::TempDir out;
    const std::string command = "'" + script.string() + "' '" + out.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const char* folder : {"Textures", "Icons"}) {  // the game's pictures, the application icon
        SCOPED_TRACE(folder);
        const std::set<std::string> made = PngsUnder(fs::path(out.path()) / folder);
        // Without this, a folder missing on both sides would give two empty sets that compare
        // equal.
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made, PngsUnder(assets / folder)) << "every drawn picture is committed, and nothing else";
        for (const std::string& rel : made) {
            SCOPED_TRACE(rel);
            const auto fresh     = engine::ImageFile::Load((fs::path(out.path()) / folder / rel).string());
            const auto committed = engine::ImageFile::Load((assets / folder / rel).string());
            ASSERT_TRUE(fresh && committed);
            EXPECT_EQ(fresh->width, committed->width);
            EXPECT_EQ(fresh->height, committed->height);
            // Compares decoded pixels, so a different PNG compression of the same picture passes.
            // There is no tolerance: one changed channel value fails.
            EXPECT_TRUE(fresh->pixels == committed->pixels) << "differs from the committed picture";
        }
    }
}

}  // namespace
