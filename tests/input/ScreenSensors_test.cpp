/*
 * Plays scripted touches, keys and screen sizes frame by frame and checks how the touch area, the
 * orientation sensors and the controls scene respond. The fixtures choose platform and view mode
 * first, then run a frame so that new components start. Input is queued for the next frame and
 * acts only when RunFrames plays it, so each check follows the frame that carries its input.
 * Results are read back from shared state such as STATE and MovementControlOptions.
 */
#include "presentation/ScreenTest.h"

#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "input/ControlTypeDescriptionOverlay.h"
#include "input/OrientationChangeSensor.h"
#include "input/OrientationStateSelector.h"
#include "input/RegisterInput.h"
#include "input/uibuttonsFireButton.h"
#include "input/uibuttonsMovementTwoButtons.h"

using engine::TouchPhase;

namespace {

class UpperAreaTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetPlatform("touch");
        engine::CreateObject("sensor")->AddComponent<uibuttonsUpperAreaSensor>();
        STATE::MasterSetRunning(true);
        STATE::SetPauseAreaRectangle({0, 86.4f, 345.6f, 86.4f});  // as the HUD sets it at 1920 x 1080
        RunFrames(1);
    }
    // Tells whether this one touch gave the phase command. The flag is cleared first, or a true
    // left by an earlier call would pass for this one's answer.
    bool Phased(TouchPhase phase, glm::vec2 at) {
        STATE::CommandedPhaze = false;
        TouchNext(1, phase, at);
        RunFrames(1);
        return STATE::CommandedPhaze;
    }
    static bool AcceptSounded() { return AUDIO::sounds().count("chirp1_minus15db") > 0; }
};

// The band spans x 288 to 1632 and y 216 to 648, that is 15% to 85% of 1920 and 20% to 60% of
// 1080. Its edges differ: y 216 and x 288 are inside and y 648 is outside, yet x 1632 is expected
// to be inside. The button columns in the scheme tests start at y 648, just where this band stops.
TEST_F(UpperAreaTest, PhaseBandTakesOnlyFreshTouches) {
    struct Case {
        const char* name;
        TouchPhase phase;
        glm::vec2 at;
        bool phases;
    };
    const Case cases[] = {
        {"began in the band", TouchPhase::Began, {960, 500}, true},
        {"held in the band", TouchPhase::Stationary, {960, 500}, false},
        {"moved in the band", TouchPhase::Moved, {960, 500}, false},
        {"top edge of the band", TouchPhase::Began, {960, 216}, true},
        {"above the band", TouchPhase::Began, {960, 215}, false},
        {"bottom edge of the band", TouchPhase::Began, {960, 648}, false},
        {"left margin", TouchPhase::Began, {287, 500}, false},
        {"left edge", TouchPhase::Began, {288, 500}, true},
        {"right edge", TouchPhase::Began, {1632, 500}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Phased(c.phase, c.at), c.phases);
    }
}

// A touch beginning at (100, 100) leaves the game running; the lift at the same point pauses it.
// Escape is a toggle, first resuming and then pausing again.
TEST_F(UpperAreaTest, LiftingInThePauseAreaPausesAndEscapeResumes) {
    EXPECT_TRUE(STATE::r_pause_area().height > 0.0f);
    TouchNext(1, TouchPhase::Began, {100, 100});
    RunFrames(1);
    EXPECT_TRUE(STATE::IsRunning());
    TouchNext(1, TouchPhase::Ended, {100, 100});
    RunFrames(1);
    EXPECT_FALSE(STATE::IsRunning());
    EXPECT_TRUE(AcceptSounded());

    EXPECT_FALSE(Phased(TouchPhase::Began, {960, 500}));  // nothing happens while paused
    Press(engine::KeyCode::Escape);
    RunFrames(1);
    EXPECT_TRUE(STATE::IsRunning());
    RunFrames(1);  // released
    Press(engine::KeyCode::Escape);
    RunFrames(1);
    EXPECT_FALSE(STATE::IsRunning());
}

