/*
 * Checks the draw list that a frame of GUI calls leaves behind: how quads are batched into
 * commands, their order, colours, texture coordinates and positions. A test makes its calls inside
 * the Frame callback and then reads the commands, vertices and indices of the returned list,
 * counting four vertices and six indices per quad. Frame returns a reference to the GUI's list, so
 * results are read before another frame is played. Textures are compared by address, which is why
 * tests make separate ones even with equal pixels.
 */
#include "GuiFixture.h"

#include <set>
#include <string>

namespace engine {
namespace {

using GuiDrawTest = GuiTest;

// All 60 labels share one style, hence one font atlas, and none is clipped, so nothing forces a
// new command.
TEST_F(GuiDrawTest, AScreenOfLabelsIsOneCommand) {
    const GuiStyle style = TextStyle();
    size_t         glyphs = 0;
    const GuiDrawList& list = Frame([&] {
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 3; ++column) {
                const std::string text = "Score " + std::to_string(row * 1000 + column);
                // "Score 19002" has eleven characters and gives ten quads. The callback runs once
                // per frame, so the count is not doubled.
                glyphs += text.size() - 1;  // the space draws nothing
                Gui::Label({column * 250.0f, row * 28.0f, 240.0f, 28.0f}, text, &style);
            }
    });
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].alphaTexture);
    EXPECT_EQ(list.commands[0].indexOffset, 0u);
    EXPECT_EQ(list.commands[0].indexCount, glyphs * 6);
    EXPECT_EQ(list.indices.size(), glyphs * 6);
    EXPECT_EQ(list.vertices.size(), glyphs * 4);
    // Indices count from the start of the whole vertex array, so each must stay below its size.
    for (const uint32_t index : list.indices) ASSERT_LT(index, list.vertices.size());
}

// The two quads with texture a merge into one command of 12 indices, and b starts the second. The
// labels share an atlas, yet each clips to its own rect, which keeps them apart as the third and
// fourth.
TEST_F(GuiDrawTest, CommandsSplitOnTextureAndClipOnly) {
    const auto a = SolidTexture(4, 4), b = SolidTexture(4, 4);
    GuiStyle   clipped = TextStyle();
    clipped.clipping   = true;
    const Rect first{10, 10, 50, 20}, second{10, 40, 50, 20};
    const GuiDrawList& list = Frame([&] {
        Gui::DrawTexture({0, 0, 8, 8}, a);
        Gui::DrawTexture({10, 0, 8, 8}, a);
        Gui::DrawTexture({20, 0, 8, 8}, b);
        Gui::Label(first, "clip me", &clipped);
        Gui::Label(second, "clip me", &clipped);
    });
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.commands[0].texture, a.get());
    EXPECT_EQ(list.commands[0].indexCount, 12u);
    EXPECT_EQ(list.commands[1].texture, b.get());
    EXPECT_FALSE(list.commands[1].alphaTexture);
    // The clip rect is stored as x, y, width and height, not as two corners: the first label gives
    // (10, 10, 50, 20).
    EXPECT_EQ(list.commands[2].clipRect, glm::vec4(first.x, first.y, first.width, first.height));
    EXPECT_EQ(list.commands[3].clipRect, glm::vec4(second.x, second.y, second.width, second.height));
    // Commands take consecutive ranges of one index array, so each starts where the one before it
    // ends.
    EXPECT_EQ(list.commands[3].indexOffset, list.commands[2].indexOffset + list.commands[2].indexCount);
}

