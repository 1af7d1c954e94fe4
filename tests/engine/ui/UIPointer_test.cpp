/*
 * Sends scripted mouse and touch input at canvases and checks which button, if any, reports a
 * click. Buttons made through the fixture append their name to one shared list, so a test can see
 * both who was clicked and how often. Layouts are given in pixels relative to the parent, with y
 * growing downwards, and the click points are chosen from the overlaps. Multi-frame gestures are
 * scripted ahead for numbered frames and only happen once RunFrames is called.
 */
#include "UIFixture.h"

#include "engine/core/Component.h"
#include "engine/gui/Gui.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

namespace engine::ui {
namespace {

// An immediate-mode screen with one button, counting its presses.
class GuiScreen : public Component {
public:
    Rect rect{0, 0, 0, 0};
    int  presses = 0;
    // The depth is set before the button is drawn so that it applies to it. Presses are counted
    // from the button's return value, not through a callback as on the canvas side.
    void OnGui() override {
        Gui::SetDepth(-1000);  // in front of every other immediate-mode element, still behind canvases
        if (Gui::Button(rect, "gui")) ++presses;
    }
};

class UIPointerTest : public UITest {
protected:
    // Clicks counted by button name.
    Button* Counted(Object* parent, const std::string& name, const Rect& place) {
        Button* button = MakeButton(parent, name, place);
        // The name is copied into the callback, which outlives the reference passed in.
        button->onClick.Add(this, [this, name] { clicks.push_back(name); });
        return button;
    }
    std::vector<std::string> clicks;
};

TEST_F(UIPointerTest, APressGoesToTheFrontMostRaycastTarget) {
    struct Case {
        const char* name;
        glm::vec2   at;
        const char* clicked;  // "" none
    };
    Object* back  = MakeCanvas("back", 0);
    Object* front = MakeCanvas("front", 5);
    // On screen "under" spans x 100 to 400 and y 100 to 300, "later sibling" x 300 to 400 and y
    // 100 to 200, "front canvas" x 350 to 450 and y 250 to 350. The points (350, 150) and (380,
    // 280) each lie in an overlap.
    Counted(back, "under", {100, 100, 300, 200});
    Counted(back, "later sibling", {300, 100, 100, 100});      // drawn after "under", so in front of it
    Counted(front, "front canvas", {350, 250, 100, 100});     // over both, from the higher sort order
    Image* label = MakeImage(front->FindChild("front canvas"), "label", {0, 0, 50, 50});  // a child: its press reaches the button
    // Covers x 100 to 150 and y 250 to 300 within "under", and is created after it. Were it a
    // target, it would take the press at (110, 260).
    MakeImage(back, "not a target", {100, 250, 50, 50})->raycastTarget = false;
    (void)label;
    const Case cases[] = {
        {"the lower sibling alone", {150, 150}, "under"},
        {"where the later sibling overlaps it", {350, 150}, "later sibling"},
        {"where the front canvas overlaps both", {380, 280}, "front canvas"},
        {"the front canvas's label", {355, 255}, "front canvas"},
        {"a graphic that is no target lets the press through", {110, 260}, "under"},
        {"outside everything", {700, 500}, ""},
    };
    for (const Case& c : cases) {
        clicks.clear();
        Click(c.at);
        // The whole list is compared, so a second button clicked by the same press, or one clicked
        // twice, fails too.
        EXPECT_EQ(clicks, c.clicked[0] ? std::vector<std::string>{c.clicked} : std::vector<std::string>{}) << c.name;
    }
}

TEST_F(UIPointerTest, AClickCompletesOnlyOverTheButtonItBeganOn) {
    Counted(MakeCanvas(), "button", {100, 100, 200, 100});
    MouseAt({150, 150});
    // The button goes down a frame after the pointer arrives, and the pointer jumps away on the
    // frame after that, so press and release fall on different places.
    input_.Hold(NextFrame() + 1, NextFrame() + 2, KeyCode::Mouse0);
    MouseAt({500, 500}, NextFrame() + 2);
    RunFrames(4);
    EXPECT_TRUE(clicks.empty()) << "released outside";
    MouseAt({500, 500});
    input_.Hold(NextFrame() + 1, NextFrame() + 2, KeyCode::Mouse0);
    MouseAt({150, 150}, NextFrame() + 2);
    RunFrames(4);
    EXPECT_TRUE(clicks.empty()) << "pressed outside";
}

TEST_F(UIPointerTest, EveryTouchIsAPointerOfItsOwn) {
    Object* canvas = MakeCanvas();
    Counted(canvas, "left", {0, 0, 300, 600});
    Counted(canvas, "right", {500, 0, 300, 600});
    // The fingers overlap in time: the first is down from f and ends at f + 2, the second is down
    // from f + 1 and is cancelled at f + 3. The first must click while the other is still down.
    const long f = NextFrame();
    input_.AddTouch(f, TouchAt(1, TouchPhase::Began, {100, 300}));
    input_.AddTouch(f + 1, TouchAt(1, TouchPhase::Stationary, {100, 300}));
    input_.AddTouch(f + 1, TouchAt(2, TouchPhase::Began, {600, 300}));
    input_.AddTouch(f + 2, TouchAt(1, TouchPhase::Ended, {100, 300}));
    input_.AddTouch(f + 2, TouchAt(2, TouchPhase::Stationary, {600, 300}));
    input_.AddTouch(f + 3, TouchAt(2, TouchPhase::Canceled, {600, 300}));
    RunFrames(5);
    EXPECT_EQ(clicks, std::vector<std::string>{"left"}) << "the second finger was cancelled: no click";
}

TEST_F(UIPointerTest, CanvasesCoverTheImmediateModeGuiOnlyWhereTheyHaveATarget) {
    Object* canvas = MakeCanvas();
    Counted(canvas, "over the gui", {100, 100, 100, 100});
    auto* screen   = CreateObject("screen")->AddComponent<GuiScreen>();
    screen->rect   = {100, 100, 400, 100};
    Click({150, 150});
    EXPECT_EQ(clicks, std::vector<std::string>{"over the gui"});
    EXPECT_EQ(screen->presses, 0) << "the canvas is in front";
    clicks.clear();
    // The canvas button ends at x = 200 while the immediate-mode one reaches x = 500, so only the
    // latter is under this point.
    Click({400, 150});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(screen->presses, 1) << "beside the canvas's button the immediate-mode button works";
    // The same point that gave the canvas the click before must now reach the button behind it.
    canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    RunFrames(1);
    Click({150, 150});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(screen->presses, 2) << "a canvas group that blocks no raycasts lets presses through";
}

TEST_F(UIPointerTest, InactiveDisabledAndNonInteractableElementsTakeNoClick) {
    Object* canvas   = MakeCanvas();
    Button* hidden   = Counted(canvas, "hidden", {0, 0, 100, 100});
    Button* disabled = Counted(canvas, "disabled", {200, 0, 100, 100});
    Button* grey     = Counted(canvas, "grey", {400, 0, 100, 100});
    RectTransform& holder = Child(canvas, "holder", {0, 200, 300, 300});
    // At (0, 0) inside the holder it would show at (0, 200) on screen, which is why the last click
    // goes to (50, 250).
    Counted(holder.GetObject(), "in an inactive parent", {0, 0, 100, 100});
    hidden->GetObject()->SetActive(false);
    disabled->SetEnabled(false);
    grey->SetInteractable(false);
    holder.GetObject()->SetActive(false);
    for (const glm::vec2 at : {glm::vec2(50, 50), glm::vec2(250, 50), glm::vec2(450, 50), glm::vec2(50, 250)}) Click(at);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverUI({50, 50})) << "an inactive image is not hit";
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverUI({450, 50})) << "a non-interactable button's image still is";
    // Calls the button directly, with no pointer involved, so the interactable check cannot live
    // in hit testing alone.
    grey->Press();
    EXPECT_TRUE(clicks.empty()) << "Press obeys interactable";
    // Reactivating the button and clicking the same point shows that the earlier click missed
    // because of the inactive state, not because of its position.
    hidden->GetObject()->SetActive(true);
    RunFrames(1);
    Click({50, 50});
    EXPECT_EQ(clicks, std::vector<std::string>{"hidden"});
}

