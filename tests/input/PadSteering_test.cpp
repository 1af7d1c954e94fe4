/*
 * Checks how pad, keyboard and trigger input becomes the ship's commands in STATE, and how
 * controller glyphs and the keyboard help are drawn. The steering tests put a disabled ship in
 * STATE, since the pad component needs its heading to decide which way to turn. Their helpers
 * clear the commands, script the input for one frame and run it, so the commands read afterwards
 * belong to that frame. The glyph tests look at rectangles, textures and the GUI draw list
 * instead.
 */
#include "presentation/ScreenTest.h"

#include "engine/input/InputState.h"
#include "engine/input/PadButton.h"
#include "game/GameEvents.h"
#include "game/PlayerController1.h"
#include "input/DisplayKeyboardHelp.h"
#include "input/uibuttonPadraInput.h"
#include "input/uibuttonsJKLSemiKeys.h"

#include <set>

using engine::KeyCode;
using engine::PadButton;
using engine::PadButtonKey;

namespace {

// Sets up a pad component and a ship that stays still, so a test can choose the heading freely and
// read the commands untouched.
class PadSteeringTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The third-person view ignores directional steering, so the tests begin from the basic
        // view.
        SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
        // A ship that only answers questions: switched off, so it neither flies nor clears the commands.
        engine::Object* shipObject = engine::CreateObject("ship");
        ship_                      = shipObject->AddComponent<PlayerController1>();
        ship_->SetEnabled(false);
        // The ship is in place before the pad component is created and gets its first frame.
        STATE::pc1 = ship_;
        engine::CreateObject("pad")->AddComponent<uibuttonPadraInput>();
        RunFrames(1);
    }

    // On, the stick points at the heading the ship should turn to; off, its axes mean turn and
    // thrust directly.
    void Directional(bool on) { VPM::I().Get("Settings/EnableDPADDirectional", true)->SetbValue(on); }

    // One frame with the left stick at (x, y); the commands it left.
    void StickFrame(float x, float y) {
        // The disabled ship does not use up the commands, so without this the previous case's
        // values would still be there.
        STATE::ZeroPlayerInputs(true);
        const long f = NextFrame();
        input_.SetPadAxis(f, f, engine::InputState::LeftStickX, x);
        input_.SetPadAxis(f, f, engine::InputState::LeftStickY, y);
        RunFrames(1);
    }

    void KeysFrame(std::initializer_list<KeyCode> keys) {
        STATE::ZeroPlayerInputs(true);
        // Every key goes down in the same frame, which lets a test check combinations.
        for (KeyCode k : keys) Press(k);
        RunFrames(1);
    }

    PlayerController1* ship_ = nullptr;
};

