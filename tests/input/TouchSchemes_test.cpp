/*
 * Builds each touch control scheme on a simulated screen, checks where its buttons land, and plays
 * touches to see which commands they leave in STATE. The scheme comes from the stored control type
 * together with the view mode, so both are set before the controls are built, and one frame is run
 * to start the components. Commands are zeroed before each touch frame and read after it.
 * Rectangles and touches share GUI coordinates, with y growing downwards; the expected numbers are
 * for 1920 x 1080. The floating ring tests reuse the same helpers on a scheme built in the other
 * view mode.
 */
#include "presentation/ScreenTest.h"

#include "engine/prefs/Prefs.h"
#include "input/OrientationChangeSensor.h"
#include "input/VAButton.h"
#include "input/uibuttonPadraInput.h"
#include "input/uibuttonsFireButton.h"
#include "input/uibuttonsMovementAnalogCircularButton1.h"
#include "input/uibuttonsMovementThrusterButton.h"
#include "settings/Accessibility.h"
#include "input/uibuttonsMovementTwoButtons.h"
#include "input/uibuttonsMovementVAbutton1.h"
#include "presentation/LAZY.h"

#include "engine/gui/Gui.h"

#include <utility>
#include <vector>

using engine::Rect;
using engine::TouchPhase;

namespace {

// Sizes are fractions of the screen held as floats, such as 367.2, so they are compared within
// 0.01. Each field is checked by itself, and a failure shows which one is off.
void ExpectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

class TouchSchemeTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetPlatform("touch");
        SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
    }

    // Builds the scheme and runs the frame in which its components start.
    engine::Object* Build(MovementControlType type) {
        // The type is stored first because CreateAppropriateButtons takes no argument and builds
        // whatever type is current. The inputs are zeroed last so that nothing commanded in the
        // starting frame leaks into a check. The returned object is good until the next Build
        // replaces it.
        MovementControlOptions::SetMovementControlType(type);
        MovementControlOptions::CreateAppropriateButtons();
        RunFrames(1);
        STATE::ZeroPlayerInputs(true);
        return MovementControlOptions::goControls().Get();
    }

    // One frame with a touch at a GUI point; the commands it left behind (no ship clears them here).
    void TouchFrame(glm::vec2 gui, TouchPhase phase = TouchPhase::Stationary, int finger = 1) {
        // Zeroed before the frame and not after it, so the caller can still read what the touch
        // commanded.
        STATE::ZeroPlayerInputs(true);
        TouchNext(finger, phase, gui);
        RunFrames(1);
    }
};

// With nothing stored the type is 2, and four steps go 2, 3, 4, 1, 2. Stored values outside 1 to 4
// are read as 1; the read also writes the 1 back, so the store is checked after the getter has
// run.
TEST_F(TouchSchemeTest, StoredTypeIsReadOnceAndKeptInRange) {
    EXPECT_EQ(MovementControlOptions::movementControlType(), MovementControlType::ANALOGBUTTON1);
    EXPECT_EQ(MovementControlOptions::GetMovementControlName(MovementControlOptions::movementControlType()),
              "ANALOG WITH THRUSTER");
    for (int i = 0; i < 4; ++i) MovementControlOptions::Advance();
    EXPECT_EQ(MovementControlOptions::movementControlType(), MovementControlType::ANALOGBUTTON1);
    EXPECT_EQ(engine::Prefs::GetInt(MovementControlOptions::s_MovementControlType), 2);

    for (int stored : {7, 0, -3, 5}) {
        SCOPED_TRACE(stored);
        engine::Prefs::SetInt(MovementControlOptions::s_MovementControlType, stored);
        // Zero marks the cache as empty. Without this the getter would keep answering from memory
        // and not see the new stored value.
        MovementControlState::Get().cachedType_ = 0;  // read again from the store
        EXPECT_EQ(MovementControlOptions::movementControlType(), MovementControlType::FOURBUTTONS);
        EXPECT_EQ(engine::Prefs::GetInt(MovementControlOptions::s_MovementControlType), 1);
    }
}

