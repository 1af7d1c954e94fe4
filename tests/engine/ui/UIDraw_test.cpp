/*
 * Builds small screens from UI components, runs frames and reads the draw list to check what is
 * drawn, where, in how many commands and how often a canvas is rebuilt. The tests change a
 * component, call RunFrames() so that the change reaches the list, and then look at
 * Gui::drawList(). Four vertices in a row make one quad there, and positions are in pixels with y
 * growing downwards. Expected places are therefore worked out by hand from the rects passed to the
 * fixture's helpers.
 */
#include "UIFixture.h"

#include "engine/gui/Gui.h"
#include "engine/resources/Asset.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <functional>

namespace engine::ui {
namespace {

// Makes an opaque white texture with four bytes per pixel, so 32 x 32 takes 4096 bytes. Only its
// size matters to these tests.
std::shared_ptr<Texture> SolidTexture(int width, int height) {
    auto texture    = std::make_shared<Texture>();
    texture->width  = width;
    texture->height = height;
    texture->pixels.assign(static_cast<size_t>(width * height * 4), 255);
    return texture;
}

// Finds the smallest rect around a run of quads: Bounds(list, 8, 1) reads vertices 32 to 35. The
// run is cut off at the end of the list. An empty run leaves lo and hi at their starting values
// and gives a huge negative size, so it cannot match an expected rect by chance.
Rect Bounds(const GuiDrawList& list, size_t firstQuad, size_t quadCount) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (size_t v = firstQuad * 4; v < (firstQuad + quadCount) * 4 && v < list.vertices.size(); ++v) {
        lo = glm::min(lo, list.vertices[v].position);
        hi = glm::max(hi, list.vertices[v].position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

size_t Quads(const GuiDrawList& list) { return list.vertices.size() / 4; }

void ExpectRect(const Rect& expected, const Rect& actual, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

using UIDrawTest = UITest;

TEST_F(UIDrawTest, AFiftyElementScreenIsAHandfulOfDrawCalls) {
    Object* canvasObject = MakeCanvas();
    // Copies the sprite so that its border can be set here. All eight buttons share this one
    // sprite, and so one texture, which lets their quads go into one batch.
    auto    frame        = std::make_shared<Sprite>(*Sprite::Whole(SolidTexture(32, 32)));
    frame->border        = {8, 8, 8, 8};
    MakeImage(canvasObject, "panel", {20, 20, 760, 560});
    MakeText(canvasObject, "title", {40, 30, 700, 40}, "Options");
    // Starts at 2 for the panel and the title. The loops add 8 x 2, 8 x 3 and 4 x 3, which makes
    // 54.
    int elements = 2;
    for (int i = 0; i < 8; ++i, elements += 2) {  // buttons: a sliced frame and a label
        // i % 4 is the column and i / 4 the row: button 5 stands at x = 40 + 180 = 220 and y = 100
        // + 70 = 170.
        Button* b = MakeButton(canvasObject, "button", {40.0f + 180.0f * (i % 4), 100.0f + 70.0f * (i / 4), 160, 50});
        Image*  i2 = b->GetObject()->GetComponent<Image>();
        i2->SetSprite(frame);
        i2->type = Image::Type::Sliced;
        MakeText(b->GetObject(), "label", {10, 10, 140, 30}, "Button " + std::to_string(i));
    }
    for (int i = 0; i < 8; ++i, elements += 3) {  // toggles: a box, a check mark, a label
        Image* box   = MakeImage(canvasObject, "toggle", {40.0f + 180.0f * (i % 4), 260.0f + 50.0f * (i / 4), 30, 30});
        auto*  t     = box->GetObject()->AddComponent<Toggle>();
        t->graphic   = MakeImage(box->GetObject(), "check", {5, 5, 20, 20});
        MakeText(canvasObject, "toggle label", {80.0f + 180.0f * (i % 4), 260.0f + 50.0f * (i / 4), 120, 30}, "Toggle");
    }
    for (int i = 0; i < 4; ++i, elements += 3) {  // sliders: a track, a fill and a handle
        Image* track  = MakeImage(canvasObject, "slider", {40.0f, 380.0f + 40.0f * i, 500, 16});
        auto*  s      = track->GetObject()->AddComponent<Slider>();
        Image* fill   = MakeImage(track->GetObject(), "fill", {});
        Image* handle = MakeImage(track->GetObject(), "handle", {0, 0, 16, 16});
        fill->SetColor({0.2f, 0.6f, 1.0f, 1.0f});
        s->fillRect   = &fill->rectTransform();
        s->handleRect = &handle->rectTransform();
        s->SetValue(0.3f * static_cast<float>(i));
    }
    ASSERT_GE(elements, 50);
    RunFrames(2);
    const Canvas* canvas = canvasObject->GetComponent<Canvas>();
    EXPECT_LE(canvas->drawCommandCount(), 5u) << "plain, sliced and text quads, whatever their count";
    EXPECT_EQ(Gui::drawList().commands.size(), canvas->drawCommandCount()) << "the canvas's batches are the GUI's commands";
    // Taken after the first frames have built the screen, so that any later increase is a needless
    // rebuild.
    const long builds = canvas->meshBuildCount();
    RunFrames(10);
    EXPECT_EQ(canvas->meshBuildCount(), builds) << "a steady screen is not rebuilt";
}

TEST_F(UIDrawTest, BatchingKeepsWhatOverlapsInHierarchyOrder) {
    Object* canvas = MakeCanvas();
    MakeText(canvas, "under", {100, 100, 200, 40}, "under");
    Image* cover = MakeImage(canvas, "cover", {150, 90, 100, 60});  // white, over the text
    MakeText(canvas, "over", {120, 100, 200, 40}, "over");           // text again, over the cover
    MakeText(canvas, "apart", {500, 400, 200, 40}, "apart");        // overlaps nothing: may batch with either
    (void)cover;
    RunFrames(1);
    const GuiDrawList& list = Gui::drawList();
    // The cover must be painted after "under" and before "over", so the two texts cannot share a
    // command although they use the same kind of texture. "apart" overlaps nothing and may join
    // either of them.
    ASSERT_EQ(list.commands.size(), 3u) << "text, the cover, text: the lone text joins a batch";
    EXPECT_TRUE(list.commands[0].alphaTexture);
    // An image without a sprite has no texture, which tells the cover from the texts.
    EXPECT_EQ(list.commands[1].texture, nullptr);
    EXPECT_TRUE(list.commands[2].alphaTexture);
}

TEST_F(UIDrawTest, NineSliceKeepsTheCornersAndStretchesTheMiddle) {
    auto sprite    = std::make_shared<Sprite>(*Sprite::Whole(SolidTexture(30, 30)));
    sprite->border = {10, 10, 10, 10};
    Image* image   = MakeImage(MakeCanvas(), "frame", {100, 100, 200, 80});
    image->SetSprite(sprite);
    image->type = Image::Type::Sliced;
    RunFrames(1);
    const GuiDrawList& list = Gui::drawList();
    // The quads come row by row from the top left: 0 is the top-left corner, 1 the top edge and 8
    // the bottom-right corner.
    ASSERT_EQ(Quads(list), 9u);
    ExpectRect({100, 100, 10, 10}, Bounds(list, 0, 1), "top-left corner");
    // The edge takes what the corners leave: 200 - 10 - 10 = 180 wide.
    ExpectRect({110, 100, 180, 10}, Bounds(list, 1, 1), "top edge");
    ExpectRect({290, 170, 10, 10}, Bounds(list, 8, 1), "bottom-right corner");
    // The border is 10 of 30 texels, so the corner ends at a third of the texture.
    EXPECT_NEAR(list.vertices[2].uv.x, 1.0f / 3.0f, 1e-5f) << "the corner shows the texture's corner only";
    // Each axis shrinks by itself. Two borders need 20 units: 12 / 20 makes a corner 10 x 0.6 = 6
    // wide, and 8 / 20 makes it 10 x 0.4 = 4 high.
    image->rectTransform().sizeDelta = {12, 8};  // smaller than two borders: they shrink in proportion
    RunFrames(1);
    ExpectRect({100, 100, 6, 4}, Bounds(Gui::drawList(), 0, 1), "shrunk corner");
}

TEST_F(UIDrawTest, FilledImagesShowTheirAmountFromTheirOrigin) {
    struct Case {
        const char*       name;
        Image::FillMethod method;
        // Its meaning depends on the method: 0 is left and 1 right for horizontal, 0 is bottom and
        // 1 top for vertical; for radial 0 is bottom, 2 top and 3 left.
        int               origin;
        bool              clockwise;
        float             amount;
        Rect              bounds;  // of a 200 x 100 image at (100, 100); centre (200, 150)
    };
    using M = Image::FillMethod;
    // A quarter of 200 is 50, so filling from the right begins at x = 300 - 50 = 250. Three tenths
    // of 100 is 30, so filling from the bottom begins at y = 200 - 30 = 170. A radial fill turns
    // about the centre.
    const Case cases[] = {
        {"horizontal from the left", M::Horizontal, 0, true, 0.25f, {100, 100, 50, 100}},
        {"horizontal from the right", M::Horizontal, 1, true, 0.25f, {250, 100, 50, 100}},
        {"vertical from the bottom", M::Vertical, 0, true, 0.3f, {100, 170, 200, 30}},
        {"vertical from the top", M::Vertical, 1, true, 0.3f, {100, 100, 200, 30}},
        {"radial eighth from the bottom, clockwise: to the lower-left corner", M::Radial360, 0, true, 0.125f, {100, 150, 100, 50}},
        {"radial quarter from the bottom, clockwise: the lower-left quarter", M::Radial360, 0, true, 0.25f, {100, 150, 100, 50}},
        {"radial quarter from the bottom, anticlockwise", M::Radial360, 0, false, 0.25f, {200, 150, 100, 50}},
        {"radial half from the top, clockwise: the right half", M::Radial360, 2, true, 0.5f, {200, 100, 100, 100}},
        {"radial three quarters from the left", M::Radial360, 3, true, 0.75f, {100, 100, 200, 100}},
    };
    Image* image = MakeImage(MakeCanvas(), "fill", {100, 100, 200, 100});
    image->type  = Image::Type::Filled;
    for (const Case& c : cases) {
        // One image serves every case, so each case sets all four values and nothing carries over
        // from the one before.
        image->fillMethod    = c.method;
        image->fillOrigin    = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        RunFrames(1);
        ExpectRect(c.bounds, Bounds(Gui::drawList(), 0, Quads(Gui::drawList())), c.name);
    }
    // An eighth and a quarter have the same bounds in the table, so bounds cannot tell them apart.
    // The vertices can: the eighth has to stop at the corner.
    image->SetFillAmount(0.125f);
    image->fillMethod = M::Radial360;
    image->fillOrigin = 0;
    image->fillClockwise = true;
    RunFrames(1);
    ASSERT_EQ(Quads(Gui::drawList()), 1u);
    const auto& v = Gui::drawList().vertices;
    EXPECT_EQ(v[0].position, glm::vec2(200, 150)) << "from the centre";
    EXPECT_EQ(v[1].position, glm::vec2(200, 200)) << "through the bottom edge's middle";
    EXPECT_EQ(v[3].position, glm::vec2(100, 200)) << "to the corner, at 45 degrees of the image's square";
    image->SetFillAmount(0.0f);
    RunFrames(1);
    // An amount of zero leaves no quad at all, not one without area.
    EXPECT_EQ(Quads(Gui::drawList()), 0u);
}

// Rows of texels land on rows of pixels (the atlas is oversampled across, so x may fall between pixels).
TEST_F(UIDrawTest, TextSitsOnWholePixelRowsAtAnyScaleAndTruncatesWholeLines) {
    Object* canvasObject = MakeCanvas();
    auto*   scaler       = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode  = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // 800 / 640 and 600 / 480 are both 1.25, so the scale is the same whichever side decides it.
    scaler->referenceResolution = {640, 480};  // 1.25 at 800 x 600
    // The fractions are deliberate input: 47.1 x 1.25 = 58.875 is no whole pixel, so the rows are
    // whole only if the text rounds them.
    Text* text = MakeText(canvasObject, "text", {33.3f, 47.1f, 300, 40}, "crisp text");
    text->fontSize = 20;
    RunFrames(1);
    const GuiDrawList& list = Gui::drawList();
    ASSERT_GT(Quads(list), 5u);
    for (const GuiVertex& v : list.vertices) EXPECT_EQ(v.position.y, std::round(v.position.y));
    const Rect one = Bounds(list, 0, Quads(list));
    // 20 units are 25 pixels at this scale; at least half of that, 12.5, must be covered by
    // glyphs.
    EXPECT_GT(one.height, 20.0f * 1.25f * 0.5f) << "glyphs at the scaled size";
    text->SetText("line one\nline two\nline three");
    RunFrames(1);
    const Rect shown = Bounds(Gui::drawList(), 0, Quads(Gui::drawList()));
    // The rect ends at 87.1 x 1.25 = 108.875 pixels, and one more pixel is allowed for the
    // rounding.
    EXPECT_LE(shown.yMax(), (47.1f + 40.0f) * 1.25f + 1.0f) << "only the line that fits the 40 units";
    text->verticalOverflow = Text::VerticalWrapMode::Overflow;
    RunFrames(1);
    // With overflow the remaining lines are drawn too, so the text reaches at least 20 pixels
    // below the rect.
    EXPECT_GT(Bounds(Gui::drawList(), 0, Quads(Gui::drawList())).yMax(), (47.1f + 40.0f) * 1.25f + 20.0f);
}

// The interface's text size: a text grows where its rect has room, as large as fits where it has less,
// and never below its own size.
TEST_F(UIDrawTest, TheTextSizeGrowsTextsWhereTheirRectHasRoomAndNeverShrinksThem) {
    Object* canvasObject = MakeCanvas();
    Text* roomy = MakeText(canvasObject, "roomy", {10, 10, 600, 200}, "Options");
    Text* tight = MakeText(canvasObject, "tight", {10, 300, 600, 30}, "Options");
    Text* narrow = MakeText(canvasObject, "narrow", {10, 400, 100, 200}, "Options");
    for (Text* t : {roomy, tight, narrow}) t->fontSize = 20;
    // Overflow keeps the word from being bound by the rect's width when laid out, yet the growth
    // checked below still stops at that width.
    narrow->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    // The caret is as high as its line, so it measures the size in use without reading glyphs.
    auto height = [](const Text* t) { return t->CaretRect(0).height; };
    // "Options" has seven letters, so caret position 7 is behind the last one and the difference
    // is the word's width.
    auto width = [](const Text* t) { return t->CaretRect(7).x - t->CaretRect(0).x; };
    RunFrames(1);
    const float base = height(roomy);
    const float baseWidth = width(narrow);
    ASSERT_GT(base, 0.0f);
    EXPECT_GT(baseWidth, 0.0f);
    EXPECT_LE(baseWidth, 100.0f) << "the narrow rect holds the word at its own size";

    Text::SetSizeScaleSource([] { return 1.5f; });
    RunFrames(1);
    EXPECT_NEAR(height(roomy), 1.5f * base, 0.1f * base) << "room: the whole text size";
    EXPECT_GE(height(tight), base);
    EXPECT_LE(height(tight), 30.0f) << "a line of 30 units: no bigger than fits";
    EXPECT_GT(width(narrow), baseWidth) << "grown as far as the width allows";
    // The extra unit leaves room for rounding.
    EXPECT_LE(width(narrow), 100.0f + 1.0f);

    Text::SetSizeScaleSource([] { return 0.5f; });
    RunFrames(1);
    EXPECT_NEAR(height(roomy), base, 0.05f * base) << "never below the text's own size";
    // The source is static and shared by every Text, so it is cleared here or later tests would
    // scale too.
    Text::SetSizeScaleSource(nullptr);
}

TEST_F(UIDrawTest, WhatIsInactiveOrDisabledIsNotDrawnAndChangesRebuildOnce) {
    Object* canvasObject = MakeCanvas();
    Canvas* canvas       = canvasObject->GetComponent<Canvas>();
    Image*  a            = MakeImage(canvasObject, "a", {0, 0, 10, 10});
    Image*  b            = MakeImage(canvasObject, "b", {20, 0, 10, 10});
    RunFrames(1);
    EXPECT_EQ(Quads(Gui::drawList()), 2u);
    // The steps run in order on the same two images, each from the state the last one left. That
    // is why "the same colour" expects no rebuild, and why "both back" has to undo two steps.
    const struct {
        const char*           change;
        std::function<void()> apply;
        size_t                quads;
        bool                  rebuilt;
    } steps[] = {
        {"nothing", [] {}, 2, false},
        {"object inactive", [&] { a->GetObject()->SetActive(false); }, 1, true},
        {"graphic disabled", [&] { b->SetEnabled(false); }, 0, true},
        {"both back", [&] { a->GetObject()->SetActive(true); b->SetEnabled(true); }, 2, true},
        {"a colour", [&] { a->SetColor({1, 0, 0, 1}); }, 2, true},
        {"the same colour", [&] { a->SetColor({1, 0, 0, 1}); }, 2, false},
        {"a field", [&] { a->preserveAspect = true; }, 2, true},
        {"the canvas inactive", [&] { canvasObject->SetActive(false); }, 0, false},
    };
    for (const auto& step : steps) {
        // The count only grows, so each step compares it with its own starting value.
        const long before = canvas->meshBuildCount();
        step.apply();
        RunFrames(2);
        EXPECT_EQ(Quads(Gui::drawList()), step.quads) << step.change;
        EXPECT_EQ(canvas->meshBuildCount() > before, step.rebuilt) << step.change;
    }
}

// Nests one group in another, so that what the outer group says has to pass through the inner one
// to reach the button.
TEST_F(UIDrawTest, CanvasGroupsMultiplyAlphaAndNonInteractableGroupsDisableTheirSelectables) {
    Object*        canvas = MakeCanvas();
    RectTransform& outer  = Child(canvas, "outer", {0, 0, 400, 400});
    RectTransform& inner  = Child(outer.GetObject(), "inner", {0, 0, 400, 400});
    auto*          a      = outer.GetObject()->AddComponent<CanvasGroup>();
    auto*          b      = inner.GetObject()->AddComponent<CanvasGroup>();
    Button*        button = MakeButton(inner.GetObject(), "button", {10, 10, 100, 50});
    a->alpha = 0.5f;
    b->alpha = 0.5f;
    RunFrames(1);
    ASSERT_EQ(Quads(Gui::drawList()), 1u);
    // 0.5 x 0.5 x 255 = 63.75, so 64 with a tolerance of 1.
    EXPECT_NEAR(Gui::drawList().vertices[0].color.a, 64, 1) << "a quarter of the image's alpha";
    EXPECT_TRUE(button->IsInteractable());
    // Only the outer group changes; the inner one stays interactable and must not bring the button
    // back.
    a->interactable = false;
    RunFrames(1);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->GetObject()->GetComponent<Image>()->tint(), button->colors.disabledColor) << "it looks disabled";
    int clicks = 0;
    button->onClick.Add(this, [&] { ++clicks; });
    // The point lies inside the button, which spans 10 to 110 across and 10 to 60 down, so only
    // its disabled state can stop the click.
    Click({50, 30});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIDrawTest, AFieldBeingEditedShowsItsCaretAndSelection) {
    Object* canvas = MakeCanvas();
    auto*   field  = MakeImage(canvas, "field", {100, 100, 300, 40})->GetObject()->AddComponent<InputField>();
    field->textComponent = MakeText(field->GetObject(), "text", {0, 0, 300, 40}, "");
    field->SetText("abc");
    RunFrames(1);
    // The caret and selection have no command of their own to look for, so the steps below count
    // the quads added to this number.
    const size_t idle = Quads(Gui::drawList());  // the field's image and three glyphs
    field->ActivateInputField();                  // all selected
    RunFrames(1);
    EXPECT_EQ(Quads(Gui::drawList()), idle + 2 + 4) << "selection, caret, and the selection frame";
    // Both ends at 1 make the selection empty, so its quad goes and the caret's remains.
    field->SetCaret(1, 1);
    RunFrames(1);
    EXPECT_EQ(Quads(Gui::drawList()), idle + 1 + 4) << "the caret alone";
    const Rect caret = field->textComponent->CaretRect(1);
    EXPECT_GT(caret.x, field->textComponent->CaretRect(0).x) << "after the first letter";
    field->DeactivateInputField();
    RunFrames(1);
    // The four quads left are the selection frame, which belongs to the selected field and not to
    // the editing.
    EXPECT_EQ(Quads(Gui::drawList()), idle + 4) << "no caret once editing ends; still selected";
}

}  // namespace
}  // namespace engine::ui
