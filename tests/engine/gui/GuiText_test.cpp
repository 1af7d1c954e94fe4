/*
 * Checks how text is placed, wrapped, measured and drawn, and how fonts are cached and loaded.
 * Most tests draw a label and read the glyph quads back from the draw list, then compare their
 * bounds and number with the rect or with Gui::CalcSize and Gui::CalcHeight. This needs a real
 * font, so SetUp stops a test when the GUI has none. Exact glyph widths belong to the font, so
 * expectations are relations, lower bounds or small tolerances rather than fixed pixel positions.
 */
#include "GuiFixture.h"

#include "engine/gui/Font.h"
#include "engine/gui/TextLayout.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace engine {
namespace {

class GuiTextTest : public GuiTest {
protected:
    void SetUp() override {
        // The base class resets the GUI and has to run first, so that the font check sees the
        // default font and not one chosen by an earlier test. When the assertion fails, googletest
        // skips the test body but still runs TearDown.
        GuiTest::SetUp();
        ASSERT_NE(Gui::DefaultFont(), nullptr) << "the GUI needs DejaVuSans (fonts-dejavu-core)";
    }
    // CalcSize includes the style's padding, so this is the height of one line only for styles
    // without any.
    static float LineHeight(const GuiStyle& style) { return Gui::CalcSize("A", style).y; }
};

struct AnchorCase {
    TextAnchor anchor;
    int        column;  // thirds of the rect: 0 left, 1 centre, 2 right
    int        row;     // 0 upper, 1 middle, 2 lower
};

// Each third is 200 wide and 100 high. Ink centred at x 400 gives (400 - 100) / 200 = 1.5, which
// is cut to column 1. The text is small next to a third, so its centre falls clearly into one of
// them.
TEST_F(GuiTextTest, EachAnchorPutsTheTextInItsPartOfTheRect) {
    const Rect       rect{100.0f, 100.0f, 600.0f, 300.0f};
    const AnchorCase cases[] = {
        {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const GuiStyle     style = TextStyle(24, c.anchor);
        // The capital and the descender of "Hg" make the ink reach both above and below the
        // baseline, which tests the upper and the lower edge.
        const GuiDrawList& list  = Frame([&] { Gui::Label(rect, "Hg", &style); });
        const Rect         ink   = Bounds(list.vertices);
        ASSERT_EQ(QuadCount(list), 2u);
        EXPECT_GE(ink.xMin(), rect.xMin());
        EXPECT_LE(ink.xMax(), rect.xMax());
        EXPECT_GE(ink.yMin(), rect.yMin());
        EXPECT_LE(ink.yMax(), rect.yMax());
        EXPECT_EQ(static_cast<int>((ink.center().x - rect.x) / (rect.width / 3.0f)), c.column);
        EXPECT_EQ(static_cast<int>((ink.center().y - rect.y) / (rect.height / 3.0f)), c.row);
    }
}

// The two opposite corners together put the text against all four paddings, which are given as
// left 50, right 60, top 40 and bottom 30.
TEST_F(GuiTextTest, PaddingInsetsTheText) {
    const Rect rect{0.0f, 0.0f, 400.0f, 200.0f};
    for (const TextAnchor anchor : {TextAnchor::UpperLeft, TextAnchor::LowerRight}) {
        GuiStyle style = TextStyle(20, anchor);
        style.padding  = {50, 60, 40, 30};
        const Rect ink = Bounds(Frame([&] { Gui::Label(rect, "Wy", &style); }).vertices);
        // Alignment goes by advances: ink may overhang them by a fraction of a pixel.
        EXPECT_GE(ink.xMin(), 50.0f - 1.0f);
        EXPECT_LE(ink.xMax(), 400.0f - 60.0f + 1.0f);
        EXPECT_GE(ink.yMin(), 40.0f);
        EXPECT_LE(ink.yMax(), 200.0f - 30.0f);
        // The bounds above would also accept text floating in the middle. This measures the
        // distance to the padding on the side the text is anchored to: from 50 on the left, from
        // 340 on the right.
        const float gap = anchor == TextAnchor::UpperLeft ? ink.xMin() - 50.0f : 400.0f - 60.0f - ink.xMax();
        EXPECT_LT(gap, 4.0f) << "the text sits against the padding";
    }
}

struct WrapCase {
    const char* text;
    float       width;
    // A lower bound, because the exact breaks depend on the widths of the font's glyphs.
    int         minLines;
};

// Lines are counted from the drawing itself: each quad's centre is divided by the line height, and
// the distinct results are the lines. A blank line has no quads and would not be counted, so the
// sample texts contain none.
TEST_F(GuiTextTest, WrappedLinesStayInsideTheWidthAndKeepEveryCharacter) {
    const WrapCase cases[] = {
        {"The quick brown fox jumps over the lazy dog and keeps on running", 150.0f, 3},
        {"Supercalifragilisticexpialidocious", 80.0f, 3},  // one word wider than the rect
        {"short\nlines  with   runs of    spaces\nend", 90.0f, 4},
        {"x", 1.0f, 1},
    };
    const GuiStyle style      = TextStyle(16, TextAnchor::UpperLeft, true);
    const float    lineHeight = LineHeight(style);
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Rect         rect{50.0f, 20.0f, c.width, 1000.0f};
        const GuiDrawList& list = Frame([&] { Gui::Label(rect, c.text, &style); });
        std::set<int>      lines;
        for (size_t q = 0; q < QuadCount(list); ++q) {
            const Rect quad = QuadBounds(list, q);
            lines.insert(static_cast<int>((quad.center().y - rect.y) / lineHeight));
            // A single glyph is wider than the 1 pixel rect and must be drawn all the same, so the
            // right edge is not checked there.
            if (c.width > 1.0f) {
                EXPECT_LE(quad.xMax(), rect.xMax() + 1.0f);
            }
            EXPECT_GE(quad.xMin(), rect.xMin() - 1.0f);
        }
        const std::string text(c.text);
        // Spaces and line breaks draw nothing, and each other character gives one quad, so a
        // letter lost or doubled at a break shows in the count. This counts bytes, which works
        // because the texts are plain ASCII.
        EXPECT_EQ(QuadCount(list), static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
                      return ch != ' ' && ch != '\n';
                  })));
        EXPECT_GE(static_cast<int>(lines.size()), c.minLines);
        // Measuring has to agree with drawing, or a caller would reserve the wrong height for
        // wrapped text.
        EXPECT_FLOAT_EQ(Gui::CalcHeight(c.text, style, c.width), static_cast<float>(lines.size()) * lineHeight);
    }
}

