#include "tests/menus/IntroMenuFixture.h"

#include "audio/AUDIO.h"
#include "audio/Music.h"
#include "game/STATE.h"
#include "menus/mainmenu_tv.h"
#include "settings/SETTINGS.h"

#include "engine/audio/AudioMixer.h"

#include <string>

namespace {

// Which track plays as the menus and the game take turns, on each kind of device.
class MenuMusicTest : public MenuFlowTest {
protected:
    void SetUp() override {
        MenuFlowTest::SetUp();
        engine::AudioMixer::RegisterResourceLoaders();  // the tracks
        SETTINGS::SetMusicValue(3);
    }
    // The main menu as a player reaches it, given a frame to start and a second to fade in.
    void OpenMainMenu() {
        mainmenu::ActivateMainMenu();
        RunFrames(2);
        RunSeconds(1.0f);
    }
};

TEST_F(MenuMusicTest, EveryMainMenuPlaysTheMenuThemeAndEndsThePlayLoop) {
    for (const char* device : {"pc", "tv"}) {
        SCOPED_TRACE(device);
        UseDevice(device);
        Music::Stop();  // no track carried over from the other device
        OpenMainMenu();
        EXPECT_EQ(Music::current(), Music::MenuTrack);
        EXPECT_GT(Music::volume(), 0.5f) << "heard, not merely chosen";

        StartGame();
        const std::string loop = Music::current();
        ASSERT_NE(loop, Music::MenuTrack) << "a game plays one of its loops";
        RunFrames(10);
        STATE::GameOver();
        RunFrames(2);
        OpenMainMenu();
        EXPECT_EQ(Music::current(), Music::MenuTrack) << "after a game with " << loop;
        EXPECT_GT(Music::volume(), 0.5f);
    }
    EXPECT_TRUE(AUDIO::MissingSounds().empty());
}

// The story has a theme of its own on every device, and the menu's theme takes over when it leads on.
TEST_F(MenuMusicTest, TheStoryPlaysItsOwnThemeThenTheMenuTakesOver) {
    for (const char* device : {"pc", "tv"}) {
        SCOPED_TRACE(device);
        UseDevice(device);
        Music::Stop();  // each device starts from silence
        LoadScene(intro2::s_SceneName);
        RunFrames(2);
        RunSeconds(1.0f);
        EXPECT_EQ(Music::current(), Music::IntroTrack);
        EXPECT_GT(Music::volume(), 0.5f) << "heard, not merely chosen";
        RunSeconds(TypingSeconds() + intro2::ProceedDelay);
        EXPECT_EQ(Music::current(), Music::MenuTrack);
    }
    EXPECT_TRUE(AUDIO::MissingSounds().empty());
}

// The television's pause overlay is its main menu's scene over play: the game's loop stays, silent
// while the clock stands still, and comes back as play goes on.
TEST_F(MenuMusicTest, TheTelevisionPauseOverlayKeepsTheGamesLoop) {
    UseDevice("tv");
    OpenMainMenu();
    StartGame();
    RunFrames(3);
    const std::string loop = Music::current();
    mainmenu_tv::ActivateForPauseOverlay();
    RunFrames(2);
    ASSERT_NE(engine::FindComponent<mainmenu_tv>(), nullptr);
    EXPECT_EQ(Music::current(), loop);
    mainmenu_tv::Dismiss();
    RunSeconds(1.0f);
    EXPECT_EQ(Music::current(), loop);
    EXPECT_GT(Music::volume(), 0.5f);
    STATE::GameOver();
}

}  // namespace
