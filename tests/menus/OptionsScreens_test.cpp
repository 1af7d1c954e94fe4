#include "menus/OptionScreensFixture.h"

#include "audio/AUDIO.h"
#include "menus/initgame.h"
#include "input/controls.h"
#include "online/BuildDate.h"
#include "input/Escape.h"
#include "menus/credits.h"
#include "menus/options.h"
#include "menus/statistics.h"
#include "menus/storeios.h"
#include "presentation/MR.h"
#include "settings/SETTINGS.h"

#include "engine/core/Object.h"
#include "engine/gui/Gui.h"
#include "engine/input/PadButton.h"

#include <functional>
#include <string>

namespace {

class OptionsScreensTest : public OptionScreensTest {
protected:
    // A failed ASSERT returns from this helper only; the calling test still runs on and fails at
    // its own checks.
    void OpenOptions() {
        LoadScene(options::s_SceneName);
        RunFrames(1);
        ASSERT_EQ(ActiveScene(), options::s_SceneName);
    }
};

TEST_F(OptionsScreensTest, ButtonsLeadWhereTheFlowSays) {
    struct Case { const char* platform; int row; std::string scene; };
    // Expecting the options scene itself means that the row has no button on that platform. Row 2
    // shows both sides: it leads to the controls on touch and nowhere on a desktop.
    const Case cases[] = {
        {"pc", 3, credits::s_SceneName},
        {"pc", -2, "gameoptions"},
        {"touch", 2, controls::s_SceneName},
        {"pc", 2, options::s_SceneName},    // desktops have no controls button
        {"tv", 2, options::s_SceneName},    // nor do television devices
        {"pc", 4, options::s_SceneName},    // the store is for iOS only
        {"pc", -1, initgame::s_SceneName},  // a tap on the play button plays (last: the game goes on)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " row " + std::to_string(c.row));
        // Chosen before the screen opens, so its buttons are those of this platform from the first
        // frame.
        SetPlatform(c.platform);
        OpenOptions();
        Click(MR::mr8(c.row));
        EXPECT_EQ(ActiveScene(), c.scene);
    }
}

TEST_F(OptionsScreensTest, ControlsAreToldToReturnToTheOptions) {
    SetPlatform("touch");
    OpenOptions();
    Click(MR::mr8(2));
    ASSERT_EQ(ActiveScene(), controls::s_SceneName);
    // Gives the controls screen a frame to start before Escape reaches it.
    RunFrames(1);
    Key(engine::KeyCode::Escape);
    EXPECT_EQ(ActiveScene(), options::s_SceneName) << "Escape takes the stored way back, not the main menu";
}

// The audio row holds the sound level on its left half and the music level on its right.
engine::Rect AudioRowQuarter(int quarter) {
    // A click lands in the middle of the returned rectangle. For a row at x 100 and 400 wide,
    // quarter 0 is clicked at 150, on the sound button, and quarter 3 at 450, on the music button.
    const engine::Rect row = MR::mr8(1);
    return {row.x + row.width * 0.25f * static_cast<float>(quarter), row.y, row.width * 0.25f, row.height};
}

TEST_F(OptionsScreensTest, AudioButtonCyclesAndIsSilentAtOff) {
    // 3 is HIGH, the last level, so the first click wraps round to OFF and the second gives LOW.
    SETTINGS::SetSFXValue(3);
    OpenOptions();
    Click(AudioRowQuarter(0));
    EXPECT_EQ(SETTINGS::SFXLevel(), "OFF");
    engine::AudioSource* accept = AUDIO::sounds().at("chirp1_minus15db").azz.Get();
    ASSERT_NE(accept, nullptr);
    // OFF is applied to the source's own volume. The pointer is kept and read again after the next
    // click, so the change has to reach the existing source.
    EXPECT_FLOAT_EQ(accept->volume, 0.0f);
    Click(AudioRowQuarter(0));
    EXPECT_EQ(SETTINGS::SFXLevel(), "LOW");
    EXPECT_GT(accept->volume, 0.0f);
}

TEST_F(OptionsScreensTest, MusicButtonBesideItCyclesTheMusicLevelAlone) {
    SETTINGS::SetSFXValue(3);
    OpenOptions();
    // The music level is not set here: MED is the level the test starts with, and two clicks take
    // it through HIGH and round to OFF.
    EXPECT_EQ(SETTINGS::MusicLevel(), "MED");
    Click(AudioRowQuarter(3));
    EXPECT_EQ(SETTINGS::MusicLevel(), "HIGH");
    Click(AudioRowQuarter(3));
    EXPECT_EQ(SETTINGS::MusicLevel(), "OFF");
    EXPECT_EQ(SETTINGS::SFXLevel(), "HIGH");
}

// By keys alone: the first arrow focuses the sound level, Right the music level beside it, Down
// the credits under them; Return presses the focused one. A pad's d-pad and A do the same.
TEST_F(OptionsScreensTest, ArrowsAndReturnWorkTheScreenWithoutAPointer) {
    // The second frame runs without the key, so a repeated tap counts as a new press.
    const auto tap = [this](engine::KeyCode key) {
        Press(key);
        RunFrames(2);
    };
    SETTINGS::SetSFXValue(3);
    OpenOptions();
    engine::Rect focused;
    EXPECT_FALSE(engine::Gui::FocusedRect(focused)) << "no focus until a key asks for it";
    tap(engine::KeyCode::DownArrow);
    ASSERT_TRUE(engine::Gui::FocusedRect(focused));
    // Only the centre of the focused button is compared, so its exact size may change without
    // breaking the test.
    EXPECT_TRUE(AudioRowQuarter(0).Contains(focused.center()));
    tap(engine::KeyCode::Return);
    EXPECT_EQ(SETTINGS::SFXLevel(), "OFF");
    tap(engine::KeyCode::RightArrow);
    ASSERT_TRUE(engine::Gui::FocusedRect(focused));
    EXPECT_TRUE(AudioRowQuarter(3).Contains(focused.center()));
    tap(engine::PadButtonKey(engine::PadButton::A));
    EXPECT_EQ(SETTINGS::MusicLevel(), "HIGH");
    EXPECT_EQ(SETTINGS::SFXLevel(), "OFF") << "only the focused button acts";
    tap(engine::PadButtonKey(engine::PadButton::DPadDown));
    ASSERT_TRUE(engine::Gui::FocusedRect(focused));
    EXPECT_TRUE(MR::mr8(3).Contains(focused.center())) << "CREDITS";
    tap(engine::KeyCode::Return);
    EXPECT_EQ(ActiveScene(), credits::s_SceneName);
}

// The back arrow and the Escape key lead to the same screen: the one the player came from.
TEST_F(OptionsScreensTest, TheBackArrowAndTheEscapeKeyAgreeOnEveryScreen) {
    // Each row opens its screen in its own way, because the way back depends on how the screen was
    // reached. The controls opened alone first forget their stored return; otherwise the row
    // before would send them back to the options.
    const struct {
        const char*           screen;
        const char*           platform;
        std::function<void()> open;
        std::string           back;
    } rows[] = {
        {"options", "pc", [this] { OpenOptions(); }, "mainmenu"},
        {"credits", "pc", [this] { OpenOptions(), Click(MR::mr8(3)); }, options::s_SceneName},
        {"controls from the options", "touch", [this] { OpenOptions(), Click(MR::mr8(2)); }, options::s_SceneName},
        {"controls opened alone", "touch",
         [this] { SceneHelper::ForgetReturnFrom(controls::s_SceneName), LoadScene(controls::s_SceneName), RunFrames(1); }, "mainmenu"},
        {"statistics", "pc", [this] { LoadScene(statistics::s_SceneName), RunFrames(1); }, "mainmenu"},
    };
    const float side = Escape::ButtonSideOfAxis * MR::MINAXIS();
    // The arrow is a square whose side follows the shorter axis, while its inset from the top left
    // corner follows width and height separately.
    const engine::Rect arrow{Escape::ButtonInset * MR::ScreenWidth(), Escape::ButtonInset * MR::ScreenHeight(), side, side};
    for (const auto& row : rows) {
        // The screen is opened afresh for each way of leaving, since the first one has already
        // closed it.
        for (const bool byArrow : {false, true}) {
            SCOPED_TRACE(std::string(row.screen) + (byArrow ? ", back arrow" : ", Escape key"));
            SetPlatform(row.platform);
            row.open();
            RunFrames(1);
            const std::string opened = ActiveScene();
            // Without this, a screen that failed to open could pass by already being on the
            // expected scene.
            ASSERT_NE(opened, row.back);
            if (byArrow) Click(arrow);
            else Key(engine::KeyCode::Escape);
            RunFrames(1);
            EXPECT_EQ(ActiveScene(), row.back);
        }
    }
}

TEST_F(OptionsScreensTest, OptionsAndCreditsCarryTheBackButtonAndCreditsTheBuildStamp) {
    OpenOptions();
    EXPECT_NE(Find(options::s_SceneName)->GetComponent<Escape>(), nullptr);
    Key(engine::KeyCode::Escape);
    EXPECT_EQ(ActiveScene(), "mainmenu");

    // Loaded directly, with no press on the options screen, and Escape must still lead to the
    // options.
    LoadScene(credits::s_SceneName);
    RunFrames(1);
    engine::Object* screen = Find(credits::s_SceneName);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->GetComponent<Escape>(), nullptr);
    EXPECT_NE(screen->GetComponent<BuildDate>(), nullptr);
    Key(engine::KeyCode::Escape);
    EXPECT_EQ(ActiveScene(), options::s_SceneName) << "back from the credits is the options screen";
}

