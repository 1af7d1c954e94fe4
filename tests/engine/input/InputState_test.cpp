/*
 * Checks InputState::Normalize, the step that turns raw button and axis values into what PadAxis
 * reports. Each test loops over a table of rows, fills a fresh InputState by hand, calls Normalize
 * once and compares. No backend takes part, so the "backend" values in the tables are simply
 * written into padAxes beforehand.
 */
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Up gives +1, left and down give -1, and opposite directions held together cancel to 0. With left
// held and 0.4 already on the axis, -1 has the larger magnitude and replaces it.
TEST(InputStateNormalize, DPadButtonsDriveTheDPadAxes) {
    const struct {
        std::vector<PadButton> held;
        float                  backendX;  // what the backend set on DPadX itself
        float                  x, y;
    } cases[] = {
        {{}, 0.0f, 0.0f, 0.0f},
        {{PadButton::DPadUp}, 0.0f, 0.0f, 1.0f},
        {{PadButton::DPadDown}, 0.0f, 0.0f, -1.0f},
        {{PadButton::DPadLeft, PadButton::DPadUp}, 0.0f, -1.0f, 1.0f},
        {{PadButton::DPadLeft, PadButton::DPadRight}, 0.0f, 0.0f, 0.0f},
        {{}, 0.4f, 0.4f, 0.0f},                       // a backend's own value stands
        {{PadButton::DPadLeft}, 0.4f, -1.0f, 0.0f},  // the larger wins
    };
    for (const auto& c : cases) {
        InputState state;
        for (PadButton button : c.held) state.SetHeld(PadButtonKey(button));
        state.padAxes[InputState::DPadX] = c.backendX;
        state.Normalize();
        EXPECT_EQ(state.PadAxis(InputState::DPadX), c.x);
        EXPECT_EQ(state.PadAxis(InputState::DPadY), c.y);
    }
}

// The dead zone is a circle, so a stick resting off centre on a diagonal reads centred too.
TEST(InputStateNormalize, SticksInsideTheDeadZoneReadCentred) {
    // The rows bracket the radius: (0.1, 0.1) has length about 0.141 and is centred, (0.1, 0.12)
    // has about 0.156 and is not. Outside the circle both values pass unchanged, so the small 0.05
    // beside -1 survives.
    const struct {
        float x, y;
        bool  centred;
    } cases[] = {
        {0.0f, 0.0f, true},  {0.14f, 0.0f, true},  {0.0f, -0.14f, true}, {0.1f, 0.1f, true},
        {0.1f, 0.12f, false}, {0.16f, 0.0f, false}, {0.2f, 0.0f, false},  {-1.0f, 0.05f, false},
    };
    for (const auto& c : cases) {
        for (auto [xAxis, yAxis] : {std::pair{InputState::LeftStickX, InputState::LeftStickY},
                                    std::pair{InputState::RightStickX, InputState::RightStickY}}) {
            InputState state;
            state.padAxes[xAxis]                      = c.x;
            state.padAxes[yAxis]                      = c.y;
            state.padAxes[InputState::LeftTrigger]    = 0.05f;  // triggers keep small values
            state.Normalize();
            EXPECT_EQ(state.PadAxis(xAxis), c.centred ? 0.0f : c.x) << c.x << ", " << c.y;
            EXPECT_EQ(state.PadAxis(yAxis), c.centred ? 0.0f : c.y) << c.x << ", " << c.y;
            EXPECT_EQ(state.PadAxis(InputState::LeftTrigger), 0.05f);
        }
    }
}

}  // namespace
}  // namespace engine
