/*
 * Plays scripted pointer input through whole GUI frames and checks in which of them Gui::Button
 * reports a press. Script enters a sequence of steps into the scripted input, starting at the
 * fixture's current frame, and Presses then plays frames and collects the indices where the screen
 * callback returned true. Run joins the two for the common case. Input has to be entered before
 * the frames are played, because the fixture's frame counter moves on with each frame. The screen
 * callback runs once per frame, so depth, matrix and buttons are set up anew inside it.
 */
#include "GuiFixture.h"

#include <string>
#include <vector>

namespace engine {
namespace {

// One frame of mouse: where it is (GUI pixels) and whether the left button is held.
struct Step {
    glm::vec2 at;
    bool      held;
};

class GuiButtonTest : public GuiTest {
protected:
    // Covers x 100 to 300 and y 100 to 150, so `inside` is its exact centre and `outside` is clear
    // of it on both axes.
    static constexpr Rect button{100.0f, 100.0f, 200.0f, 50.0f};
    static constexpr glm::vec2 inside{200.0f, 125.0f};
    static constexpr glm::vec2 outside{500.0f, 400.0f};

    // A held step enters a press for its own frame only; a step without one counts as released.
    // Holding over three frames therefore takes three steps with `held` set.
    void Script(const std::vector<Step>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            // frame() is the next frame to be played. After five frames have run, the steps land
            // on frames 5, 6 and so on, so a test can script several times in a row.
            const long f = frame() + static_cast<long>(i);
            script.SetMouse(f, ScreenPoint(steps[i].at));
            if (steps[i].held) script.Press(f, KeyCode::Mouse0);
        }
    }

    // The frames (counted from the first step) in which `screen` reported a press.
    std::vector<int> Presses(size_t frames, const std::function<bool()>& screen) {
        std::vector<int> pressed;
        for (size_t i = 0; i < frames; ++i) {
            bool result = false;
            // Frame takes a callback without a result, so the screen's answer is carried out
            // through the captured local.
            Frame([&] { result = screen(); });
            if (result) pressed.push_back(static_cast<int>(i));
        }
        return pressed;
    }

    std::vector<int> Run(const std::vector<Step>& steps, const std::function<bool()>& screen) {
        Script(steps);
        return Presses(steps.size(), screen);
    }
};

const auto up = false, down = true;

// The press is reported in the frame of the release, not while the button is held. In "released
// inside" the button is held in frames 1 and 2 and comes up in frame 3, hence {3}. Both ends must
// lie over the button, but the path between them may leave it.
TEST_F(GuiButtonTest, APressCompletesOnReleaseOverTheButtonItBeganOn) {
    struct Case {
        const char*       name;
        std::vector<Step> steps;
        std::vector<int>  pressed;
    };
    const Case cases[] = {
        {"released inside", {{inside, up}, {inside, down}, {inside, down}, {inside, up}, {inside, up}}, {3}},
        {"released outside", {{inside, up}, {inside, down}, {outside, down}, {outside, up}}, {}},
        {"began outside", {{outside, up}, {outside, down}, {inside, down}, {inside, up}}, {}},
        {"dragged out and back", {{inside, down}, {outside, down}, {inside, down}, {inside, up}}, {3}},
        {"hovered only", {{inside, up}, {inside, up}}, {}},
        {"two clicks", {{inside, down}, {inside, up}, {inside, down}, {inside, up}}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.steps, [] { return Gui::Button(button, "Play"); }), c.pressed);
        Presses(1, [] { return false; });  // let go between cases
    }
}

// Frame 3 stays active although the pointer has left, because the press began on the button. Frame
// 5 starts a press outside, so in frame 6 the held pointer over the button gets neither hover nor
// active.
TEST_F(GuiButtonTest, TheBackgroundShowsNormalHoverAndActive) {
    GuiStyle style          = TextStyle();
    // The three textures have equal pixels; they are told apart by address, so each state needs
    // its own object.
    style.normal.background = SolidTexture(2, 2);
    style.hover.background  = SolidTexture(2, 2);
    style.active.background = SolidTexture(2, 2);
    const Texture* normal = style.normal.background.get();
    const Texture* hover  = style.hover.background.get();
    const Texture* active = style.active.background.get();
    const std::vector<Step> steps = {{outside, up}, {inside, up}, {inside, down}, {outside, down}, {inside, up}, {outside, down},
                                     {inside, down}};
    const std::vector<const Texture*> expected = {normal, hover, active, active, hover, normal, normal};
    Script(steps);
    for (size_t i = 0; i < steps.size(); ++i) {
        // The empty text leaves the background as the only command, which makes commands[0] the
        // texture under test.
        const GuiDrawList& list = Frame([&] { Gui::Button(button, "", &style); });
        ASSERT_EQ(list.commands.size(), 1u);
        EXPECT_EQ(list.commands[0].texture, expected[i]) << "frame " << i;
    }
}

// A lower depth number is nearer the front. The large cover spans (50, 50) to (450, 250) and hides
// the whole button, while the small one begins at (400, 300) and misses it.
TEST_F(GuiButtonTest, AFrontElementAtALowerDepthBlocksThePointer) {
    struct Case {
        const char* name;
        int         coverDepth;
        Rect        cover;
        bool        pressed;
    };
    const Case cases[] = {
        {"box in front", -1, {50, 50, 400, 200}, false},
        {"box behind", 1, {50, 50, 400, 200}, true},
        {"box at the same depth", 0, {50, 50, 400, 200}, true},
        {"box in front, elsewhere", -1, {400, 300, 100, 100}, true},
    };
    const std::vector<Step> click = {{inside, up}, {inside, down}, {inside, up}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pressed = Run(click, [&] {
            // The button has returned before the box is called, so a block can only come from what
            // an earlier frame recorded. The button runs at the depth a frame starts with, which
            // the cases take as 0.
            const bool result = Gui::Button(button, "Behind");
            Gui::SetDepth(c.coverDepth);
            Gui::Box(c.cover, "Dialog");
            return result;
        });
        EXPECT_EQ(!pressed.empty(), c.pressed);
    }
}