// The name table covers 0 to 4: 0 has a name of its own although it is not accepted as a stored
// type, while -1 and 5 fall outside.
TEST_F(TouchSchemeTest, NamesAreUpperCaseAndUndefinedOffTheTable) {
    EXPECT_EQ(MovementControlOptions::GetMovementControlName(1), "FOUR-BUTTON ARCADE");
    EXPECT_EQ(MovementControlOptions::GetMovementControlName(3), "FOUR-BUTTON SOUTHPAW");
    EXPECT_EQ(MovementControlOptions::GetMovementControlName(4), "ANALOG SOUTHPAW");
    EXPECT_EQ(MovementControlOptions::GetMovementControlName(0), "NOT CHOSEN YET");
    EXPECT_EQ(MovementControlOptions::GetMovementControlName(5), "Undefined");
    EXPECT_EQ(MovementControlOptions::GetMovementControlName(-1), "Undefined");
    EXPECT_TRUE(MovementControlOptions::IsSouthpaw(MovementControlType::FOURBUTTONS_SOUTHPAW));
    EXPECT_TRUE(MovementControlOptions::IsSouthpaw(MovementControlType::ANALOGBUTTON1_SOUTHPAW));
    EXPECT_FALSE(MovementControlOptions::IsSouthpaw(MovementControlType::ANALOGBUTTON1));
}

// The view mode matters to the analog types alone: they get the circle in BASIC and the ring in
// THIRD, while a four-button type keeps its two turn buttons in THIRD as well.
TEST_F(TouchSchemeTest, EachSchemeBuildsItsComponents) {
    struct Case {
        MovementControlType type;
        bool third;
        bool twoButtons, circle, ring;
    };
    const Case cases[] = {
        {MovementControlType::FOURBUTTONS, false, true, false, false},
        {MovementControlType::FOURBUTTONS_SOUTHPAW, true, true, false, false},
        {MovementControlType::ANALOGBUTTON1, false, false, true, false},
        {MovementControlType::ANALOGBUTTON1_SOUTHPAW, false, false, true, false},
        {MovementControlType::ANALOGBUTTON1, true, false, false, true},
        {MovementControlType::ANALOGBUTTON1_SOUTHPAW, true, false, false, true},
    };
    for (const Case& c : cases) {
        // The trace number is the type times ten plus one for THIRD, so 21 is ANALOGBUTTON1 in
        // THIRD.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + (c.third ? 1 : 0));
        SETTINGS::SetzunnViewMode(c.third ? ZunnViewMode::THIRD : ZunnViewMode::BASIC);
        engine::Object* go = Build(c.type);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->name(), "GoControls");
        EXPECT_EQ(go->GetComponent<uibuttonsMovementTwoButtons>() != nullptr, c.twoButtons);
        EXPECT_EQ(go->GetComponent<uibuttonsMovementAnalogCircularButton1>() != nullptr, c.circle);
        EXPECT_EQ(go->GetComponent<uibuttonsMovementVAbutton1>() != nullptr, c.ring);
        EXPECT_NE(go->GetComponent<uibuttonsMovementThrusterButton>(), nullptr);
        EXPECT_NE(go->GetComponent<uibuttonsFireButton>(), nullptr);
        EXPECT_NE(go->GetComponentInChildren<OrientationChangeSensor>(), nullptr);
    }
    // Each rebuild replaced the last: one set of controls is left.
    EXPECT_EQ(engine::FindComponents<uibuttonsFireButton>().size(), 1u);
}

// The pad reader replaces the buttons whatever the stored type, and no orientation sensor is
// attached.
TEST_F(TouchSchemeTest, TelevisionGetsOnePadReaderInstead) {
    SetPlatform("tv");
    engine::Object* go = Build(MovementControlType::FOURBUTTONS);
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<uibuttonPadraInput>(), nullptr);
    EXPECT_EQ(go->GetComponent<uibuttonsFireButton>(), nullptr);
    EXPECT_EQ(go->GetComponentInChildren<OrientationChangeSensor>(), nullptr);
}

// The side is 1080 / 4 = 270, so the drawn row starts at y 1080 - 270 = 810. Fire is outermost at
// x 1920 - 270 = 1650 with thrust inside it at 1380. Touch areas are taller than the pictures:
// they begin at 60% of the height, y 648, and run 432 down to the bottom.
TEST_F(TouchSchemeTest, FourButtonLayoutOnAWideScreen) {
    engine::Object* go = Build(MovementControlType::FOURBUTTONS);
    const auto* turn   = go->GetComponent<uibuttonsMovementTwoButtons>();
    const auto* thrust = go->GetComponent<uibuttonsMovementThrusterButton>();
    const auto* fire   = go->GetComponent<uibuttonsFireButton>();
    ExpectRectNear(turn->r_left_draw, {0, 810, 270, 270});
    ExpectRectNear(turn->r_right_draw, {270, 810, 270, 270});
    ExpectRectNear(thrust->r_thrust_draw, {1380, 810, 270, 270});
    ExpectRectNear(fire->r_fire1_draw, {1650, 810, 270, 270});
    ExpectRectNear(fire->r_fire1_touch, {1650, 648, 270, 432});
    ExpectRectNear(turn->r_right_touch, {270, 648, 270, 432});

    // This replaces the first set, so turn, thrust and fire are stale from here on and the
    // components are fetched again. The pairs change sides, but fire stays outermost and left
    // stays left of right.
    go = Build(MovementControlType::FOURBUTTONS_SOUTHPAW);
    EXPECT_NEAR(go->GetComponent<uibuttonsFireButton>()->r_fire1_draw.x, 0.0f, 0.01f);
    EXPECT_NEAR(go->GetComponent<uibuttonsMovementThrusterButton>()->r_thrust_draw.x, 270.0f, 0.01f);
    EXPECT_NEAR(go->GetComponent<uibuttonsMovementTwoButtons>()->r_left_draw.x, 1380.0f, 0.01f);
    EXPECT_NEAR(go->GetComponent<uibuttonsMovementTwoButtons>()->r_right_draw.x, 1650.0f, 0.01f);
}

