/*
 * Loads and unloads small registered scenes and checks which objects remain, which scene is active
 * and when a change takes effect. Requests made through SceneManager are queued and carried out
 * while frames run, so the tests look at the state both before and after running frames. The
 * fixture's own LoadScene serves to reach a starting scene that can be used right away. Every
 * registered scene builds one root object, named after the scene, whose destruction is counted.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/World.h"
#include "fixture/EngineFixture.h"

using engine::LoadMode;
using engine::SceneManager;

namespace {

// Counts its destroy hooks, to show which objects a load removed.
int gDestroyed = 0;
class Counted : public engine::Component {
public:
    void OnDestroy() override { ++gDestroyed; }
};

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is global, so destructions from an earlier test would otherwise carry over.
        gDestroyed = 0;
        for (const char* name : {"menu", "play", "overlay"}) {
            // The builder runs long after this loop, so it captures its own copy of the name.
            const std::string n = name;
            SceneManager::Register(n, [n] { engine::CreateObject(n + " root")->AddComponent<Counted>(); });
        }
    }
};

TEST_F(SceneTest, SingleLoadReplacesEverythingButSurvivors) {
    LoadScene("menu");
    engine::Object* keeper = engine::CreateObject("keeper");
    engine::MarkSurviveSceneLoad(keeper);
    // A reference turns false once its object is destroyed, which a raw pointer could not show.
    engine::ObjectRef menuRoot = Find("menu root");
    ASSERT_TRUE(menuRoot);

    SceneManager::LoadScene("play");
    EXPECT_TRUE(menuRoot) << "a load applies at the end of the frame";
    EXPECT_EQ(SceneManager::ActiveScene().name, "menu");
    RunFrames(1);
    EXPECT_FALSE(menuRoot);
    // The one count is the menu root's; keeper carries no Counted component.
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(Find("keeper"), keeper);
    EXPECT_NE(Find("play root"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene().name, "play");
    EXPECT_EQ(SceneManager::LoadedSceneCount(), 1);
    EXPECT_EQ(SceneManager::History(), (std::vector<std::string>{"menu", "play"}));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyItsObjects) {
    LoadScene("play");
    SceneManager::LoadScene("overlay", LoadMode::Additive);
    RunFrames(1);
    EXPECT_EQ(SceneManager::LoadedSceneCount(), 2);
    EXPECT_EQ(SceneManager::ActiveScene().name, "play");
    EXPECT_NE(Find("play root"), nullptr);
    ASSERT_NE(Find("overlay root"), nullptr);
    // Objects belong to a scene by id, and this id is what tells the unload below which ones to
    // remove.
    EXPECT_EQ(Find("overlay root")->sceneId(), SceneManager::GetSceneByName("overlay").id);

    // Objects made at run time join the active scene.
    engine::Object* made = engine::CreateObject("made later");
    EXPECT_EQ(made->sceneId(), SceneManager::ActiveScene().id);

    auto op = SceneManager::UnloadSceneAsync("overlay");
    EXPECT_FALSE(op->isDone());
    RunFrames(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Find("overlay root"), nullptr);
    EXPECT_NE(Find("play root"), nullptr);
    EXPECT_EQ(SceneManager::LoadedSceneCount(), 1);
}

// An overlay dismissed in the frame its menu is opened anew: the unload was meant for the old one.
TEST_F(SceneTest, ASingleLoadDropsTheUnloadsWaitingForTheScenesItReplaced) {
    LoadScene("play");
    SceneManager::LoadScene("overlay", LoadMode::Additive);
    RunFrames(1);
    auto op = SceneManager::UnloadSceneAsync("overlay");
    EXPECT_FALSE(SceneManager::IsLoadPending("overlay")) << "an unload is no load";
    // A single load replaces both play and the old overlay, so the unload queued above no longer
    // has a target. Run by name after the load, it would remove the new overlay.
    SceneManager::LoadScene("overlay");
    EXPECT_TRUE(SceneManager::IsLoadPending("overlay"));
    SceneManager::LoadScene("menu", LoadMode::Additive);
    RunFrames(3);
    // A dropped unload still reports done, so code waiting on it does not wait forever.
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(SceneManager::IsLoadPending("overlay"));
    EXPECT_NE(Find("overlay root"), nullptr) << "the new overlay stays";
    EXPECT_EQ(SceneManager::ActiveScene().name, "overlay");
    // The new overlay and the menu added after it; play went with the single load.
    EXPECT_EQ(SceneManager::LoadedSceneCount(), 2);
    // An unload asked after the load still happens.
    SceneManager::UnloadSceneAsync("menu");
    RunFrames(2);
    EXPECT_EQ(Find("menu root"), nullptr);
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrame) {
    LoadScene("menu");
    auto op = SceneManager::LoadSceneAsync("play");
    // An async load takes one frame more than a plain one, and until then the old scene stays
    // whole.
    RunFrames(1);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(Find("play root"), nullptr);
    EXPECT_NE(Find("menu root"), nullptr);
    RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(Find("play root"), nullptr);
    EXPECT_EQ(Find("menu root"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene().name, "play");
}

TEST_F(SceneTest, SetActiveSceneAndUnknownNames) {
    LoadScene("play");
    SceneManager::LoadScene("overlay", LoadMode::Additive);
    RunFrames(1);
    EXPECT_TRUE(SceneManager::SetActiveScene("overlay"));
    EXPECT_EQ(SceneManager::ActiveScene().name, "overlay");
    EXPECT_FALSE(SceneManager::SetActiveScene("nowhere"));

    // The capture spans both the request and the frame that handles it, so the message is caught
    // whichever of them prints it.
    testing::internal::CaptureStderr();
    SceneManager::LoadScene("nowhere");
    RunFrames(1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("nowhere"), std::string::npos);
    EXPECT_EQ(SceneManager::LoadedSceneCount(), 2) << "an unknown scene leaves the loaded ones alone";
}

}  // namespace