// The limit is inclusive: at exactly the measured width the text stays on one line, and one pixel
// less moves "beta" to a second.
TEST_F(GuiTextTest, WrappingBreaksExactlyWhenTheTextNoLongerFits) {
    const GuiStyle style      = TextStyle(16, TextAnchor::UpperLeft, true);
    const float    lineHeight = LineHeight(style);
    const float    full       = Gui::CalcSize("alpha beta", style).x;
    EXPECT_FLOAT_EQ(Gui::CalcHeight("alpha beta", style, full), lineHeight);
    EXPECT_FLOAT_EQ(Gui::CalcHeight("alpha beta", style, full - 1.0f), 2.0f * lineHeight);

    GuiStyle noWrap = style;
    noWrap.wordWrap = false;
    EXPECT_FLOAT_EQ(Gui::CalcHeight("alpha beta", noWrap, 10.0f), lineHeight);
    // Without wrapping, the text runs out of the 10 pixel rect on one line: more than 40 wide, yet
    // less than one and a half lines high.
    const Rect ink = Bounds(Frame([&] { Gui::Label({0.0f, 0.0f, 10.0f, 100.0f}, "alpha beta", &noWrap); }).vertices);
    EXPECT_GT(ink.width, 10.0f * 4);
    EXPECT_LT(ink.height, lineHeight * 1.5f);
}

