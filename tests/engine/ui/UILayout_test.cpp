/*
 * Checks where rectangles end up on screen when anchors, scaling, rotation and layout groups place
 * them. Tests change fields or the screen size, run a frame so that the canvas lays itself out,
 * and compare screenRect() with a rectangle worked out by hand or by formula, in pixels from the
 * top left. Without a scaler one canvas unit is one pixel, so the numbers can be read directly.
 * One test watches the canvas's layout counter instead, to show that unchanged frames do no layout
 * work.
 */
#include "UIFixture.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>
#include <functional>

namespace engine::ui {
namespace {

// The small absolute tolerance absorbs float error from values such as 280 / 3, which have no
// exact form.
void ExpectRect(const Rect& expected, const Rect& actual, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

struct Screen {
    const char* name;
    int         width, height;
};
// Covers wide and tall screens, so a result that mixes up width and height, or that holds at one
// aspect only, fails at another.
constexpr Screen screens[] = {{"4:3", 800, 600}, {"16:9", 1280, 720}, {"9:16", 720, 1280}, {"21:9", 2520, 1080}};

using UILayoutTest = UITest;

// The size is the anchors' span of the parent plus sizeDelta. The pivot point sits at the same
// fraction of that span, moved by the position. For the top strip at width 800, the size is 800 -
// 40 = 760 and the pivot lies at 400, so the left edge is 400 - 380 = 20.
TEST_F(UILayoutTest, AnchorsPivotAndOffsetsPlaceTheRectAtEveryAspect) {
    struct Case {
        const char*                        name;
        glm::vec2                          anchorMin, anchorMax, pivot, position, sizeDelta;
        // A function rather than a fixed rectangle, because anchored edges move with the screen.
        std::function<Rect(float, float)> expected;  // of the screen's width and height
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
         [](float w, float h) { return Rect{w / 2 - 100, h / 2 - 50, 200, 100}; }},
        {"top left", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 40}, [](float, float) { return Rect{20, 30, 100, 40}; }},
        {"bottom right, pivot there", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 40},
         [](float w, float h) { return Rect{w - 120, h - 70, 100, 40}; }},
        {"top strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 60}, [](float w, float) { return Rect{20, 10, w - 40, 60}; }},
        {"right column", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {150, -100},
         [](float w, float h) { return Rect{w - 150, 50, 150, h - 100}; }},
        {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {100, 80},
         [](float w, float h) { return Rect{w / 2 - 25, h / 2 - 60, 100, 80}; }},
        {"lower third, by fractions", {0.1f, 2 / 3.0f}, {0.9f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
         [](float w, float h) { return Rect{w * 0.1f, h * 2 / 3.0f, w * 0.8f, h / 3.0f}; }},
    };
    Object*        canvas = MakeCanvas();
    // One element is reused for every combination. Each pass overwrites its five placement fields,
    // so no case depends on the one before.
    RectTransform& rt     = Child(canvas, "element", {});
    for (const Screen& s : screens) {
        SetScreen(s.width, s.height);
        for (const Case& c : cases) {
            rt.anchorMin        = c.anchorMin;
            rt.anchorMax        = c.anchorMax;
            rt.pivot            = c.pivot;
            rt.anchoredPosition = c.position;
            rt.sizeDelta        = c.sizeDelta;
            RunFrames(1);
            ExpectRect(c.expected(static_cast<float>(s.width), static_cast<float>(s.height)), rt.screenRect(),
                       std::string(s.name) + " " + c.name);
        }
    }
}

// Each offset is measured from its own anchor corner. On 800 x 600 the far corner is (800 - 30,
// 600 - 40) = (770, 560), which leaves 760 x 540 from (10, 20).
TEST_F(UILayoutTest, OffsetsAreTheCornersDistancesFromTheAnchors) {
    Object*        canvas = MakeCanvas();
    RectTransform& rt     = Child(canvas, "panel", {});
    rt.anchorMin          = {0, 0};
    rt.anchorMax          = {1, 1};
    // An uneven pivot, to show that it has no influence on a rectangle given by its corners.
    rt.pivot              = {0.3f, 0.8f};
    rt.SetOffsets({10, 20}, {-30, -40});
    RunFrames(1);
    ExpectRect({10, 20, 760, 540}, rt.screenRect(), "inset panel");
    // The offsets must read back exactly as they were set, without rounding.
    EXPECT_EQ(rt.offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt.offsetMax(), glm::vec2(-30, -40));
}

// Insets add up through the parents: 50 + 10 = 60 on the left and right, and 50 + 20 = 70 at the
// top and bottom. On 800 x 600 the inner rectangle is 680 x 460, and its lower-right quarter
// starts at (400, 300) with size 340 x 230.
TEST_F(UILayoutTest, NestedStretchFollowsEachParentAtEveryAspect) {
    Object*        canvas = MakeCanvas();
    RectTransform& panel  = Child(canvas, "panel", {});
    panel.Stretch(50, 50, 50, 50);
    RectTransform& inner = Child(panel.GetObject(), "inner", {});
    inner.Stretch(10, 20, 10, 20);
    RectTransform& quarter = Child(inner.GetObject(), "quarter", {});
    quarter.anchorMin      = {0.5f, 0.5f};
    quarter.anchorMax      = {1, 1};
    quarter.SetOffsets({0, 0}, {0, 0});
    for (const Screen& s : screens) {
        // The elements are left untouched from here on; the new screen size alone has to move all
        // three levels.
        SetScreen(s.width, s.height);
        RunFrames(1);
        const float w = static_cast<float>(s.width) - 120, h = static_cast<float>(s.height) - 140;  // inner's size
        ExpectRect({60, 70, w, h}, inner.screenRect(), std::string(s.name) + " inner");
        ExpectRect({60 + w / 2, 70 + h / 2, w / 2, h / 2}, quarter.screenRect(), std::string(s.name) + " quarter");
    }
}

// The ratios of the screen to the reference are blended as logarithms. For 1600 x 600 against 800
// x 600 they are 2 and 1, and halfway gives 2 to the power 0.5, about 1.414, where a plain average
// would give 1.5.
TEST_F(UILayoutTest, TheScalerMatchesWidthHeightOrALogBlendOfBoth) {
    struct Case {
        glm::ivec2 screen;
        // 0 follows the width alone and 1 the height alone.
        float      match;
        float      scale;
    };
    const Case cases[] = {
        {{1600, 1200}, 0.0f, 2.0f}, {{1600, 1200}, 1.0f, 2.0f}, {{1600, 600}, 0.0f, 2.0f},          {{1600, 600}, 1.0f, 1.0f},
        {{1600, 600}, 0.5f, std::sqrt(2.0f)}, {{800, 1200}, 0.0f, 1.0f}, {{800, 1200}, 1.0f, 2.0f}, {{400, 300}, 0.5f, 0.5f},
    };
    Object* object = MakeCanvas();
    auto*   scaler = object->AddComponent<CanvasScaler>();
    scaler->uiScaleMode         = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    Canvas*        canvas       = object->GetComponent<Canvas>();
    RectTransform& box          = Child(object, "box", {});
    box.sizeDelta               = {100, 50};  // centred by its anchors and pivot
    box.anchorMin = box.anchorMax = box.pivot = glm::vec2(0.5f);
    for (const Case& c : cases) {
        SetScreen(c.screen.x, c.screen.y);
        scaler->matchWidthOrHeight = c.match;
        RunFrames(1);
        const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << what;
        // The canvas measures itself in units, so multiplying by the scale must give the screen
        // back: 1600 pixels at scale 2 are 800 units.
        EXPECT_NEAR(canvas->size().x * c.scale, static_cast<float>(c.screen.x), 0.01f) << what;
        const glm::vec2 centre = glm::vec2(c.screen) * 0.5f;
        // The box stays centred while its size scales: at 1600 x 1200 and scale 2 it is 200 x 100
        // at (700, 550).
        ExpectRect({centre.x - 50 * c.scale, centre.y - 25 * c.scale, 100 * c.scale, 50 * c.scale}, box.screenRect(), what);
    }
}

TEST_F(UILayoutTest, RotationAndScaleTurnTheRectAroundItsPivot) {
    Object*        canvas = MakeCanvas();
    RectTransform& bar    = Child(canvas, "bar", {400, 300, 200, 20});
    // The position given above belongs to the pivot, so moving the pivot to the middle makes (400,
    // 300) the bar's centre. Unturned, it would cover 300 to 500 across and 290 to 310 down.
    bar.pivot             = {0.5f, 0.5f};
    bar.localRotation     = 90.0f;
    RunFrames(1);
    ExpectRect({390, 200, 20, 200}, bar.screenRect(), "standing bar");
    // This point is inside the standing bar but 80 pixels above the unturned one, so the hit test
    // has to apply the rotation.
    EXPECT_TRUE(bar.Contains({400, 210}));
    EXPECT_FALSE(bar.Contains({480, 300})) << "where the unturned bar would be";
    // The rotation is cleared first so that the next rectangle shows scaling alone: 200 x 2 by 20
    // x 0.5 around the same centre.
    bar.localRotation = 0.0f;
    bar.localScale    = {2.0f, 0.5f};
    RunFrames(1);
    ExpectRect({200, 295, 400, 10}, bar.screenRect(), "scaled around its centre");
}

TEST_F(UILayoutTest, LayoutRunsOnlyWhenSomethingItDependsOnChanged) {
    Object* canvasObject = MakeCanvas();
    Canvas* canvas       = canvasObject->GetComponent<Canvas>();
    RectTransform& panel = Child(canvasObject, "panel", {0, 0, 100, 100});
    Object* child        = MakeImage(panel.GetObject(), "child", {10, 10, 20, 20})->GetObject();
    // Lets the first layout happen before the counter is read, or the step that changes nothing
    // would see it.
    RunFrames(2);
    // The steps run in order on the same objects. Repeating a size counts as no change because
    // values are compared, not writes, and the child's fields stop mattering because the step
    // before deactivated it.
    const struct {
        const char*           change;
        std::function<void()> apply;
        bool                  relaid;
    } steps[] = {
        {"nothing", [] {}, false},
        {"a size", [&] { panel.sizeDelta = {120, 100}; }, true},
        {"the same size again", [&] { panel.sizeDelta = {120, 100}; }, false},
        {"the screen", [] { SetScreen(1024, 768); }, true},
        {"a child's activation", [&] { child->SetActive(false); }, true},
        {"an inactive child's fields", [&] { child->GetComponent<RectTransform>()->sizeDelta = {1, 1}; }, false},
        {"a new element", [&] { Child(panel.GetObject(), "late", {0, 0, 5, 5}); }, true},
    };
    for (const auto& step : steps) {
        const long before = canvas->layoutCount();
        step.apply();
        RunFrames(2);
        EXPECT_EQ(canvas->layoutCount() > before, step.relaid) << step.change;
    }
}

// The row starts its children at 100 + 10 = 110 and puts the second at 110 + 50 + 20 = 180.
TEST_F(UILayoutTest, HorizontalAndVerticalGroupsPlaceActiveChildrenInOrder) {
    Object*        canvas = MakeCanvas();
    RectTransform& row    = Child(canvas, "row", {100, 100, 400, 60});
    auto*          h      = row.GetObject()->AddComponent<HorizontalLayoutGroup>();
    // Left, right, top, bottom: the children start 5 below the row's top and get 60 - 10 = 50 of
    // its height.
    h->padding            = {10, 10, 5, 5};
    h->spacing            = 20;
    h->childControlHeight = h->childForceExpandHeight = true;
    RectTransform& a      = Child(row.GetObject(), "a", {0, 0, 50, 10});
    RectTransform& hidden = Child(row.GetObject(), "hidden", {0, 0, 70, 10});
    RectTransform& b      = Child(row.GetObject(), "b", {0, 0, 80, 10});
    // The layout element takes precedence over the rectangle's own width of 80.
    b.GetObject()->AddComponent<LayoutElement>()->preferredWidth = 60;
    // An inactive child takes neither width nor spacing. If it were counted, the next one would
    // start at 270 instead of 180.
    hidden.GetObject()->SetActive(false);
    RunFrames(1);
    ExpectRect({110, 105, 50, 50}, a.screenRect(), "first");
    ExpectRect({180, 105, 60, 50}, b.screenRect(), "second, preferred width, after the spacing");

    RectTransform& column = Child(canvas, "column", {0, 0, 200, 300});
    auto*          v      = column.GetObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing            = 10;
    // The group controls and expands both directions, so the cells' own 10 x 10 is ignored. Two
    // gaps of 10 leave 280 of the 300 units, about 93.33 for each cell, and the last one ends
    // exactly at the bottom.
    v->childControlWidth = v->childControlHeight = v->childForceExpandWidth = v->childForceExpandHeight = true;
    RectTransform* cells[3];
    for (int i = 0; i < 3; ++i) cells[i] = &Child(column.GetObject(), "cell", {0, 0, 10, 10});
    RunFrames(1);
    for (int i = 0; i < 3; ++i)
        ExpectRect({0, static_cast<float>(i) * (280.0f / 3.0f + 10.0f), 200, 280.0f / 3.0f}, cells[i]->screenRect(),
                   "shared column cell " + std::to_string(i));
}

// Inside the padding 390 units are free: three cells and two gaps take 320, a fourth would need
// 430. Child 4 is then in column 1 of row 1, at (5 + 110, 5 + 60). With two fixed rows, seven
// cells need four columns, so the same child opens the second row.
TEST_F(UILayoutTest, GridFillsRowsThenColumnsAndAlignsTheBlock) {
    struct Case {
        const char*                 name;
        GridLayoutGroup::Constraint constraint;
        int                         count;
        TextAnchor                  alignment;
        // Columns first, then rows.
        glm::ivec2                  shape;
        glm::vec2                   fifthCell;  // top-left of child 4
    };
    // The group is 400 x 300 at the origin, cells 100 x 50, spacing 10 x 10, padding 5.
    const Case cases[] = {
        {"flexible: three fit across", GridLayoutGroup::Constraint::Flexible, 7, TextAnchor::UpperLeft, {3, 3}, {115, 65}},
        {"two fixed columns", GridLayoutGroup::Constraint::FixedColumnCount, 7, TextAnchor::UpperLeft, {2, 4}, {5, 125}},
        {"two fixed rows", GridLayoutGroup::Constraint::FixedRowCount, 7, TextAnchor::UpperLeft, {4, 2}, {5, 65}},
        {"centred block", GridLayoutGroup::Constraint::FixedColumnCount, 7, TextAnchor::MiddleCenter, {2, 4}, {95, 155}},
    };
    // Every case gets its own canvas and group, which are destroyed at the end, so no cells are
    // left over to be counted in the next case.
    for (const Case& c : cases) {
        Object*        canvas = MakeCanvas();
        RectTransform& area   = Child(canvas, "grid", {0, 0, 400, 300});
        auto*          grid   = area.GetObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize        = {100, 50};
        grid->spacing         = {10, 10};
        grid->padding         = {5, 5, 5, 5};
        grid->constraint      = c.constraint;
        // Set for the flexible case too, where it must have no effect: the shape there is three
        // columns, not two.
        grid->constraintCount = 2;
        grid->childAlignment  = c.alignment;
        std::vector<RectTransform*> cells;
        for (int i = 0; i < c.count; ++i) cells.push_back(&Child(area.GetObject(), "cell", {}));
        RunFrames(1);
        EXPECT_EQ(grid->GridShape(c.count, {400, 300}), c.shape) << c.name;
        // Alignment moves the whole block, not single cells. Two columns by four rows take 210 x
        // 230 of the free 390 x 290, so centring adds 90 and 30, and child 4 in the third row
        // lands at (95, 155).
        ExpectRect({c.fifthCell.x, c.fifthCell.y, 100, 50}, cells[4]->screenRect(), c.name);
        Destroy(canvas);
        RunFrames(1);
    }
}

}  // namespace
}  // namespace engine::ui
