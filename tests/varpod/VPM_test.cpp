/*
 * Checks how the Varpod registry is filled, looked up and written back to Prefs, with a headless
 * engine for each test. One fixture serves a small collection from memory, the other the committed
 * assets. Both set up Resources before a test first calls VPM::I(), because that call makes the
 * manager and loads the definitions. From there a value goes from SetValue, through the shared
 * VPM::dirty flag, into the store when RunFrames steps the next frame. RestartEngine then shows
 * what a new registry reads back.
 */
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "fixture/EngineFixture.h"
#include "varpod/ShippedVarpods.h"
#include "varpod/VPM.h"
#include "varpod/VarpodCollection.h"

#include <memory>
#include <string>

using engine::Prefs;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

constexpr const char* kTestCollection =
    "# test definitions\n"
    "Test/Saved      save   init value\n"
    "Test/Volatile   -      5\n"
    "Test/Empty      save\n"
    "Test/Broken     maybe  1\n";

class VPMTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::Reset();
        // The manager asks for this asset name, so registering it after the Reset makes these
        // lines the whole collection.
        engine::Resources::Register(VPM::s_AllVarpodsAsset,
                                    [] { return std::make_shared<engine::TextAsset>(kTestCollection); });
    }
    // The fallback text tells a key that was never written from one that holds an empty text.
    static std::string Stored(const std::string& name) { return Prefs::GetString(Varpod::s_PersistentKeyPrefix + name, "<absent>"); }
};

TEST_F(VPMTest, CollectionLinesBecomeVarpodsAndBadLinesAreSkipped) {
    // The capture has to start before the first VPM::I(), since the complaint about the bad line
    // is printed while the collection loads.
    CaptureStderr();
    const auto saved = VPM::I().Get("Test/Saved");
    const std::string log = GetCapturedStderr();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->FullName, "Test/Saved");
    EXPECT_EQ(saved->name(), "Saved");
    EXPECT_TRUE(saved->Save);
    EXPECT_EQ(saved->InitialValue, std::optional<std::string>("init value"));
    EXPECT_EQ(saved->Value(), "init value");
    EXPECT_FALSE(VPM::I().Get("Test/Volatile")->Save);
    // A line without a third column still gives an initial value, the empty text. A Varpod added
    // at run time has none at all.
    EXPECT_EQ(VPM::I().Get("Test/Empty")->InitialValue, std::optional<std::string>(""));
    EXPECT_NE(log.find("line 5"), std::string::npos) << log;
    EXPECT_NE(Find(VPM::s_ObjectName), nullptr);
}

TEST_F(VPMTest, MissingNamesAreLoggedOrAddedOnce) {
    CaptureStderr();
    // The line for this name was skipped on loading, so the lookup misses like that of any unknown
    // name.
    EXPECT_EQ(VPM::I().Get("Test/Broken"), nullptr);
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("VPM.Get(): Varpod 'Test/Broken' does not exist. Set Add = true to add at runtime."), std::string::npos);
    EXPECT_NE(log.find(VPM::s_ReminderToCodegen), std::string::npos);

    const auto added = VPM::I().Get("Runtime/New", true);
    ASSERT_TRUE(added);
    // Asking again with Add = true returns the Varpod already there and does not replace it.
    EXPECT_EQ(VPM::I().Get("Runtime/New", true), added);
    EXPECT_EQ(added->Value(), "");
    EXPECT_FALSE(added->InitialValue.has_value());
    EXPECT_FALSE(added->Save);
    const auto intent = VPM::UserIntent();  // made on first use
    EXPECT_EQ(VPM::I().Get(VPM::s_UserIntent), intent);
    EXPECT_FALSE(intent->Save);
}

TEST_F(VPMTest, PersistedChangesAreWrittenAndFlushedOnceInTheNextFrame) {
    VPM::I();
    RunFrames(1);  // the load itself marks dirty: the first frame writes the loaded values back
    EXPECT_EQ(Stored("Test/Saved"), "init value");
    EXPECT_EQ(Stored("Test/Volatile"), "<absent>");

    const auto saved = VPM::I().Get("Test/Saved");
    // Two changes within one frame end in a single stored value, the last: "one" never shows up in
    // Prefs.
    saved->SetValue("one");
    saved->SetValue("two");
    VPM::I().Get("Test/Volatile")->SetValue("9");
    EXPECT_TRUE(VPM::dirty);
    // SetValue alone leaves the store as it was; the write waits for the frame.
    EXPECT_EQ(Stored("Test/Saved"), "init value");
    RunFrames(1);
    EXPECT_FALSE(VPM::dirty);
    EXPECT_EQ(Stored("Test/Saved"), "two");
    EXPECT_EQ(Stored("Test/Volatile"), "<absent>");
    // Writing the keys is not enough: the same frame also has to flush Prefs.
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
}

TEST_F(VPMTest, ValuesSurviveARestartAndTheNewRegistryIsFresh) {
    int oldListenerCalls = 0;
    const auto before = VPM::I().Get("Test/Saved");
    before->OnChanged.Add(nullptr, [&](Varpod&) { ++oldListenerCalls; });
    before->SetValue("kept");
    VPM::I().Get("Test/Volatile")->SetValue("lost");
    RunFrames(1);
    RestartEngine();

    const auto after = VPM::I().Get("Test/Saved");
    // `before` keeps the old Varpod alive, so its address cannot be reused and a different pointer
    // proves a new object.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->Value(), "kept");
    EXPECT_EQ(VPM::I().Get("Test/Volatile")->Value(), "5");
    after->SetValue("again");
    // The one call came from "kept". Setting "again" on the new Varpod must not reach a listener
    // added before the restart.
    EXPECT_EQ(oldListenerCalls, 1);
}