TEST_F(UIPointerTest, MasksClipHitsAndADragScrollsInsteadOfClicking) {
    Object*        canvas   = MakeCanvas();
    RectTransform& view     = Child(canvas, "view", {100, 100, 200, 200});
    view.GetObject()->AddComponent<Image>();
    view.GetObject()->AddComponent<RectMask2D>();
    // The content is 600 px high in a view of 200 px, which leaves 400 px to scroll.
    RectTransform& content  = Child(view.GetObject(), "content", {0, 0, 200, 600});
    auto*          scroll   = view.GetObject()->AddComponent<ScrollRect>();
    scroll->content         = &content;
    scroll->horizontal      = false;
    Counted(content.GetObject(), "first", {0, 0, 200, 100});
    // At 300 in the content it starts at y = 400 on screen, below the view's lower edge at 300.
    Counted(content.GetObject(), "below the view", {0, 300, 200, 100});
    RunFrames(1);
    Click({150, 420});  // where "below the view" is, outside the mask
    EXPECT_TRUE(clicks.empty());
    Click({150, 150});
    EXPECT_EQ(clicks, std::vector<std::string>{"first"});
    clicks.clear();
    // Drag up by 150 px from the first button: the content scrolls, the button is not clicked.
    const long f = NextFrame();
    MouseAt({150, 250}, f);
    input_.Hold(f + 1, f + 6, KeyCode::Mouse0);
    // From f + 1 to f + 6 the pointer goes from y = 250 to 100 in steps of 30 px. The content must
    // follow by the full distance, with nothing lost to a drag threshold.
    for (int i = 0; i <= 5; ++i) MouseAt({150, 250 - 30.0f * static_cast<float>(i)}, f + 1 + i);
    RunFrames(8);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, -150.0f);
    // 150 px of the 400 px range gives 0.375, so 0 is the top and 1 the end.
    EXPECT_NEAR(scroll->normalizedPosition().y, 150.0f / 400.0f, 1e-4f);
    Click({150, 260});  // now "below the view" shows at 300 - 150 + 100 = 250 .. 350
    EXPECT_EQ(clicks, std::vector<std::string>{"below the view"});
    // 5 lies far beyond the end of the range at 1; unclamped it would put the content at -2000.
    scroll->SetNormalizedPosition({0, 5});
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, -400.0f) << "clamped to the end";
}

}  // namespace
}  // namespace engine::ui
