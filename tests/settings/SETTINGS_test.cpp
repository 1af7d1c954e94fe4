/*
 * Checks the player's settings against the preferences they are stored in. Tests write a raw
 * number and read it back as a setting, or set a setting and look at the number, which pins down
 * the stored form as well as the behaviour. Firing options are kept in memory once read, while the
 * two modes follow the stored number at each read. The campaign also depends on the static flag
 * EnableSkarvers, so tests that need it set the flag before they touch the modes.
 */
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "fixture/EngineFixture.h"
#include "game/STATE.h"
#include "highscores/HighScoreLocal.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"
#include "varpod/ShippedVarpods.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

using engine::Prefs;

namespace {

class SettingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseShippedVarpods();
        ResetStatics();
    }
    // What a new process starts with.
    static void ResetStatics() {
    }
    // Afterwards the firing options come from the stored preferences again instead of from memory,
    // so a test sees what a player would find at the next start.
    void RestartProcess() {
        RestartEngine();
        ResetStatics();
    }
    // Writes both modes straight into the preferences, past the setters, so a test can choose its
    // starting point without setting off their reload of the scores.
    static void Store(ZunnGameMode game, ZunnViewMode view) {
        Prefs::SetInt(SETTINGS::s_ZunnGameMode, static_cast<int>(game));
        Prefs::SetInt(SETTINGS::s_ZunnViewMode, static_cast<int>(view));
    }
};

TEST_F(SettingsTest, FiringOptionsDefaultPersistAndStayInMemoryOnceRead) {
    EXPECT_FALSE(SETTINGS::AutofireEnabled());
    EXPECT_TRUE(SETTINGS::RepeatfireEnabled());
    EXPECT_FALSE(Prefs::HasKey(SETTINGS::s_AutofireEnabledInt));  // reading writes nothing

    SETTINGS::SetAutofireEnabled(true);
    SETTINGS::SetRepeatfireEnabled(false);
    // The fallback of -9 is a number these settings don't store, so a missing key can't pass for a
    // stored 0 or 1.
    EXPECT_EQ(Prefs::GetInt(SETTINGS::s_AutofireEnabledInt, -9), 1);
    EXPECT_EQ(Prefs::GetInt(SETTINGS::s_RepeatfireEnabledInt, -9), 0);

    Prefs::SetInt(SETTINGS::s_AutofireEnabledInt, 0);  // behind the copy's back
    EXPECT_TRUE(SETTINGS::AutofireEnabled());

    // The key held 0 a moment ago and the default is off, so being on after the restart can only
    // come from the 7.
    Prefs::SetInt(SETTINGS::s_AutofireEnabledInt, 7);  // any nonzero stored value is on
    RestartProcess();
    EXPECT_TRUE(SETTINGS::AutofireEnabled());
    EXPECT_FALSE(SETTINGS::RepeatfireEnabled());
}

TEST_F(SettingsTest, FirstViewModeIsDrawnOnceAndKept) {
    ASSERT_FALSE(Prefs::HasKey(SETTINGS::s_ZunnViewMode));
    // The first read draws a view at random and stores it. If each read drew again with even odds,
    // twenty matching reads would be a one in a million chance.
    const ZunnViewMode first = SETTINGS::zunnViewMode();
    EXPECT_EQ(Prefs::GetInt(SETTINGS::s_ZunnViewMode), static_cast<int>(first));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(SETTINGS::zunnViewMode(), first);

    std::set<ZunnViewMode> drawn;
    // With even odds, the chance that 64 draws miss one of the two views is about 1 in 2^63, so
    // this doesn't fail by bad luck.
    for (int i = 0; i < 64; ++i) drawn.insert(SETTINGS::ChooseDefaultZunnViewMode());
    EXPECT_EQ(drawn, (std::set<ZunnViewMode>{ZunnViewMode::BASIC, ZunnViewMode::THIRD}));
}

TEST_F(SettingsTest, GameModeKeyIsWrittenOnlyOnceTheCampaignIsSwitchedOn) {
    EXPECT_EQ(SETTINGS::zunnGameMode(), ZunnGameMode::ARCADE);
    EXPECT_FALSE(Prefs::HasKey(SETTINGS::s_ZunnGameMode));
    ProductConfiguration::EnableSkarvers = true;
    // With the campaign off, the read above left the key alone. The first read with it on stores
    // the default, 1 for arcade.
    EXPECT_EQ(SETTINGS::zunnGameMode(), ZunnGameMode::ARCADE);
    EXPECT_EQ(Prefs::GetInt(SETTINGS::s_ZunnGameMode, -9), 1);
}