TEST_F(VPMTest, APokedValueReachesTheStoreOnlyAtExit) {
    const auto saved = VPM::I().Get("Test/Saved");
    // This frame uses up the dirty mark left by loading. Without it the next frames would write
    // the poked text along with everything else.
    RunFrames(1);
    saved->Poke("poked");
    RunFrames(2);
    EXPECT_EQ(Stored("Test/Saved"), "init value");
    // Leaving the engine writes the values even though nothing is marked dirty, so the poked text
    // is there after the restart.
    RestartEngine();
    EXPECT_EQ(VPM::I().Get("Test/Saved")->Value(), "poked");
}

TEST_F(VPMTest, TheManagerSurvivesSceneLoadsAndAPlacedOneRemovesItself) {
    engine::SceneManager::Register("vpm_scene", [] {
        engine::CreateObject("placed")->AddComponent<VPM>();
    });
    // The manager must exist before the scene loads, so that the placed component is the second
    // one and gives way.
    VPM& manager = VPM::I();
    LoadScene("vpm_scene");
    RunFrames(1);
    EXPECT_EQ(&VPM::I(), &manager);
    EXPECT_NE(Find(VPM::s_ObjectName), nullptr);
    ASSERT_NE(Find("placed"), nullptr);
    // The extra component is gone, but the object that carried it stays in the scene.
    EXPECT_EQ(Find("placed")->GetComponent<VPM>(), nullptr);
}

TEST_F(VPMTest, ClearAllToInitialValueNotifiesOnlyWhenAsked) {
    const auto saved = VPM::I().Get("Test/Saved");
    int calls = 0;
    saved->OnChanged.Add(nullptr, [&](Varpod&) { ++calls; });
    saved->OnChangedOnceOnly.Add(nullptr, [&](Varpod&) { ++calls; });
    saved->SetValue("changed");
    // The change above called both listeners and used up the once-only one, so the count starts
    // again and a new once-only listener is added.
    calls = 0;
    saved->OnChangedOnceOnly.Add(nullptr, [&](Varpod&) { ++calls; });

    VPM::I().ClearAllToInitialValue(false);
    EXPECT_EQ(saved->Value(), "init value");
    EXPECT_EQ(calls, 0);
    // A silent clear leaves the once-only listener waiting as well; it is not spent without being
    // called.
    EXPECT_EQ(saved->OnChanged.size(), 1u);
    EXPECT_EQ(saved->OnChangedOnceOnly.size(), 1u);

    VPM::I().ClearAllToInitialValue(true);
    // One call from the lasting listener and one from the once-only listener.
    EXPECT_EQ(calls, 2);
}

TEST_F(VPMTest, ResetDictionaryEmptiesTheRegistry) {
    VPM::ResetDictionaryIfRunning();  // no manager yet: nothing happens, none is made
    EXPECT_FALSE(VPM::Exists());
    ASSERT_TRUE(VPM::I().Get("Test/Saved"));
    VPM::ResetDictionaryIfRunning();
    CaptureStderr();
    // The manager is still there and does not load the collection again, so even a defined name is
    // now missing.
    EXPECT_EQ(VPM::I().Get("Test/Saved"), nullptr);
    GetCapturedStderr();
}

TEST_F(VPMTest, NoCollectionLeavesAnEmptyRegistry) {
    // Drops what SetUp registered, before the manager is made and looks for it.
    engine::Resources::Reset();
    CaptureStderr();
    EXPECT_EQ(VPM::I().Get("Test/Saved"), nullptr);
    GetCapturedStderr();
    // UserIntent adds its Varpod on first use and so needs no collection.
    EXPECT_TRUE(VPM::UserIntent());
}

class ShippedVarpodsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to come before any use of VPM::I(), or the manager would load without the committed
        // assets.
        UseShippedVarpods();
    }
};

TEST_F(ShippedVarpodsTest, EveryNamedVarpodIsDefined) {
    using Accessor = std::shared_ptr<Varpod> (*)();
    const Accessor accessors[] = {
        VPM::Counters::TimesToMarket,          VPM::Counters::TimesToStatistics,
        VPM::Settings::AudioSFX,               VPM::Settings::CurrentlyDisplayedControlScheme,
        VPM::Settings::EnableDPADDirectional,  VPM::gameoptions2::CursorTV,
        VPM::gameoptions2::Description,        VPM::gameoptions2::SelectFrom4,
        VPM::gameoptions2::SelectGameMode,     VPM::gameoptions2::SelectViewMode,
        VPM::HUDForSkarvers2::FuelPercent,     VPM::HUDForSkarvers2::GunenergyPercent,
        VPM::HUDForSkarvers2::ShieldsPercent,  VPM::HUDForSkarvers2::OreSelector,
    };
    // The capture spans the first accessor call too, so complaints made while the committed
    // collection loads also fail the test.
    CaptureStderr();
    for (Accessor get : accessors) EXPECT_TRUE(get());
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(ShippedVarpodsTest, SoundLevelAndCountersPersistWithValidStartValues) {
    const auto sfx = VPM::Settings::AudioSFX();
    EXPECT_TRUE(sfx->Save);
    // The sound level has to start within 0 to 3.
    EXPECT_GE(sfx->iValue(), 0);
    EXPECT_LE(sfx->iValue(), 3);
    EXPECT_TRUE(VPM::Counters::TimesToMarket()->Save);
    EXPECT_TRUE(VPM::Counters::TimesToStatistics()->Save);
    EXPECT_EQ(VPM::Counters::TimesToMarket()->iValue(), 0);
    EXPECT_EQ(VPM::HUDForSkarvers2::FuelPercent()->fValue(), 0.0f);
    EXPECT_EQ(VPM::gameoptions2::CursorTV()->iValue(), -1);
}

}  // namespace