TEST_F(PadSteeringTest, ShortestAngleStaysWithinHalfATurn) {
    struct Case {
        float from, to, d;
    };
    // The result lies above -180 and up to 180: an exact half turn gives +180 whichever sign the
    // target has. Whole turns drop out, so 720 + 90 to 0 is the same as 90 to 0, which is -90.
    const Case cases[] = {{350, 0, 10}, {2, 0, -2}, {0, 180, 180}, {0, -180, 180}, {720 + 90, 0, -90}, {-30, 30, 60}, {10, -170, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_NEAR(uibuttonPadraInput::ShortestAngle(c.from, c.to), c.d, 1e-3f);
    }
}

TEST_F(PadSteeringTest, DirectionalSteeringTurnsTowardTheStick) {
    SetPlatform("tv");
    Directional(true);
    struct Case {
        float heading, x, y;
        float rotation, strength;
    };
    // Rotation is only a direction, and strength eases it near the target: ten degrees off gives
    // 1, two degrees give 0.4 and 0.05 degrees give no turn. The dead zone is judged for each
    // axis: (0.19, 0.1) has a length of about 0.21, yet it does nothing because neither axis
    // reaches 0.2.
    const Case cases[] = {
        {350, 0, 1, 1, 1},       // target 0, ten degrees clockwise
        {2, 0, 1, -1, 0.4f},     // two degrees back: slowing down
        {0.05f, 0, 1, 0, 0},     // on target
        {0, 1, 0, 1, 1},         // right is 90
        {0, 0.2f, 0, 1, 1},      // exactly the dead zone counts here
        {0, 0.19f, 0.1f, 0, 0},  // inside it nothing
        {90, 0, -1, 1, 1},       // down is 180: from 90 the short way is clockwise
    };
    for (const Case& c : cases) {
        // Folds three values into one number to tell the rows apart; heading 2 with the stick at
        // (0, 1) shows as 102.
        SCOPED_TRACE(c.heading + c.x * 1000 + c.y * 100);
        ship_->angle = c.heading;
        StickFrame(c.x, c.y);
        EXPECT_EQ(STATE::CommandedRelativeRotation, c.rotation);
        EXPECT_NEAR(STATE::CommandedRotationStrength, c.strength, 1e-4f);
        EXPECT_EQ(STATE::CommandedThrust, 0.0f);  // the stick never thrusts here
    }
}

TEST_F(PadSteeringTest, RelativeSteeringUsesTheAxesBeyondTheDeadZone) {
    struct Case {
        bool third, directional;
        float x, y;
        float rotation, thrust;
    };
    // Commands are full steps, not proportional: -0.5 already turns at -1. Here 0.2 itself is
    // still inside the dead zone, unlike in directional steering, where it counts.
    const Case cases[] = {
        {false, false, -0.5f, 0, -1, 0}, {false, false, 0.21f, 0.21f, 1, 1}, {false, false, 0.2f, 0.2f, 0, 0},
        {true, true, -0.9f, 0.9f, -1, 1},  // the third-person view always steers relatively
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SETTINGS::SetzunnViewMode(c.third ? ZunnViewMode::THIRD : ZunnViewMode::BASIC);
        // In the last row directional steering is on but the view overrules it; the thrust of 1
        // shows this, as directional steering would leave it at 0.
        Directional(c.directional);
        ship_->angle = 0;
        StickFrame(c.x, c.y);
        EXPECT_EQ(STATE::CommandedRelativeRotation, c.rotation);
        EXPECT_EQ(STATE::CommandedThrust, c.thrust);
    }
}

TEST_F(PadSteeringTest, DesktopKeysFlyTheShip) {
    SetPlatform("pc");
    // Space and UpArrow are both default thrust keys, and each must work alone.
    KeysFrame({KeyCode::Space});
    EXPECT_EQ(STATE::CommandedThrust, 1.0f);
    KeysFrame({KeyCode::UpArrow});
    EXPECT_EQ(STATE::CommandedThrust, 1.0f);
    KeysFrame({KeyCode::LeftControl});
    EXPECT_TRUE(STATE::CommandedFire1);
    KeysFrame({KeyCode::Tab});
    EXPECT_TRUE(STATE::CommandedPhaze);
    KeysFrame({KeyCode::LeftArrow});
    EXPECT_EQ(STATE::CommandedRelativeRotation, -1.0f);
    // Pad face buttons bound to Fire1..3 fire on a desktop too.
    KeysFrame({PadButtonKey(PadButton::X)});
    EXPECT_TRUE(STATE::CommandedFire1);
    EXPECT_FALSE(STATE::CommandedPhaze);
}

TEST_F(PadSteeringTest, TelevisionButtonsAndTriggers) {
    SetPlatform("tv");
    KeysFrame({PadButtonKey(PadButton::A)});
    EXPECT_TRUE(STATE::CommandedFire1);
    KeysFrame({PadButtonKey(PadButton::B)});
    EXPECT_EQ(STATE::CommandedThrust, 1.0f);
    KeysFrame({PadButtonKey(PadButton::Y)});
    EXPECT_TRUE(STATE::CommandedPhaze);
    KeysFrame({KeyCode::Tab});  // the desktop's phase key is no pad button
    EXPECT_FALSE(STATE::CommandedPhaze);

    // KeysFrame takes no axes, so its steps are done by hand here. The right trigger fires and the
    // left one thrusts.
    STATE::ZeroPlayerInputs(true);
    const long f = NextFrame();
    input_.SetPadAxis(f, f, engine::InputState::RightTrigger, 0.3f);
    input_.SetPadAxis(f, f, engine::InputState::LeftTrigger, 0.3f);
    RunFrames(1);
    EXPECT_TRUE(STATE::CommandedFire1);
    EXPECT_EQ(STATE::CommandedThrust, 1.0f);
}

TEST_F(PadSteeringTest, EditorTestKeys) {
    engine::CreateObject("jkl")->AddComponent<uibuttonsJKLSemiKeys>();
    RunFrames(1);
    KeysFrame({KeyCode::J});
    EXPECT_EQ(STATE::CommandedRelativeRotation, -1.0f);
    // With both keys down the right turn wins; they do not cancel out.
    KeysFrame({KeyCode::J, KeyCode::K});
    EXPECT_EQ(STATE::CommandedRelativeRotation, 1.0f);
    // Pressed together, the pair gives thrust and fire; the check does not tell which key gives
    // which.
    KeysFrame({KeyCode::L, KeyCode::Semicolon});
    EXPECT_EQ(STATE::CommandedThrust, 1.0f);
    EXPECT_TRUE(STATE::CommandedFire1);
}

class GlyphTest : public ScreenTest {};

TEST_F(GlyphTest, GlyphSquaresFollowTheShorterSide) {
    SetScreen(1920, 1080);
    const engine::Rect dpad = CTRLR::GetRect({100, 200}, CTRLR::DPAD);
    // The shorter side is 1080: the large glyphs take 0.08 of it, 86.4, and the small ones 0.05,
    // 54. The rectangle is centred on the point passed in.
    EXPECT_NEAR(dpad.width, 86.4f, 1e-3f);
    EXPECT_NEAR(dpad.center().x, 100.0f, 1e-3f);
    EXPECT_NEAR(dpad.center().y, 200.0f, 1e-3f);
    EXPECT_NEAR(CTRLR::GetRect({0, 0}, CTRLR::A).width, 54.0f, 1e-3f);
    EXPECT_NEAR(CTRLR::GetRect({0, 0}, CTRLR::UPDOWN).height, 86.4f, 1e-3f);
    EXPECT_NEAR(CTRLR::GetRect({0, 0}, CTRLR::BACK).height, 54.0f, 1e-3f);
}

TEST_F(GlyphTest, EveryGlyphHasItsOwnPictureLoadedOnce) {
    std::set<const engine::Texture*> seen;
    for (int g = 0; g < CTRLR::GlyphCount; ++g) {
        SCOPED_TRACE(g);
        const auto texture = CTRLR::GetTexture(g);
        ASSERT_TRUE(texture);
        EXPECT_GT(texture->width, 0);
        // Asking again must return the same texture, not a second copy loaded from the file.
        EXPECT_EQ(CTRLR::GetTexture(g), texture);
        seen.insert(texture.get());
    }
    // A set keeps one entry for each address, so two glyphs sharing a picture would make it
    // smaller than the glyph count.
    EXPECT_EQ(seen.size(), static_cast<size_t>(CTRLR::GlyphCount));
#if !defined(NDEBUG) || defined(SKARVERS_ASSERTS)
    // With asserts on, an index just outside either end stops the program with a message
    // containing "glyphs"; in other builds it returns a null texture.
    EXPECT_DEATH(CTRLR::GetTexture(CTRLR::GlyphCount), "glyphs");
    EXPECT_DEATH(CTRLR::GetTexture(-1), "glyphs");
#else
    EXPECT_FALSE(CTRLR::GetTexture(CTRLR::GlyphCount));
    EXPECT_FALSE(CTRLR::GetTexture(-1));
#endif
}

// Draws one glyph in the GUI pass.
struct GlyphDrawer : engine::Component {
    void OnGui() override {
        // Red is set first so that a glyph drawn in the current colour would show up in the test.
        engine::Gui::SetColor({1, 0, 0, 1});
        CTRLR::GuiControllerButton({50, 50}, CTRLR::B);
    }
};

TEST_F(GlyphTest, GlyphsDrawInWhite) {
    engine::CreateObject("drawer")->AddComponent<GlyphDrawer>();
    RunFrames(2);
    EXPECT_EQ(QuadsWith(CTRLR::GetTexture(CTRLR::B)), 1);
    const engine::GuiDrawList& list = engine::Gui::drawList();
    // Indexing an empty list is undefined, so the test stops here if nothing was drawn.
    ASSERT_FALSE(list.vertices.empty());
    EXPECT_EQ(list.vertices[0].color, glm::u8vec4(255));
}

TEST_F(GlyphTest, KeyboardHelpHidesInMovieTakingModeAndWhileAReplayDrivesTheGame) {
    engine::CreateObject("help")->AddComponent<DisplayKeyboardHelp>();
    const struct {
        const char* name;
        bool        movie, replay;
        bool        shown;
    } cases[] = {{"play", false, false, true}, {"movie taking", true, false, false}, {"a replay", false, true, false}};
    for (const auto& c : cases) {
        // Each row sets both flags, so nothing carries over from the row before.
        ProductConfiguration::EnableMovieTakingMode = c.movie;
        GameEvents::ReplayDrives = c.replay;
        RunFrames(2);
        // The help is the only object this test creates, so any vertex in the list counts as the
        // help being shown.
        EXPECT_EQ(engine::Gui::drawList().vertices.size() > 0u, c.shown) << c.name;
    }
}

}  // namespace