TEST_F(SettingsTest, AnyStoredModeNumberReadsAsOneOfTheTwoModes) {
    ProductConfiguration::EnableSkarvers = true;
    // Numbers below 1 read as the first mode and numbers above 2 as the last, so -5 gives arcade
    // and 7 the campaign.
    const std::pair<int, ZunnGameMode> games[] = {
        {-5, ZunnGameMode::ARCADE}, {0, ZunnGameMode::ARCADE}, {1, ZunnGameMode::ARCADE},
        {2, ZunnGameMode::SKARVERS}, {7, ZunnGameMode::SKARVERS}};
    for (const auto& [stored, mode] : games) {
        // No restart is needed between cases, because the mode is taken from the preferences at
        // each read.
        Prefs::SetInt(SETTINGS::s_ZunnGameMode, stored);
        EXPECT_EQ(SETTINGS::zunnGameMode(), mode) << stored;
    }
    const std::pair<int, ZunnViewMode> views[] = {
        {-3, ZunnViewMode::BASIC}, {0, ZunnViewMode::BASIC}, {1, ZunnViewMode::BASIC},
        {2, ZunnViewMode::THIRD},  {9, ZunnViewMode::THIRD}};
    for (const auto& [stored, mode] : views) {
        Prefs::SetInt(SETTINGS::s_ZunnViewMode, stored);
        EXPECT_EQ(SETTINGS::zunnViewMode(), mode) << stored;
    }
    // The flag is checked when reading, so a stored campaign reads as arcade while it is off.
    Prefs::SetInt(SETTINGS::s_ZunnGameMode, 2);
    ProductConfiguration::EnableSkarvers = false;
    EXPECT_EQ(SETTINGS::zunnGameMode(), ZunnGameMode::ARCADE);
}

TEST_F(SettingsTest, ChangingAModeReloadsTheScoresAndLastScoreOfTheNewMode) {
    Store(ZunnGameMode::ARCADE, ZunnViewMode::BASIC);
    // Each view keeps its own table under its own prefix, and index 0 is stored under the suffix
    // -99. The different values show which table was loaded.
    Prefs::SetInt("hszunnbasic-99", 100);
    Prefs::SetInt("hszunnthird-99", 300);
    Prefs::SetInt("hszunnthirdLastArcadeScore", 1234);
    ASSERT_EQ(HighScoreLocal::GetScore(0), 100);
    // Saved here so that the unsaved changes found below must have come after this point.
    ASSERT_TRUE(Prefs::Save());

    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    EXPECT_EQ(Prefs::GetInt(SETTINGS::s_ZunnViewMode), 2);
    // Has to be checked before the next GetScore, which loads the new view's table and sets the
    // flag again.
    EXPECT_FALSE(HighScoreLocal::initialized);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 300);
    EXPECT_EQ(STATE::score, 1234);
    EXPECT_TRUE(Prefs::HasUnsavedChanges());  // mode writes leave flushing to the store

    STATE::score = 5;  // writing the current mode (any number that reads as it) changes nothing
    // 9 reads as the third-person view, which is already current, so nothing is reloaded. A reload
    // would put 1234 back into the score, and a plain write would leave 9 in the preferences.
    SETTINGS::SetzunnViewMode(static_cast<ZunnViewMode>(9));
    SETTINGS::SetThirdPersonCameraMode(true);
    EXPECT_EQ(STATE::score, 5);
    EXPECT_TRUE(HighScoreLocal::initialized);
    EXPECT_EQ(Prefs::GetInt(SETTINGS::s_ZunnViewMode), 2);
}

TEST_F(SettingsTest, WritingTheCampaignWhileSwitchedOffStoresItYetReadsArcade) {
    Store(ZunnGameMode::ARCADE, ZunnViewMode::BASIC);
    // Loads the scores first, so that finding them uninitialized below proves the setter dropped
    // them.
    HighScoreLocal::InitOnce();
    SETTINGS::SetzunnGameMode(ZunnGameMode::SKARVERS);
    EXPECT_EQ(Prefs::GetInt(SETTINGS::s_ZunnGameMode), 2);
    EXPECT_FALSE(HighScoreLocal::initialized);
    EXPECT_EQ(SETTINGS::zunnGameMode(), ZunnGameMode::ARCADE);
    // The number of lives follows the mode as it reads, not the 2 in the preferences.
    EXPECT_EQ(SETTINGS::GetStartingLifeCount(), SETTINGS::ArcadeStartingLives);
}

