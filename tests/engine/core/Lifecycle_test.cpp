/*
 * Pins down which component hooks run, in what order and in which frame. The test components
 * append a line to the shared gLog from their hooks, and each test compares that log with an exact
 * list, clearing it first where earlier steps would add noise. Creating, enabling and disabling
 * show up in the log at once, starts wait for the next frame, and destruction waits for the end of
 * the frame. The remaining tests cover handles to destroyed objects and the delivery of messages
 * to components.
 */
#include "engine/core/Message.h"
#include "engine/core/World.h"
#include "fixture/EngineFixture.h"

#include <string>
#include <vector>

using engine::Component;
using engine::Object;

namespace {

// Shared by all the test components, so the order between different components can be read as well
// as the order within one.
std::vector<std::string> gLog;

// Records every hook it receives, tagged with its own name.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void OnCreate() override   { gLog.push_back(tag_ + ".create"); }
    void OnEnable() override   { gLog.push_back(tag_ + ".enable"); }
    void OnDisable() override  { gLog.push_back(tag_ + ".disable"); }
    void Start() override      { gLog.push_back(tag_ + ".start"); }
    void Update() override     { gLog.push_back(tag_ + ".update"); }
    void LateUpdate() override { gLog.push_back(tag_ + ".late"); }
    void OnGui() override      { gLog.push_back(tag_ + ".gui"); }
    void OnDestroy() override  { gLog.push_back(tag_ + ".destroy"); }

private:
    std::string tag_;
};

// Adds a Recorder to its own object during Update.
class Spawner : public Component {
public:
    void Update() override {
        // The guard keeps it to one addition. The add happens while the frame's Update calls are
        // under way, which is the case the tests are after.
        if (!done_) GetObject()->AddComponent<Recorder>("late-added");
        done_ = true;
    }

private:
    bool done_ = false;
};

// One hook each; the other per-frame hooks are the empty base ones.
class UpdateOnly : public Component {
public:
    void Update() override { gLog.push_back("u.update"); }
};
class GuiOnly : public Component {
public:
    void OnGui() override { gLog.push_back("g.gui"); }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Drops whatever an earlier test left in the log, hooks run during its teardown included.
        gLog.clear();
    }
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    Object* o = engine::CreateObject("o");
    o->AddComponent<Recorder>("a");
    // Create and enable run inside AddComponent, before any frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.create", "a.enable"}));
    gLog.clear();
    RunFrames(2);
    // Start appears once, ahead of the first update; the second frame has only the per-frame
    // hooks.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.start", "a.update", "a.late", "a.gui", "a.update", "a.late", "a.gui"}));
}

// Empty hooks are dropped from the frame's walks as they are found, in the same pass in which a
// component is added: everyone else keeps the order of creation, the newcomer included.
TEST_F(LifecycleTest, HooksAClassLeavesEmptyAreSkippedAndTheOthersKeepTheirOrder) {
    Object* o = engine::CreateObject("o");
    o->AddComponent<GuiOnly>();
    o->AddComponent<Recorder>("a");
    o->AddComponent<UpdateOnly>();
    o->AddComponent<Spawner>();
    o->AddComponent<Recorder>("b");
    // This frame uses up the first starts and makes the Spawner add its Recorder, so the two
    // frames that follow are steady except for the newcomer's start.
    RunFrames(1);
    gLog.clear();
    RunFrames(2);
    // Each hook goes through all components before the next hook begins, in order of creation. The
    // Spawner writes nothing itself, so it leaves no entry between u and b.
    const std::vector<std::string> frame = {"a.update", "u.update", "b.update", "late-added.update", "a.late", "b.late",
                                            "late-added.late", "g.gui", "a.gui", "b.gui", "late-added.gui"};
    // The newcomer was added after the first frame's starts had run, so its start falls to the
    // second frame, ahead of every update.
    std::vector<std::string> two = {"late-added.start"};
    two.insert(two.end(), frame.begin(), frame.end());
    two.insert(two.end(), frame.begin(), frame.end());
    EXPECT_EQ(gLog, two);

    // Skipped hooks stay skipped across deactivation; the overridden ones come back with the object.
    o->SetActive(false);
    o->SetActive(true);
    // Removes the disable and enable entries, so that only the order within the frame is compared.
    gLog.clear();
    RunFrames(1);
    EXPECT_EQ(gLog, frame);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Object* o = engine::CreateObject("o");
    o->AddComponent<Spawner>();
    RunFrames(1);
    // The new component gets no update in the frame that added it, even though the updates were
    // still being run.
    EXPECT_EQ(gLog, (std::vector<std::string>{"late-added.create", "late-added.enable"}));
    gLog.clear();
    RunFrames(1);
    ASSERT_GE(gLog.size(), 2u);
    EXPECT_EQ(gLog[0], "late-added.start");
    EXPECT_EQ(gLog[1], "late-added.update");
}