// Both call orders must give the same winner, since depth decides and not order. The front button
// covers (150, 110) to (250, 140), so the pointer at (200, 125) is over both.
TEST_F(GuiButtonTest, OfOverlappingButtonsOnlyTheFrontOneIsPressed) {
    for (const bool frontFirst : {false, true}) {
        int        backPresses = 0, frontPresses = 0;
        const auto back        = [&] {
            // Each lambda sets its own depth, because a depth stays in force for the calls after
            // it.
            Gui::SetDepth(0);
            backPresses += Gui::Button(button, "Back");
        };
        const auto front = [&] {
            Gui::SetDepth(-5);
            frontPresses += Gui::Button({150, 110, 100, 30}, "Front");
        };
        Run({{inside, up}, {inside, down}, {inside, up}}, [&] {
            if (frontFirst) front();
            back();
            if (!frontFirst) front();
            // The counters hold the presses, so the result of Run is not used.
            return false;
        });
        EXPECT_EQ(frontPresses, 1) << frontFirst;
        EXPECT_EQ(backPresses, 0) << frontFirst;
    }
}

// Scaling by 2 about the origin turns the rect into (20, 20)-(120, 60): (100, 50) is hit and (15,
// 15) no longer is. A quarter turn about the centre (35, 20) swaps the half extents 25 and 10,
// giving x 25 to 45 and y -5 to 45.
TEST_F(GuiButtonTest, TheMatrixMovesTheHitRect) {
    struct Case {
        const char*           name;
        std::function<void()> transform;
        glm::vec2             at;
        bool                  pressed;
    };
    // The button covers (10, 10)-(60, 30) before the transform.
    const Case cases[] = {
        {"scaled: inside the scaled rect only", [] { Gui::ScaleAroundPivot({2, 2}, {0, 0}); }, {100, 50}, true},
        {"scaled: inside the original rect only", [] { Gui::ScaleAroundPivot({2, 2}, {0, 0}); }, {15, 15}, false},
        {"rotated: inside the turned rect only", [] { Gui::RotateAroundPivot(90, {35, 20}); }, {35, 40}, true},
        {"rotated: inside the original rect only", [] { Gui::RotateAroundPivot(90, {35, 20}); }, {15, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pressed = Run({{c.at, up}, {c.at, down}, {c.at, up}}, [&] {
            c.transform();
            return Gui::Button({10, 10, 50, 20}, "Turned");
        });
        EXPECT_EQ(!pressed.empty(), c.pressed);
    }
}

// The extra button exists only in the middle frame, which moves the held one from first to second
// in call order and back. A press tied to call position alone would be lost before the release in
// frame 2.
TEST_F(GuiButtonTest, AButtonKeepsItsPressWhileOthersComeAndGo) {
    Script({{inside, down}, {inside, down}, {inside, up}});
    int frameIndex = 0;
    const auto pressed = Presses(3, [&] {
        if (frameIndex++ == 1) Gui::Button({0, 0, 50, 50}, "Appears");  // before it in call order
        return Gui::Button(button, "Held");
    });
    EXPECT_EQ(pressed, std::vector<int>{2});
}

// No mouse button is scripted, so the press comes from the touch phases alone. A cancelled touch
// ends without a press even though it is still over the button.
TEST_F(GuiButtonTest, TheFirstTouchIsThePointerAndOverridesTheMouse) {
    struct Case {
        const char*             name;
        std::vector<TouchPhase> phases;
        std::vector<glm::vec2>  at;
        std::vector<int>        pressed;
    };
    const Case cases[] = {
        {"tap", {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Ended}, {inside, inside, inside}, {2}},
        {"tap and slide off", {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}, {inside, outside, outside}, {}},
        {"cancelled by the system", {TouchPhase::Began, TouchPhase::Canceled}, {inside, inside}, {}},
        {"slide on from outside", {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}, {outside, inside, inside}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.phases.size(); ++i) {
            const long f = frame() + static_cast<long>(i);
            script.AddTouch(f, Touch{7, c.phases[i], ScreenPoint(c.at[i])});
            script.SetMouse(f, ScreenPoint(outside));  // a mouse elsewhere must not matter
        }
        // Holds one position per frame, so comparing it with the case also covers the last frame,
        // where the touch ends.
        std::vector<glm::vec2> seen;
        const auto pressed = Presses(c.phases.size(), [&] {
            seen.push_back(Gui::pointerPosition());
            return Gui::Button(button, "Tap");
        });
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_EQ(seen, c.at);
        Presses(1, [] { return false; });
    }
}

TEST_F(GuiButtonTest, TheMousePointerIsFlippedToATopLeftOriginByTheScreenHeight) {
    for (const int height : {600, 1080}) {
        platform().SetScreenSize(1920, height);
        // The raw position is used here because ScreenPoint always flips by the fixture's 600. A y
        // of 100 from the bottom becomes 500 at height 600 and 980 at height 1080.
        script.SetMouse(frame(), {30.0f, 100.0f});
        Frame([] {});
        EXPECT_EQ(Gui::pointerPosition(), glm::vec2(30.0f, static_cast<float>(height) - 100.0f));
    }
    script.Press(frame(), KeyCode::Mouse0);
    Frame([] {});
    EXPECT_TRUE(Gui::pointerHeld());
}

}  // namespace
}  // namespace engine