// `last` carries the previous measurement, so the sizes and the texts below must stay in growing
// order.
TEST_F(GuiTextTest, CalcSizeGrowsWithFontSizeAndLength) {
    glm::vec2 last(0.0f);
    for (const int size : {8, 12, 16, 24, 48, 96}) {
        const glm::vec2 measured = Gui::CalcSize("Skarvers", TextStyle(size));
        EXPECT_GT(measured.x, last.x) << size;
        EXPECT_GT(measured.y, last.y) << size;
        last = measured;
    }
    const GuiStyle style = TextStyle();
    // Empty text has no width but still takes one line of height. It is also the starting point
    // for the comparison of lengths.
    last                 = Gui::CalcSize("", style);
    EXPECT_EQ(last.x, 0.0f);
    EXPECT_FLOAT_EQ(last.y, LineHeight(style));
    for (const char* text : {"m", "mm", "mmmm", "mmmm mmmm"}) {
        const glm::vec2 measured = Gui::CalcSize(text, style);
        EXPECT_GT(measured.x, last.x) << text;
        EXPECT_FLOAT_EQ(measured.y, LineHeight(style)) << text;
        last = measured;
    }
    EXPECT_FLOAT_EQ(Gui::CalcSize("a\nbb\nc", style).y, 3.0f * LineHeight(style));
    // The width of several lines is that of the widest, here "bb".
    EXPECT_FLOAT_EQ(Gui::CalcSize("a\nbb\nc", style).x, Gui::CalcSize("bb", style).x);

    GuiStyle padded = style;
    padded.padding  = {3, 5, 7, 11};
    // Padding adds 3 + 5 to the width and 7 + 11 to the height.
    EXPECT_EQ(Gui::CalcSize("pad", padded), Gui::CalcSize("pad", style) + glm::vec2(8.0f, 18.0f));
}

// Glyphs are recognised by their texture coordinates, which do not depend on where they are drawn:
// equal coordinates in the same atlas mean the same glyph.
TEST_F(GuiTextTest, CodePointsWithoutGlyphsDrawAsTheFallback) {
    const GuiStyle style    = TextStyle(20);
    const Rect     rect{0.0f, 0.0f, 200.0f, 50.0f};
    const auto     uvsOf    = [&](const std::string& text) {
        std::vector<glm::vec2> uvs;
        for (const GuiVertex& v : Frame([&] { Gui::Label(rect, text, &style); }).vertices) uvs.push_back(v.uv);
        return uvs;
    };
    const std::vector<glm::vec2> fallback = uvsOf("?");
    ASSERT_EQ(fallback.size(), 4u);
    // The three bytes form one code point and so give one fallback quad, not three.
    EXPECT_EQ(uvsOf("\xE2\x82\xAC"), fallback);  // the euro sign lies beyond Latin-1
    EXPECT_EQ(uvsOf("\xFF"), fallback);          // not UTF-8
    EXPECT_EQ(uvsOf("\xC3"), fallback);          // cut short
    // Inside Latin-1, so it has a glyph of its own. It must also differ from a plain "e", which
    // shows that the accent is not dropped.
    const std::vector<glm::vec2> eAcute = uvsOf("\xC3\xA9");
    ASSERT_EQ(eAcute.size(), 4u);
    EXPECT_NE(eAcute, fallback);
    EXPECT_NE(eAcute, uvsOf("e"));
}

TEST_F(GuiTextTest, EachPixelSizeGetsOneCachedCoverageAtlas) {
    const std::shared_ptr<Font> font = Gui::DefaultFont();
    // The font may already hold atlases for other sizes, so the test counts the increase and not
    // the total.
    const int                   before = font->atlasCount();
    const FontAtlas*            atlas  = font->Atlas(18);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(font->Atlas(18), atlas);
    EXPECT_EQ(font->atlasCount(), before + 1);
    // Sizes outside 1 to maxPixelSize give null and no atlas.
    EXPECT_EQ(font->Atlas(0), nullptr);
    EXPECT_EQ(font->Atlas(Font::maxPixelSize + 1), nullptr);

    const Texture& texture = *atlas->texture;
    ASSERT_EQ(texture.pixels.size(), static_cast<size_t>(texture.width * texture.height * 4));
    // Coverage lives in the alpha byte and the colour bytes stay white, so multiplying by the
    // vertex colour gives text of just that colour.
    bool anyCoverage = false, rgbWhite = true;
    for (size_t i = 0; i < texture.pixels.size(); i += 4) {
        rgbWhite    = rgbWhite && texture.pixels[i] == 255 && texture.pixels[i + 1] == 255 && texture.pixels[i + 2] == 255;
        anyCoverage = anyCoverage || texture.pixels[i + 3] > 128;
    }
    EXPECT_TRUE(rgbWhite);
    EXPECT_TRUE(anyCoverage);
    EXPECT_GT(atlas->lineHeight(), 18.0f);  // ascent, descent and gap exceed the em
    EXPECT_LT(atlas->lineHeight(), 18.0f * 1.5f);

    // Two sizes mean two atlases and so two commands. The first must be the atlas fetched above,
    // which shows that labels use the same cache. That pointer is read again after the frame asked
    // for size 30, so it has to stay valid when the cache grows.
    const GuiStyle small = TextStyle(18), large = TextStyle(30);
    const GuiDrawList& list = Frame([&] {
        Gui::Label({0, 0, 100, 40}, "a", &small);
        Gui::Label({0, 50, 100, 40}, "a", &large);
    });
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].texture, atlas->texture.get());
    EXPECT_NE(list.commands[1].texture, atlas->texture.get());
    EXPECT_TRUE(list.commands[0].alphaTexture && list.commands[1].alphaTexture);
}