TEST_F(UpperAreaTest, ResumingLocksTouchesOutForHalfASecondOfPlay) {
    // The timer is static, so it can be set without a real resume. At 60 frames a second 0.5 s is
    // 30 frames: 25 frames plus the two touch frames make 27, still locked, and five more make 32,
    // so touches count again.
    uibuttonsUpperAreaSensor::lockoutTimer = 0.5f;
    // While paused the lockout does not run down.
    STATE::MasterSetRunning(false);
    RunFrames(60);
    EXPECT_FLOAT_EQ(uibuttonsUpperAreaSensor::lockoutTimer, 0.5f);
    STATE::MasterSetRunning(true);
    RunFrames(25);
    EXPECT_FALSE(Phased(TouchPhase::Began, {960, 500}));
    // The lockout covers the pause area as well: this lift would otherwise pause the game.
    TouchNext(1, TouchPhase::Ended, {100, 100});
    RunFrames(1);
    EXPECT_TRUE(STATE::IsRunning());
    RunFrames(5);
    EXPECT_TRUE(Phased(TouchPhase::Began, {960, 500}));
}

TEST_F(UpperAreaTest, DesktopsPauseByTouchButNeverPhaseByIt) {
    // The sensor started under the touch platform, so it has to look at the platform during play
    // and not just at its start.
    SetPlatform("pc");
    EXPECT_FALSE(Phased(TouchPhase::Began, {960, 500}));
    TouchNext(1, TouchPhase::Ended, {10, 10});
    RunFrames(1);
    EXPECT_FALSE(STATE::IsRunning());
}

class SensorTest : public ScreenTest {
protected:
    // The callback holds a reference to the caller's int, which must outlive the frames in which
    // the sensor can fire.
    OrientationChangeSensor* Counting(int& calls) {
        return OrientationChangeSensor::Create(nullptr, [&calls] { ++calls; });
    }
};

// The screen is sized before the sensor is made, so 1080 x 1920 is its starting point and the
// first three frames report nothing.
TEST_F(SensorTest, ReportsEachSizeChangeOnceInTheFirstFrameThatSeesIt) {
    SetScreen(1080, 1920);
    int calls = 0;
    OrientationChangeSensor* sensor = Counting(calls);
    EXPECT_EQ(sensor->GetObject()->name(), "OrientationChangeSensor.Create();");
    RunFrames(3);
    EXPECT_EQ(calls, 0);
    SetScreen(1920, 1080);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    RunFrames(3);
    EXPECT_EQ(calls, 1);
    SetScreen(1921, 1080);  // any change counts, not only a turn
    RunFrames(1);
    SetScreen(1920, 1080);  // and a size that changes back is reported again
    RunFrames(1);
    EXPECT_EQ(calls, 3);
}

// One sensor has no parent and the other has one; TriggerAll must reach both although no size
// changed. Counting after two frames would expose a callback that runs twice.
TEST_F(SensorTest, TriggerAllRunsEveryCallbackOnce) {
    int a = 0, b = 0;
    Counting(a);
    engine::Object* parent = engine::CreateObject("parent");
    OrientationChangeSensor::Create(parent, [&b] { ++b; });
    RunFrames(1);
    OrientationChangeSensor::TriggerAll();
    RunFrames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_NE(parent->FindChild("OrientationChangeSensor.Create();"), nullptr);
}

// 800 x 600 and 801 x 600 are both landscape, so that resize must not reapply the lists; 600 x 600
// is no longer wider than tall and flips them.
TEST_F(SensorTest, SelectorSwitchesVariantsOnlyWhenTheOrientationTurns) {
    SetScreen(800, 600);
    engine::Object* wide = engine::CreateObject("wide");
    engine::Object* tall = engine::CreateObject("tall");
    engine::Object* host = engine::CreateObject("selector");
    auto*           selector = host->AddComponent<OrientationStateSelector>();
    selector->LandscapeEnable = {wide};
    selector->PortraitEnable  = {tall, engine::ObjectRef()};  // a missing entry is skipped
    selector->ApplyAndRecordOrientationState();
    EXPECT_TRUE(wide->activeSelf());
    EXPECT_FALSE(tall->activeSelf());
    tall->SetActive(true);  // someone else's doing; a mere resize leaves it alone
    SetScreen(801, 600);
    RunFrames(1);
    EXPECT_TRUE(tall->activeSelf());
    SetScreen(600, 600);  // square counts as portrait
    RunFrames(1);
    EXPECT_FALSE(wide->activeSelf());
    EXPECT_TRUE(tall->activeSelf());
    EXPECT_FALSE(selector->CurrentLSState);
}

