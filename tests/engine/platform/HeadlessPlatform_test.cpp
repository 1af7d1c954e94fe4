/*
 * Exercises the headless platform object and the static state around it: the current platform, the
 * focus and quit listeners, the data folder and the application name. Screen settings, opened URLs
 * and the quit request are set and read on an instance, while listeners are registered and
 * notified through static Platform calls. That static state outlives a test, so the fixture resets
 * it on both sides of each one.
 */
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// The reset before guards against state left by other tests in the same process, the reset after
// against leaving listeners whose captured locals are gone.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Reset(); }
    void TearDown() override { Platform::Reset(); }
};

TEST_F(PlatformTest, HeadlessRecordsOpenedUrlsAndOpensNothing) {
    HeadlessPlatform platform;
    EXPECT_TRUE(platform.OpenURL("https://example.org/a?b=c"));
    EXPECT_TRUE(platform.OpenURL("file:///etc/passwd"));
    EXPECT_EQ(platform.openedUrls(), (std::vector<std::string>{"https://example.org/a?b=c", "file:///etc/passwd"}));
}

TEST_F(PlatformTest, HeadlessScreenDefaultsAndSettings) {
    HeadlessPlatform platform;
    EXPECT_EQ(platform.ScreenWidth(), 1280);
    EXPECT_EQ(platform.ScreenHeight(), 720);
    EXPECT_EQ(platform.ScreenDpi(), 96.0f);
    platform.SetScreenSize(1920, 1080);
    platform.SetScreenDpi(320.0f);
    EXPECT_EQ(platform.ScreenWidth(), 1920);
    EXPECT_EQ(platform.ScreenHeight(), 1080);
    EXPECT_EQ(platform.ScreenDpi(), 320.0f);
    EXPECT_EQ(platform.PlatformName(), "Headless");
}

TEST_F(PlatformTest, QuitOnlyRaisesTheRequest) {
    HeadlessPlatform platform;
    int quits = 0;
    Platform::AddQuitListener([&quits] { ++quits; });
    EXPECT_FALSE(platform.QuitRequested());
    platform.Quit();
    EXPECT_TRUE(platform.QuitRequested());
    EXPECT_EQ(quits, 0);  // the engine tells the listeners once, when it actually stops
    Platform::NotifyQuit();
    EXPECT_EQ(quits, 1);
}

TEST_F(PlatformTest, FocusListenersHearChangesOnly) {
    HeadlessPlatform  platform;
    std::vector<bool> heard;
    Platform::AddFocusListener([&heard](bool focused) { heard.push_back(focused); });
    EXPECT_TRUE(platform.HasFocus());
    // Focus starts as true, so this call changes nothing and must not be heard. Of the four calls
    // only the second and the fourth are changes, which gives {false, true}.
    platform.SetFocus(true);
    platform.SetFocus(false);
    platform.SetFocus(false);
    platform.SetFocus(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(platform.HasFocus());
}

TEST_F(PlatformTest, RemovedListenersAreNotCalled) {
    int focusCalls = 0;
    int quitCalls  = 0;
    const int focus = Platform::AddFocusListener([&focusCalls](bool) { ++focusCalls; });
    const int quit  = Platform::AddQuitListener([&quitCalls] { ++quitCalls; });
    // RemoveListener takes just an id and no kind, so focus and quit listeners must not share
    // numbers.
    EXPECT_NE(focus, quit);
    Platform::NotifyFocus(false);
    Platform::NotifyQuit();
    Platform::RemoveListener(focus);
    Platform::NotifyFocus(true);
    Platform::NotifyQuit();
    Platform::RemoveListener(quit);
    // An id that was not handed out is ignored, and the remaining state stays usable.
    Platform::RemoveListener(12345);
    Platform::NotifyQuit();
    // The focus listener hears the first notification and is gone before the second. The quit
    // listener hears two and is gone before the third.
    EXPECT_EQ(focusCalls, 1);
    EXPECT_EQ(quitCalls, 2);
}

TEST_F(PlatformTest, ListenersMayChangeTheListWhileBeingCalled) {
    std::vector<std::string> calls;
    int second = 0;
    int added  = 0;
    // Captures by reference because second and added get their values after this lambda is
    // created; a copy would hold 0 and remove nothing.
    const int first = Platform::AddQuitListener([&] {
        calls.push_back("first");
        Platform::RemoveListener(second);
        added = Platform::AddQuitListener([&calls] { calls.push_back("added"); });
    });
    second = Platform::AddQuitListener([&calls] { calls.push_back("second"); });
    Platform::NotifyQuit();
    // The removed listener is skipped although its turn was still to come, and the one added
    // during the round waits for the next.
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    Platform::RemoveListener(first);
    Platform::NotifyQuit();
    // With first removed as well, the second round reaches just the added listener, which appends
    // one entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
    EXPECT_NE(added, 0);
}

TEST_F(PlatformTest, ListenerRemovingItselfFinishesItsCall) {
    int       calls = 0;
    int       self  = 0;
    std::string text = "still alive";
    // text is captured by value and so lives inside the listener itself. Removing the listener
    // must not destroy it while it runs, or the comparison below would read freed memory.
    self = Platform::AddFocusListener([&calls, &self, text](bool) {
        Platform::RemoveListener(self);
        // A wrong text would add 100 instead of 1, so the final count tells a damaged capture from
        // a missing or repeated call.
        calls += text == "still alive" ? 1 : 100;  // reads its own capture after removal
    });
    Platform::NotifyFocus(false);
    Platform::NotifyFocus(true);
    EXPECT_EQ(calls, 1);
}

TEST_F(PlatformTest, DefaultPlatformIsHeadlessAndSetReplacesIt) {
    EXPECT_EQ(Platform::Get().PlatformName(), "Headless");
    auto  custom = std::make_unique<HeadlessPlatform>();
    // Kept to compare addresses after ownership moves into Platform; it is not used again once
    // Set(nullptr) has replaced the object.
    auto* raw    = custom.get();
    raw->SetScreenSize(800, 600);
    Platform::Set(std::move(custom));
    EXPECT_EQ(&Platform::Get(), raw);
    EXPECT_EQ(Platform::Get().ScreenWidth(), 800);
    // Null brings back a default headless platform, so the width returns from 800 to the default.
    Platform::Set(nullptr);
    EXPECT_EQ(Platform::Get().ScreenWidth(), HeadlessPlatform::defaultScreenWidth);
}

TEST_F(PlatformTest, DataDirAndApplicationNameAreKeptUntilReset) {
    EXPECT_EQ(Platform::DataDir(), "");
    Platform::SetDataDir("/tmp/somewhere");
    Platform::SetApplicationName("Game");
    EXPECT_EQ(Platform::DataDir(), "/tmp/somewhere");
    EXPECT_EQ(Platform::ApplicationName(), "Game");
    Platform::Reset();
    EXPECT_EQ(Platform::DataDir(), "");
    EXPECT_NE(Platform::ApplicationName(), "Game");
}

TEST_F(PlatformTest, DefaultDataDirFollowsXdg) {
    const char* savedXdg  = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned. The pointers
    // themselves serve later only to tell an unset variable from an empty one.
    const std::string xdg  = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(Platform::DefaultDataDir("game"), "/data/home/game");
    // A relative XDG_DATA_HOME counts as unset, so the folder falls back to .local/share under
    // HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(Platform::DefaultDataDir("game"), "/home/player/.local/share/game");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Platform::DefaultDataDir("game"), "/home/player/.local/share/game");
    // A variable that was unset is unset again and not left as an empty string.
    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace engine