TEST_F(GuiTextTest, WithoutAFontTextDrawsNothingAndButtonsStillWork) {
    Gui::SetDefaultFontFile("/nonexistent/NoSuchFont.ttf");
    EXPECT_EQ(Gui::DefaultFont(), nullptr);
    const GuiStyle style = TextStyle();
    EXPECT_EQ(Gui::CalcSize("text", style), glm::vec2(0.0f));
    EXPECT_EQ(Gui::CalcHeight("text", style, 100.0f), 0.0f);
    EXPECT_TRUE(Frame([&] { Gui::Label({0, 0, 100, 100}, "text", &style); }).vertices.empty());

    const Rect button{10.0f, 10.0f, 100.0f, 40.0f};
    // The label above already played frame 0, so the loop plays frames 1 to 3. The button is held
    // in frame 1 and released in frame 2, while the mouse position entered for frame 0 still
    // holds.
    script.SetMouse(0, ScreenPoint(button.center()));
    script.Press(1, KeyCode::Mouse0);
    bool clicked = false;
    for (int i = 0; i < 3; ++i) {
        // The button call stands on the left of the "or" so that it runs in each frame; on the
        // right it would be skipped once `clicked` is true, and nothing would be drawn.
        const GuiDrawList& list = Frame([&] { clicked = Gui::Button(button, "OK") || clicked; });
        EXPECT_FALSE(list.vertices.empty()) << "the background is drawn";
    }
    EXPECT_TRUE(clicked);
}

// Takes the font from the built assets when the environment variable is set and the file exists
// there, and the system's copy otherwise.
std::string FontFile() {
    const char* assets = std::getenv("SKARVERS_BUILD_ASSETS");
    const std::string built = assets != nullptr ? std::string(assets) + "/Fonts/DejaVuSans.ttf" : "";
    return !built.empty() && std::filesystem::exists(built) ? built : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TEST_F(GuiTextTest, FontsLoadAsResourcesAndBadFilesAsNull) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "Fonts");
    std::filesystem::copy_file(FontFile(), dir / "Fonts/Body.ttf");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // font is loaded.
    std::ofstream(dir / "Fonts/Broken.ttf") << "not a font at all";

    // Earlier roots are dropped first, then the root and the loaders are put in place, all before
    // the first Load. Resource names leave out the extension, while Font::Load takes a full path.
    Resources::Reset();
    Resources::AddRoot(dir.path());
    Gui::RegisterResourceLoaders();
    const std::shared_ptr<Font> font = Resources::Load<Font>("Fonts/Body");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name(), "Body");
    EXPECT_NE(font->Atlas(16), nullptr);
    EXPECT_EQ(Resources::Load<Font>("Fonts/Broken"), nullptr);
    EXPECT_EQ(Font::Load(dir / "Fonts/Missing.ttf"), nullptr);

    // A skin's font serves the styles that name none.
    auto skin  = GuiSkin::MakeDefault();
    skin->font = font;
    // The loaded font is a separate object from the default one, so its atlas pointer tells which
    // of the two served the label.
    const FontAtlas* atlas = font->Atlas(Gui::defaultFontSize);
    const GuiDrawList& list = Frame([&] {
        Gui::SetSkin(skin);
        Gui::Label({0, 0, 100, 30}, "skin");
    });
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, atlas->texture.get());
    // The fixture does not reset Resources, so without this the temporary root would stay
    // registered for later tests.
    Resources::Reset();
}

}  // namespace
}  // namespace engine