// The points probe the edges of the columns: y 648 still counts and y 647.5 does not, (1919, 1079)
// is the last pixel of the fire column, and x 900 lies in the gap between 540 and 1380.
TEST_F(TouchSchemeTest, ButtonsCommandWhileTouchedAnywhereInTheirColumn) {
    Build(MovementControlType::FOURBUTTONS);
    struct Case {
        const char* name;
        glm::vec2 at;
        float rotation, thrust;
        bool fire;
    };
    const Case cases[] = {
        {"left", {135, 1000}, -1, 0, false},
        {"right", {400, 900}, 1, 0, false},
        {"thrust, above the drawn button", {1500, 648}, 0, 1, false},
        {"fire", {1919, 1079}, 0, 0, true},
        {"just above the column", {1700, 647.5f}, 0, 0, false},
        {"between the controls", {900, 1000}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchFrame(c.at);
        EXPECT_EQ(STATE::CommandedRelativeRotation, c.rotation);
        EXPECT_EQ(STATE::CommandedRotationStrength, c.rotation != 0 ? 1.0f : 0.0f);
        EXPECT_EQ(STATE::CommandedThrust, c.thrust);
        EXPECT_EQ(STATE::CommandedFire1, c.fire);
    }
}

// The touches are Stationary, so the latch must flip when the button goes from untouched to
// touched and not wait for a Began phase. The second tap already gives 0 in its own frame.
TEST_F(TouchSchemeTest, WithToggledThrustATapOnTheThrustButtonLatchesItUntilTheNextTap) {
    Accessibility::SetToggleThrust(true);
    Build(MovementControlType::FOURBUTTONS);
    const glm::vec2 thrust{1500, 900};
    struct Step {
        bool  touch;
        float thrust;
    };
    // A tap (on for a frame), a frame untouched, a second tap, untouched again.
    const Step steps[] = {{true, 1}, {false, 1}, {false, 1}, {true, 0}, {false, 0}};
    for (const Step& s : steps) {
        if (s.touch) TouchFrame(thrust);
        else {
            // Zeroing here means a thrust of 1 was commanded anew by the latch and is not left
            // over from the tap.
            STATE::ZeroPlayerInputs(true);
            RunFrames(1);
        }
        EXPECT_EQ(STATE::CommandedThrust, s.thrust);
    }
}

// While a finger holds a button it lights up and sinks in a little; the others keep their look.
TEST_F(TouchSchemeTest, AHeldButtonShowsItIsPressed) {
    Build(MovementControlType::FOURBUTTONS);
    // The blank button pictures of the last frame: their boxes and whether each was lit.
    const auto buttons = [] {
        std::vector<std::pair<Rect, bool>> drawn;
        const engine::GuiDrawList& list = engine::Gui::drawList();
        for (const engine::GuiDrawCommand& c : list.commands) {
            if (c.texture != LAZY::t2d_button_blank().get()) continue;
            // One draw command can hold several quads, each of six indices. The box is the minimum
            // and maximum over all six corners, so their order does not matter.
            for (uint32_t q = 0; q < c.indexCount; q += 6) {
                const engine::GuiVertex& a = list.vertices[list.indices[c.indexOffset + q]];
                glm::vec2 lo = a.position, hi = a.position;
                for (int k = 0; k < 6; ++k) {
                    const glm::vec2 p = list.vertices[list.indices[c.indexOffset + q + k]].position;
                    lo = glm::min(lo, p), hi = glm::max(hi, p);
                }
                // A lit button is told by its tint: blue exceeds red by more than 40.
                drawn.push_back({{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, a.color.b > a.color.r + 40});
            }
        }
        return drawn;
    };
    TouchFrame({1919, 1079});  // on fire
    const auto held = buttons();
    ASSERT_EQ(held.size(), 4u) << "left, right, thrust, fire";
    int lit = 0;
    for (const auto& [box, isLit] : held) {
        if (!isLit) continue;
        ++lit;
        EXPECT_GT(box.x, 1920.0f - 270.0f) << "the fire button, inset from its edge";
        EXPECT_LT(box.width, 270.0f);
    }
    EXPECT_EQ(lit, 1);
    // A lifting finger still acts in its last frame, so it is lifted away from the buttons; on the
    // fire button it would keep that one held.
    TouchFrame({900, 300}, TouchPhase::Ended);  // lifted, away from every button
    RunFrames(1);
    for (const auto& [box, isLit] : buttons()) EXPECT_FALSE(isLit) << box.x;
}

// Two finger numbers queued for the same frame count as two touches. The result is a full right
// turn, not a cancelled one.
TEST_F(TouchSchemeTest, RightWinsWhenBothTurnButtonsAreHeld) {
    Build(MovementControlType::FOURBUTTONS);
    TouchNext(1, TouchPhase::Stationary, {135, 1000});
    TouchNext(2, TouchPhase::Stationary, {400, 1000});
    RunFrames(1);
    EXPECT_EQ(STATE::CommandedRelativeRotation, 1.0f);
}

TEST_F(TouchSchemeTest, AnEndingTouchStillActsInItsLastFrame) {
    Build(MovementControlType::FOURBUTTONS);
    TouchFrame({1700, 1000}, TouchPhase::Ended);
    EXPECT_TRUE(STATE::CommandedFire1);
}

// The touch square is 40% of the height, 432, with its centre at (216, 864). The picture is 85% of
// that, 367.2, inset by (432 - 367.2) / 2 = 32.4. Angles start at straight up and grow clockwise,
// so (380, 864) is 90; (500, 864) is past the square's right edge and commands nothing.
TEST_F(TouchSchemeTest, AnalogCircleFacesTheFinger) {
    engine::Object* go = Build(MovementControlType::ANALOGBUTTON1);
    const auto* circle = go->GetComponent<uibuttonsMovementAnalogCircularButton1>();
    ExpectRectNear(circle->r_motion_touch, {0, 648, 432, 432});
    ExpectRectNear(circle->r_motion_draw, {32.4f, 680.4f, 367.2f, 367.2f});
    struct Case {
        glm::vec2 at;
        bool absolute;
        float angle;
    };
    const Case cases[] = {{{216, 700}, true, 0.0f}, {{380, 864}, true, 90.0f}, {{100, 864}, true, -90.0f},
                          {{216, 1000}, true, 180.0f}, {{500, 864}, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        TouchFrame(c.at);
        EXPECT_EQ(STATE::IsCommandingAbsoluteRotation, c.absolute);
        if (c.absolute) {
            // Magnitudes are compared, so straight down may come out as 180 or -180. The mouse
            // test below checks the sign for a point on the right.
            EXPECT_NEAR(std::fabs(STATE::CommandedAbsoluteAngle), std::fabs(c.angle), 0.01f);
        }
    }
}

// No touch is sent; a held mouse button at the same point must give the same 90 degrees as a
// finger.
TEST_F(TouchSchemeTest, HeldMouseActsOnThrustAndCircleOnDesktops) {
    engine::Object* go = Build(MovementControlType::ANALOGBUTTON1);
    const auto*     circle = go->GetComponent<uibuttonsMovementAnalogCircularButton1>();
    const long      f      = NextFrame();
    input_.SetMouse(f, EnginePoint({380, 864}));
    input_.Press(f, engine::KeyCode::Mouse0);
    RunFrames(1);
    EXPECT_TRUE(STATE::IsCommandingAbsoluteRotation);
    EXPECT_NEAR(STATE::CommandedAbsoluteAngle, 90.0f, 0.01f);
    EXPECT_EQ(circle->r_motion_touch.x, 0.0f);
}

TEST_F(TouchSchemeTest, SouthpawAnalogSitsFlushRight) {
    engine::Object* go = Build(MovementControlType::ANALOGBUTTON1_SOUTHPAW);
    const auto* circle = go->GetComponent<uibuttonsMovementAnalogCircularButton1>();
    ExpectRectNear(circle->r_motion_touch, {1920 - 432, 648, 432, 432});
    EXPECT_NEAR(circle->r_motion_draw.x, 1920.0f - 367.2f, 0.01f);
    EXPECT_NEAR(go->GetComponent<uibuttonsFireButton>()->r_fire1_draw.x, 0.0f, 0.01f);
}

// The base SetUp chooses BASIC, so THIRD has to be set after it and before Build. A missing ring
// fails here and the test body is not run, so tests can use vab_ without checking it.
class FloatingRingTest : public TouchSchemeTest {
protected:
    void SetUp() override {
        TouchSchemeTest::SetUp();
        SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
        go_  = Build(MovementControlType::ANALOGBUTTON1);
        vab_ = go_->GetComponent<VAButton>();
        ASSERT_NE(vab_, nullptr);
    }
    engine::Object* go_  = nullptr;
    VAButton*       vab_ = nullptr;
};

// The area is two buttons wide, 2 x 270 = 540, and the radius is 7% of the height, 75.6.
TEST_F(FloatingRingTest, AreaAndSizesFollowTheScreen) {
    ExpectRectNear(vab_->r_downable(), {0, 810, 540, 270});
    EXPECT_EQ(vab_->label, "turn");
    EXPECT_NEAR(vab_->deflectionRadius, 75.6f, 0.01f);
}

// Output is the drag from the landing point divided by the radius: 80 / 75.6 is about 1.06,
// commanded as a full turn of 1. Since the command lags the output by a frame, each move is
// followed by a Stationary frame before the command is checked.
TEST_F(FloatingRingTest, DragRightTurnsRightOutsideTheDeadZone) {
    TouchFrame({100, 900}, TouchPhase::Began);
    EXPECT_TRUE(vab_->fingerDown);
    EXPECT_EQ(vab_->output, glm::vec3(0.0f));
    TouchFrame({180, 900}, TouchPhase::Moved);
    EXPECT_NEAR(vab_->output.x, 80.0f / 75.6f, 1e-4f);
    TouchFrame({180, 900}, TouchPhase::Stationary);  // the turn follows the previous frame's output
    EXPECT_EQ(STATE::CommandedRelativeRotation, 1.0f);
    EXPECT_EQ(STATE::CommandedRotationStrength, 1.0f);

    TouchFrame({110, 900}, TouchPhase::Moved);
    EXPECT_EQ(vab_->output, glm::vec3(0.0f));  // 10 px is inside the dead zone
    TouchFrame({110, 900}, TouchPhase::Stationary);
    EXPECT_EQ(STATE::CommandedRelativeRotation, 0.0f);
}

// A drag of two radii gives an output of 2, although the drawn finger square is held within the
// ring's height.
TEST_F(FloatingRingTest, FollowsOneFingerUntilItLifts) {
    TouchFrame({100, 900}, TouchPhase::Began, 7);
    // A finger dragged far out of the area keeps steering; the output is not clamped.
    TouchFrame({100 + 2 * 75.6f, 200}, TouchPhase::Moved, 7);
    EXPECT_TRUE(vab_->fingerDown);
    EXPECT_NEAR(vab_->output.x, 2.0f, 1e-4f);
    EXPECT_GT(vab_->output.y, 0.0f);  // up the screen is positive
    // The finger square stays within the ring.
    EXPECT_LE(vab_->r_button_finger.center().y, vab_->r_button_ring.yMax());
    EXPECT_GE(vab_->r_button_finger.center().y, vab_->r_button_ring.yMin());
    // A second finger landing in the area is ignored.
    TouchNext(7, TouchPhase::Moved, {100 + 2 * 75.6f, 200});
    TouchNext(8, TouchPhase::Began, {300, 900});
    RunFrames(1);
    EXPECT_EQ(vab_->fingerId, 7);
    TouchFrame({100, 900}, TouchPhase::Ended, 7);
    EXPECT_FALSE(vab_->fingerDown);
    RunFrames(1);
    EXPECT_FALSE(vab_->fingerDown);
}

// A finger that is no longer reported is released without an Ended phase, so the ring cannot stay
// stuck on it.
TEST_F(FloatingRingTest, AFingerThatVanishesIsLetGo) {
    TouchFrame({100, 900}, TouchPhase::Began);
    RunFrames(1);  // no touch reported at all
    EXPECT_FALSE(vab_->fingerDown);
    TouchFrame({100, 900}, TouchPhase::Moved);  // only a new landing is captured
    EXPECT_FALSE(vab_->fingerDown);
}

// Fire and thrust fill x 0 to 540 on the left, so the ring area starts at 540 and is not moved to
// the right edge.
TEST_F(TouchSchemeTest, SouthpawRingSitsBesideFireAndThrust) {
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    engine::Object* go = Build(MovementControlType::ANALOGBUTTON1_SOUTHPAW);
    ExpectRectNear(go->GetComponent<VAButton>()->r_downable(), {540, 810, 540, 270});
}

}  // namespace