TEST_F(SettingsTest, ConstrainClampsIntoTheFirstToLastRange) {
    const std::pair<int, int> cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {99, 2}};
    for (const auto& [in, out] : cases) {
        auto game = static_cast<ZunnGameMode>(in);
        auto view = static_cast<ZunnViewMode>(in);
        // Both functions change their argument in place. The range is 1 to 2, so 0 becomes 1 and 3
        // becomes 2.
        SETTINGS::ConstrainZunnGameMode(game);
        SETTINGS::ConstrainZunnViewMode(view);
        EXPECT_EQ(static_cast<int>(game), out) << in;
        EXPECT_EQ(static_cast<int>(view), out) << in;
    }
}

// The four combinations in select-from-4 order, with what each shows and how it plays.
struct Combination {
    ZunnGameMode game;
    ZunnViewMode view;
    const char*  shortDescription;
    const char*  longDescription;
    int          lives;
};
// The position in this array is the index: the game counts for two and the view for one. Campaign
// with the basic view is 2 + 0 = 2, and with the third-person view 2 + 1 = 3. Reordering the rows
// breaks the test below.
const Combination kCombinations[] = {
    {ZunnGameMode::ARCADE, ZunnViewMode::BASIC, "Arcade Original",
     "This is normal Skarvers play and fully compatible with the original leaderboard.", 4},
    {ZunnGameMode::ARCADE, ZunnViewMode::THIRD, "Arcade Mosh Pit",
     "Get down and dirty in the mosh pit of space debris! Scores count against a separate leaderboard.", 4},
    {ZunnGameMode::SKARVERS, ZunnViewMode::BASIC, "Skarvers Original",
     "Clear out an entire galaxy of enemies while protecting your bases! (in Basic view)", 1},
    {ZunnGameMode::SKARVERS, ZunnViewMode::THIRD, "Skarvers Mosh Pit",
     "Clear out an entire galaxy of enemies while protecting your bases! (in Mosh Pit view)", 1},
};

TEST_F(SettingsTest, EachCombinationHasItsIndexDescriptionsAndRules) {
    // Without the flag, indexes 2 and 3 would read back as arcade.
    ProductConfiguration::EnableSkarvers = true;
    for (int index = 0; index < 4; ++index) {
        const Combination& c = kCombinations[index];
        SETTINGS::DriveViewAndGameViaSelectFrom4(index);
        EXPECT_EQ(SETTINGS::zunnGameMode(), c.game) << index;
        EXPECT_EQ(SETTINGS::zunnViewMode(), c.view) << index;
        // INVALID in both places stands for the current modes, so this checks what was stored,
        // while the next line checks the arithmetic with the modes given.
        EXPECT_EQ(SETTINGS::CombineModesToSelectFrom4(ZunnViewMode::INVALID, ZunnGameMode::INVALID), index);
        EXPECT_EQ(SETTINGS::CombineModesToSelectFrom4(c.view, c.game), index);
        EXPECT_EQ(ProductConfiguration::GetCurrentPlayModeShortDescription(), c.shortDescription);
        EXPECT_EQ(ProductConfiguration::GetCurrentGameAndViewModeLongDescriptions(), c.longDescription);
        EXPECT_EQ(SETTINGS::GetStartingLifeCount(), c.lives);
        // The campaign has shields and the chargeable gun; arcade has autofire and repeat fire
        // instead. No combination has both sets.
        const bool campaign = c.game == ZunnGameMode::SKARVERS;
        EXPECT_EQ(SETTINGS::DoesModeHaveShields(), campaign);
        EXPECT_EQ(SETTINGS::IsChargeableGunEnabled(), campaign);
        EXPECT_EQ(SETTINGS::IsAutoFireAvailable(), !campaign);
        EXPECT_EQ(SETTINGS::IsRepeatFireAvailable(), !campaign);
        EXPECT_EQ(SETTINGS::IsThirdPersonCameraMode(), c.view == ZunnViewMode::THIRD);
        EXPECT_EQ(ProductConfiguration::GetCurrentZunnViewModeName(),
                  c.view == ZunnViewMode::THIRD ? "MOSH PIT" : "BASIC MODE");
    }
}

TEST_F(SettingsTest, CyclingWalksAllFourWithTheCampaignAndTogglesTheViewWithout) {
    ProductConfiguration::EnableSkarvers = true;
    // Starting at the last index makes the first step show the wrap from 3 to 0.
    SETTINGS::DriveViewAndGameViaSelectFrom4(3);
    for (int expected : {0, 1, 2, 3, 0}) {
        SETTINGS::CycleViewModeAndOrGameMode();
        EXPECT_EQ(SETTINGS::CombineModesToSelectFrom4(ZunnViewMode::INVALID, ZunnGameMode::INVALID), expected);
    }
    ProductConfiguration::EnableSkarvers = false;
    // The loop above ended on index 0, arcade in the basic view, so the first toggle leads to the
    // third-person view.
    for (ZunnViewMode expected : {ZunnViewMode::THIRD, ZunnViewMode::BASIC, ZunnViewMode::THIRD}) {
        SETTINGS::CycleViewModeAndOrGameMode();
        EXPECT_EQ(SETTINGS::zunnViewMode(), expected);
        EXPECT_EQ(SETTINGS::zunnGameMode(), ZunnGameMode::ARCADE);
    }
}