TEST_F(GuiDrawTest, HigherDepthsDrawFirstAndCallOrderHoldsWithinADepth) {
    struct Call {
        int                      depth;
        std::shared_ptr<Texture> texture;
    };
    // Each call has its own texture, which keeps the quads from merging and lets a command be
    // traced back to its call.
    const Call calls[] = {{0, SolidTexture(1, 1)}, {5, SolidTexture(1, 1)}, {-3, SolidTexture(1, 1)},
                          {5, SolidTexture(1, 1)}, {0, SolidTexture(1, 1)}};
    const GuiDrawList& list = Frame([&] {
        for (const Call& call : calls) {
            Gui::SetDepth(call.depth);
            Gui::DrawTexture({0, 0, 10, 10}, call.texture);
        }
    });
    // Indices into `calls`. Depth 5 comes first with calls 1 and 3, then depth 0 with calls 0 and
    // 4, then depth -3 with call 2. Equal depths keep their call order, so the sort has to be
    // stable.
    const int expected[] = {1, 3, 0, 4, 2};
    ASSERT_EQ(list.commands.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(list.commands[i].texture, calls[expected[i]].texture.get()) << i;
}

// The product is scaled to 0-255 and rounded: 0.5 gives 127.5 and so 128, 0.25 gives 63.75 and so
// 64. The clamp comes after the multiplication: 2 times 0.2 is 0.4, or 102, where clamping the GUI
// colour first would give 51. Textures take the GUI colour alone, without the style's text colour.
TEST_F(GuiDrawTest, TheGuiColourMultipliesTextAndTextureColours) {
    struct Case {
        glm::vec4   guiColor;
        glm::vec4   textColor;
        glm::u8vec4 text;
        glm::u8vec4 texture;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {1, 1, 1, 1}, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {{0.5f, 1, 0.25f, 0.5f}, {1, 0.5f, 1, 1}, {128, 128, 64, 128}, {128, 255, 64, 128}},
        {{2, 2, 2, 2}, {0.2f, 0.2f, 0.2f, 1}, {102, 102, 102, 255}, {255, 255, 255, 255}},  // clamped
    };
    const auto texture = SolidTexture(2, 2);
    for (const Case& c : cases) {
        GuiStyle style         = TextStyle();
        style.normal.textColor = c.textColor;
        const GuiDrawList& list = Frame([&] {
            Gui::SetColor(c.guiColor);
            Gui::Label({0, 0, 100, 30}, "T", &style);
            Gui::DrawTexture({0, 40, 10, 10}, texture);
        });
        // One glyph and one image, in call order: vertices 0 to 3 are the letter and 4 to 7 the
        // texture.
        ASSERT_EQ(list.vertices.size(), 8u);
        EXPECT_EQ(list.vertices[0].color, c.text);
        EXPECT_EQ(list.vertices[4].color, c.texture);
    }
}

// A border of 4 on a rect from 10 to 110 puts the column edges at 10, 14, 106 and 110. In the 6
// pixel wide rect the two borders need 8, so each shrinks to 3; the middle column has no width and
// is left out, leaving two columns by three rows. Without a border only the centre quad remains.
TEST_F(GuiDrawTest, BackgroundsAreNineSlicedByTheStyleBorder) {
    struct Case {
        Rect       rect;
        RectOffset border;
        size_t     quads;
        float      xs[4];  // the column edges
    };
    const Case cases[] = {
        {{10, 10, 100, 50}, {4, 4, 4, 4}, 9, {10, 14, 106, 110}},
        {{10, 10, 100, 50}, {0, 0, 0, 0}, 1, {10, 10, 110, 110}},
        {{10, 10, 6, 50}, {4, 4, 4, 4}, 6, {10, 13, 13, 16}},  // borders wider than the rect shrink
    };
    for (const Case& c : cases) {
        GuiStyle style          = TextStyle();
        style.normal.background = SolidTexture(16, 16);
        style.border            = c.border;
        const GuiDrawList& list = Frame([&] { Gui::Box(c.rect, "", &style); });
        ASSERT_EQ(QuadCount(list), c.quads);
        EXPECT_EQ(Bounds(list.vertices), c.rect);
        // A set drops repeated edges, so a collapsed column in the table, such as 13 and 13,
        // compares as one value.
        std::set<float> xs;
        for (const GuiVertex& v : list.vertices) xs.insert(v.position.x);
        EXPECT_EQ(xs, std::set<float>(std::begin(c.xs), std::end(c.xs)));
        if (c.quads == 9) {
            // Vertex 2 is the corner opposite vertex 0, here the inner corner of the first slice.
            EXPECT_EQ(list.vertices[2].uv, glm::vec2(0.25f, 0.25f)) << "the corner keeps 4 of 16 texels";
        }
    }
}

// Fitting changes the quad and keeps the full texture: 200 x 100 is halved to 100 x 50 and centred
// at y 25. Cropping keeps the quad and narrows the texture coordinates: the same image fills the
// height, and only its middle half shows, from 0.25 with a width of 0.5.
TEST_F(GuiDrawTest, ScaleModesFitCropOrStretch) {
    struct Case {
        Gui::ScaleMode mode;
        int            width, height;
        Rect           quad;
        Rect           uv;
    };
    const Rect square{0, 0, 100, 100};
    const Case cases[] = {
        {Gui::ScaleMode::StretchToFill, 200, 100, square, {0, 0, 1, 1}},
        {Gui::ScaleMode::ScaleToFit, 200, 100, {0, 25, 100, 50}, {0, 0, 1, 1}},
        {Gui::ScaleMode::ScaleToFit, 100, 200, {25, 0, 50, 100}, {0, 0, 1, 1}},
        {Gui::ScaleMode::ScaleAndCrop, 200, 100, square, {0.25f, 0, 0.5f, 1}},
        {Gui::ScaleMode::ScaleAndCrop, 100, 200, square, {0, 0.25f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        const auto         texture = SolidTexture(c.width, c.height);
        const GuiDrawList& list    = Frame([&] { Gui::DrawTexture(square, texture, c.mode); });
        ASSERT_EQ(QuadCount(list), 1u);
        EXPECT_EQ(Bounds(list.vertices), c.quad);
        EXPECT_EQ(list.vertices[0].uv, c.uv.position());
        EXPECT_EQ(list.vertices[2].uv, c.uv.position() + c.uv.size());
    }
}

TEST_F(GuiDrawTest, ContentImagesShrinkToFitAndSitBesideTheirText) {
    struct Case {
        int  width, height;
        Rect drawn;
    };
    const Rect box{100, 100, 40, 40};
    // 100 x 50 is scaled by 0.4 to 40 x 20, which leaves 20 pixels of height and puts the top at
    // 110. The 10 x 20 image keeps its size and starts at 100 + 15.
    const Case cases[] = {
        {100, 50, {100, 110, 40, 20}},  // shrunk, aspect kept, centred
        {10, 20, {115, 110, 10, 20}},   // never enlarged
    };
    const GuiStyle style = TextStyle(16, TextAnchor::MiddleCenter);
    for (const Case& c : cases) {
        const auto image = SolidTexture(c.width, c.height);
        EXPECT_EQ(Bounds(Frame([&] { Gui::Label(box, image, &style); }).vertices), c.drawn);
    }

    const Rect         button{0, 0, 300, 40};
    const auto         icon = SolidTexture(20, 20);
    const GuiDrawList& list = Frame([&] { Gui::Button(button, icon, "Icon", &style); });
    // The style has no background, so the commands are the icon and then the text, and the text
    // begins at vertex 4.
    ASSERT_EQ(list.commands.size(), 2u);
    ASSERT_EQ(list.commands[0].texture, icon.get());
    const Rect drawnIcon = QuadBounds(list, 0);
    const Rect text      = Bounds(list.vertices, 4);
    EXPECT_EQ(drawnIcon.size(), glm::vec2(20, 20));
    // The bounds are of drawn ink, which need not end exactly where the layout does, hence the
    // small tolerances here and below.
    EXPECT_LE(drawnIcon.xMax(), text.xMin() + 1.0f);
    const float groupCentre = (drawnIcon.xMin() + text.xMax()) / 2.0f;
    EXPECT_NEAR(groupCentre, button.center().x, 3.0f) << "icon and text centre together";
}

// The scale leaves its pivot corner at (100, 100) and grows the sides from 10 to 20 and 30. A
// quarter turn takes (x, y) to (-y, x), so x 10 to 20 and y 0 to 5 become x -5 to 0 and y 10 to
// 20. In the directly set matrix the last three numbers are the third column, since glm stores
// columns first: a move by (7, 9).
TEST_F(GuiDrawTest, TheMatrixMovesVertices) {
    struct Case {
        const char*           name;
        std::function<void()> transform;
        Rect                  rect;
        Rect                  drawn;
    };
    const Case cases[] = {
        {"identity", [] {}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"scale about a pivot", [] { Gui::ScaleAroundPivot({2, 3}, {100, 100}); }, {100, 100, 10, 10}, {100, 100, 20, 30}},
        {"scale about the origin", [] { Gui::ScaleAroundPivot({2, 2}, {0, 0}); }, {10, 10, 50, 20}, {20, 20, 100, 40}},
        // Clockwise on a y-down screen: +x turns to +y.
        {"quarter turn", [] { Gui::RotateAroundPivot(90, {0, 0}); }, {10, 0, 10, 5}, {-5, 10, 5, 10}},
        {"half turn about the centre", [] { Gui::RotateAroundPivot(180, {50, 50}); }, {0, 0, 20, 10}, {80, 90, 20, 10}},
        {"set directly", [] { Gui::SetMatrix(glm::mat3(1, 0, 0, 0, 1, 0, 7, 9, 1)); }, {0, 0, 5, 5}, {7, 9, 5, 5}},
    };
    const auto texture = SolidTexture(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GuiDrawList& list = Frame([&] {
            c.transform();
            Gui::DrawTexture(c.rect, texture);
        });
        const Rect drawn = Bounds(list.vertices);
        // Rotation goes through sines and cosines that are not exact in floating point, so
        // positions are compared with a tolerance.
        EXPECT_NEAR(drawn.x, c.drawn.x, 1e-3f);
        EXPECT_NEAR(drawn.y, c.drawn.y, 1e-3f);
        EXPECT_NEAR(drawn.width, c.drawn.width, 1e-3f);
        EXPECT_NEAR(drawn.height, c.drawn.height, 1e-3f);
    }
    // The last case left a translation set, which must not reach this frame.
    Frame([] { EXPECT_EQ(Gui::matrix(), glm::mat3(1.0f)) << "a frame starts untransformed"; });
}

TEST_F(GuiDrawTest, TheDefaultSkinIsReadableOnBlack) {
    // Read outside a frame and kept, so that the end of the test can check that the same object
    // comes back.
    const auto skin = Gui::skin();
    ASSERT_NE(skin, nullptr);
    for (const GuiStyle* style : {&skin->label, &skin->button, &skin->box}) {
        EXPECT_EQ(style->normal.textColor, glm::vec4(1.0f));
        EXPECT_EQ(style->font, nullptr);
    }
    EXPECT_EQ(skin->button.alignment, TextAnchor::MiddleCenter);
    for (const auto& background : {skin->button.normal.background, skin->button.hover.background,
                                   skin->button.active.background, skin->box.normal.background}) {
        ASSERT_NE(background, nullptr);
        ASSERT_FALSE(background->pixels.empty());
        // The alpha byte of a pixel two columns into the middle row when the height is even. In a
        // 16 x 16 texture that would be pixel 130, byte 523.
        const uint8_t alpha = background->pixels[(background->width * background->height / 2 + 2) * 4 + 3];
        EXPECT_GT(alpha, 64);
        EXPECT_LT(alpha, 255) << "translucent";
    }
    EXPECT_NE(skin->button.normal.background, skin->button.active.background);

    auto custom = std::make_shared<GuiSkin>();
    Frame([&] {
        Gui::SetSkin(custom);
        // A new skin takes effect at once, within the same frame.
        EXPECT_EQ(Gui::skin(), custom);
    });
    Frame([&] { EXPECT_EQ(Gui::skin(), skin) << "each frame starts on the default skin"; });
}

}  // namespace
}  // namespace engine