TEST_F(LifecycleTest, InactiveObjectsGetNoUpdatesAndStartWaitsForActivation) {
    Object* parent = engine::CreateObject("parent");
    Object* child = engine::CreateObject("child");
    child->SetParent(parent);
    parent->SetActive(false);
    gLog.clear();
    // The object is inactive through its parent, so only create runs. Enable and start are held
    // back, not lost, however many frames pass.
    child->AddComponent<Recorder>("c");
    RunFrames(3);
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.create"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag stays true; only the state that takes the parents into account is
    // false.
    EXPECT_TRUE(child->activeSelf());

    gLog.clear();
    // Enable runs inside this call, while start still waits for the frame that follows.
    parent->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.enable", "c.start", "c.update", "c.late", "c.gui"}));
    gLog.clear();
    parent->SetActive(false);
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.disable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsItsObjectRunning) {
    Object* o = engine::CreateObject("o");
    auto* a = o->AddComponent<Recorder>("a");
    o->AddComponent<Recorder>("b");
    RunFrames(1);
    gLog.clear();
    a->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.disable", "b.update", "b.late", "b.gui"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameWithChildren) {
    Object* parent = engine::CreateObject("parent");
    Object* child = engine::CreateObject("child");
    child->SetParent(parent);
    child->AddComponent<Recorder>("c");
    // Handles are taken while everything is alive. Only the parent is destroyed below, so childRef
    // and recorderRef show that the removal goes down the tree.
    engine::ObjectRef parentRef = parent, childRef = child;
    engine::Ref<Recorder> recorderRef = child->GetComponent<Recorder>();
    RunFrames(1);
    gLog.clear();

    engine::Destroy(parent);
    // Still present, and still found, until the frame ends.
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(parent->IsDestroyed());
    EXPECT_EQ(Find("parent"), parent);
    EXPECT_EQ(world().ObjectCount(), 2u);
    RunFrames(1);
    // The doomed child still gets a whole frame of hooks; disable and destroy come only after gui,
    // when the frame ends.
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.update", "c.late", "c.gui", "c.disable", "c.destroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(Find("parent"), nullptr);
    EXPECT_EQ(world().ObjectCount(), 0u);

    // A reused slot does not revive an old handle.
    Object* fresh = engine::CreateObject("fresh");
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(engine::ObjectRef(fresh).Get(), fresh);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheOthers) {
    Object* o = engine::CreateObject("o");
    auto* a = o->AddComponent<Recorder>("a");
    o->AddComponent<Recorder>("b");
    RunFrames(1);
    engine::Destroy(a);
    // The removal and its disable and destroy entries belong to this frame, which is why the log
    // is cleared after it.
    RunFrames(1);
    gLog.clear();
    RunFrames(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b.update", "b.late", "b.gui"}));
    EXPECT_EQ(o->components().size(), 1u);
}

// Not derived from Component: a message interface is a separate base that a component adds, and
// Deliver picks its receivers by it.
struct HitHandler {
    virtual ~HitHandler() = default;
    virtual void YouWereShot(int points) = 0;
};

class Target : public Component, public HitHandler {
public:
    void YouWereShot(int points) override { received += points; }
    int received = 0;
};

TEST_F(LifecycleTest, MessagesReachEveryImplementerAndNoOneElse) {
    Object* o = engine::CreateObject("o");
    auto* t1 = o->AddComponent<Target>();
    o->AddComponent<Recorder>("bystander");
    auto* t2 = o->AddComponent<Target>();
    gLog.clear();
    // The return value counts the receivers, here the two Targets and not the Recorder between
    // them. The message is delivered during the call.
    EXPECT_EQ(engine::Deliver(o, &HitHandler::YouWereShot, 25), 2u);
    EXPECT_EQ(t1->received, 25);
    EXPECT_EQ(t2->received, 25);
    EXPECT_TRUE(gLog.empty());
    // A null object is allowed and reaches nobody.
    EXPECT_EQ(engine::Deliver(nullptr, &HitHandler::YouWereShot, 1), 0u);
}

}  // namespace

namespace {

using HandleAcrossWorldsTest = EngineTest;

TEST_F(HandleAcrossWorldsTest, AHandleFromAnEarlierWorldNeverNamesAnObjectOfALaterOne) {
    engine::ObjectRef old = engine::CreateObject("first world");
    engine::Ref<Recorder> oldComponent = engine::CreateObject("with component")->AddComponent<Recorder>("x");
    RestartEngine();
    // Two objects and a Recorder are made again, as in the first world, so the new ones can take
    // the same places as the old. A handle that knew only a place would now resolve to one of
    // them.
    engine::Object* fresh = engine::CreateObject("second world");
    fresh->AddComponent<Recorder>("y");
    engine::CreateObject("another");
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldComponent);
}

}  // namespace