TEST_F(SettingsTest, AnIndexOutsideZeroToThreeIsRefusedAndChangesNothing) {
    ProductConfiguration::EnableSkarvers = true;
    // Starts at 1 rather than 0, so that quietly falling back to the first combination would be
    // noticed as a change.
    SETTINGS::DriveViewAndGameViaSelectFrom4(1);
    for (int bad : {4, -1}) {
        try {
            SETTINGS::DriveViewAndGameViaSelectFrom4(bad);
            // Reached only if nothing was thrown. An exception of another type isn't caught here
            // and fails the test as well.
            ADD_FAILURE() << bad << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "SETTINGS.DriveViewAndGameViaSelectFrom4( " + std::to_string(bad) + ");");
        }
        EXPECT_EQ(SETTINGS::CombineModesToSelectFrom4(ZunnViewMode::INVALID, ZunnGameMode::INVALID), 1);
    }
}

TEST_F(SettingsTest, DescriptionsRefuseModesOutsideTheRange) {
    EXPECT_EQ(ProductConfiguration::GetCurrentZunnViewModeName(ZunnViewMode::THIRD), "MOSH PIT");
    EXPECT_EQ(ProductConfiguration::GetCurrentZunnViewModeName(ZunnViewMode::BASIC), "BASIC MODE");
    // Reading a stored mode pulls a bad number into range, but asking for the name of one throws.
    for (ZunnViewMode bad : {ZunnViewMode::MAXIMUM, static_cast<ZunnViewMode>(-1)}) {
        try {
            ProductConfiguration::GetCurrentZunnViewModeName(bad);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "Not implemented.");
        }
    }
}

TEST_F(SettingsTest, SoundLevelsLabelsAndVolumes) {
    struct Case {
        int         value;
        const char* label;
        bool        enabled;
        float       volume;
    };
    // The value is kept as given, even outside 0 to 3. Anything but 0, 1 or 2 is labelled HIGH at
    // full volume, yet sound is enabled only above 0, so -1 reads HIGH and disabled.
    const Case cases[] = {{0, "OFF", false, 0.0f}, {1, "LOW", true, 0.1f},  {2, "MED", true, 0.3f},
                          {3, "HIGH", true, 1.0f}, {4, "HIGH", true, 1.0f}, {-1, "HIGH", false, 1.0f}};
    for (const Case& c : cases) {
        SETTINGS::SetSFXValue(c.value);
        EXPECT_EQ(SETTINGS::SFXValue(), c.value);
        EXPECT_EQ(SETTINGS::SFXLevel(), c.label) << c.value;
        EXPECT_EQ(SETTINGS::EnableSFX(), c.enabled) << c.value;
        EXPECT_EQ(SETTINGS::SFXVolume(), c.volume) << c.value;
    }
}

TEST_F(SettingsTest, SoundLevelCyclesAndSurvivesARestart) {
    EXPECT_EQ(SETTINGS::SFXValue(), 3);  // the shipped start level
    // Six steps from 3 end on 1, which differs from the start level, so the value after the
    // restart must have been stored.
    for (int expected : {0, 1, 2, 3, 0, 1}) {
        SETTINGS::CycleSFXLevel();
        EXPECT_EQ(SETTINGS::SFXValue(), expected);
    }
    RestartProcess();
    EXPECT_EQ(SETTINGS::SFXValue(), 1);
}

// Changes nothing but the platform's name, which is enough to turn the store button on.
class IOSPlatform : public engine::HeadlessPlatform {
public:
    std::string PlatformName() const override { return ProductConfiguration::s_IOSPlatformName; }
};

TEST_F(SettingsTest, TheStoreButtonShowsOnIOSOnly) {
    EXPECT_FALSE(ProductConfiguration::ShowStoreButton());
    // Hands over ownership of the new platform. The button is decided at each call, so the same
    // question now gets the other answer.
    engine::Platform::Set(std::make_unique<IOSPlatform>());
    EXPECT_TRUE(ProductConfiguration::ShowStoreButton());
}

}  // namespace