TEST_F(OptionsScreensTest, CreditLinesSitOnTheirGrid) {
    const auto& lines = credits::Lines();
    // Fatal on purpose: the loop below indexes grid by the number of lines, which must not exceed
    // its eight entries.
    ASSERT_EQ(lines.size(), 8u);
    // The numbers left out, 1, 3, 6 and 10, are rows that stay empty and separate the groups of
    // lines.
    const int grid[] = {0, 2, 4, 5, 7, 8, 9, 11};
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].n, grid[i]) << lines[i].text;
    EXPECT_STREQ(lines.front().text, "Skarvers Credits");
    EXPECT_FLOAT_EQ(credits::LR(5).y, MR::SR(0.0f, 0.305f, 1.0f, 0.07f).y);
}

TEST_F(OptionsScreensTest, StoreLeavesToWhereItWasOpenedFrom) {
    struct Case { bool fromOptions; std::string scene; };
    for (const Case& c : {Case{true, options::s_SceneName}, Case{false, "mainmenu"}}) {
        // The flag is a static read by the store, so it is written before the load and in both
        // cases; neither relies on what the other left behind.
        storeios::returnToOptions = c.fromOptions;
        LoadScene(storeios::s_SceneName);
        RunFrames(1);
        Click(MR::mr8(-1));
        EXPECT_EQ(ActiveScene(), c.scene);
    }
}

}  // namespace