// A button's side is a quarter of the shorter screen side, 1080 / 4 = 270, and fire sits bottom
// right: x 1080 - 270 = 810 and y 1920 - 270 = 1650, swapped after the turn.
TEST_F(SensorTest, TurningAPhoneRebuildsTheButtonsAtTheirNewPlaces) {
    SetPlatform("touch");
    SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
    SetScreen(1080, 1920);
    MovementControlOptions::SetMovementControlType(MovementControlType::FOURBUTTONS);
    MovementControlOptions::CreateAppropriateButtons();
    RunFrames(1);
    // The rebuild replaces this object, so the pointer is later compared by address and not
    // followed.
    const engine::Object* before = MovementControlOptions::goControls().Get();
    const auto* fire = engine::FindComponent<uibuttonsFireButton>();
    EXPECT_EQ(fire->r_fire1_draw, (engine::Rect{810, 1650, 270, 270}));
    SetScreen(1920, 1080);
    RunFrames(2);  // the rebuild, then its components start
    EXPECT_NE(MovementControlOptions::goControls().Get(), before);
    const auto fires = engine::FindComponents<uibuttonsFireButton>();
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0]->r_fire1_draw, (engine::Rect{1650, 810, 270, 270}));
}

class ControlsScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetPlatform("touch");
        SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
        RegisterInputScenes();
        LoadScene("controls");
        RunFrames(1);
    }
    void ClickGui(glm::vec2 gui) {
        // Position and press are booked for the same frame, so the button goes down at the chosen
        // point.
        const long f = NextFrame();
        input_.SetMouse(f, EnginePoint(gui));
        input_.Press(f, engine::KeyCode::Mouse0);
        RunFrames(2);  // down, then up over the same button
    }
};

// Each click moves on one type from 2, and 4 wraps to 1, so the fourth click is back at the start.
// Types 1 and 3 have the two turn buttons and types 2 and 4 do not, which shows that the set on
// screen is rebuilt too.
TEST_F(ControlsScreenTest, ShowsTheLiveSchemeAndCyclesIt) {
    ASSERT_NE(Find("controls"), nullptr);
    ASSERT_NE(Find("Main Camera"), nullptr);
    const MovementControlType atEntry = MovementControlOptions::movementControlType();
    ASSERT_NE(engine::FindComponent<uibuttonsFireButton>(), nullptr);
    std::vector<bool> twoButtons;
    for (int i = 0; i < 4; ++i) {
        ClickGui(MR::mr8(2).center());
        twoButtons.push_back(engine::FindComponent<uibuttonsMovementTwoButtons>() != nullptr);
    }
    EXPECT_EQ(MovementControlOptions::movementControlType(), atEntry);
    EXPECT_EQ(twoButtons, (std::vector<bool>{true, false, true, false}));  // 2 -> 3, 4, 1, 2
    EXPECT_EQ(engine::FindComponents<uibuttonsFireButton>().size(), 1u);
}

// C takes the same step as a click, from type 2 to type 3.
TEST_F(ControlsScreenTest, TheCKeyAdvancesAndEscapeLeaves) {
    bool left = false;
    controls::SetReturnDelegate([&left] { left = true; });
    Press(engine::KeyCode::C);
    RunFrames(1);
    EXPECT_EQ(MovementControlOptions::movementControlType(), MovementControlType::FOURBUTTONS_SOUTHPAW);
    Press(engine::KeyCode::Escape);
    RunFrames(1);
    EXPECT_TRUE(left);
}

TEST_F(ControlsScreenTest, DescribesTheScheme) {
    EXPECT_EQ(ControlTypeDescriptionOverlay::Describe(MovementControlType::FOURBUTTONS), "(FOUR-BUTTON ARCADE)");
    EXPECT_TRUE(controls::returnDelegate());  // the main menu when nothing else is stored
}

}  // namespace
