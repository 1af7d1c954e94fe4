/*
 * Drives a small door animator frame by frame and checks its transitions, triggers, timed events,
 * parameter errors and direct jumps. SetUp declares parameters first, then states, then the
 * recorders and transitions that refer to them. The recorders write to one shared log, so the
 * tests can check the order of exits and entries across states as well as the final state.
 */
#include "engine/anim/Animator.h"
#include "fixture/EngineFixture.h"

#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;

// Records entries and exits of the state it is on.
struct Recorder : engine::StateMachineBehaviour {
    // Not owned. SetUp points it at the fixture's log straight after adding the recorder, before
    // any frame can enter a state.
    std::vector<std::string>* log = nullptr;
    void OnStateEnter(Animator&, const std::string& state) override { log->push_back("enter " + state); }
    void OnStateExit(Animator&, const std::string& state) override { log->push_back("exit " + state); }
};

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        animator = engine::CreateObject("Door")->AddComponent<Animator>();
        animator->AddParameter("open", AnimatorParameterType::Bool);
        animator->AddParameter("slam", AnimatorParameterType::Trigger);
        animator->AddParameter("speed", AnimatorParameterType::Float);
        animator->AddState("Closed");
        // Lasts half a second, which the exit time of the way back is measured against.
        animator->AddState("Open", 0.5f);
        animator->AddState("Slammed");
        for (const char* s : {"Closed", "Open", "Slammed"}) animator->AddBehaviour<Recorder>(s)->log = &log;
        // The empty last field means no exit time: the door opens as soon as the condition holds.
        animator->AddTransition({"Closed", "Open", {{AnimatorConditionMode::If, "open"}}, {}});
        // An exit time of 1.0 is one full length of the state, so closing waits until Open has
        // played its 0.5 s.
        animator->AddTransition({"Open", "Closed", {{AnimatorConditionMode::IfNot, "open"}}, 1.0f});
        // An empty source name stands for any state. Both conditions must hold: the trigger set
        // and speed above 2.
        animator->AddTransition({"", "Slammed", {{AnimatorConditionMode::If, "slam"}, {AnimatorConditionMode::Greater, "speed", 2.0f}}, {}});
    }
    Animator* animator = nullptr;
    std::vector<std::string> log;
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndFollowsTransitions) {
    RunFrames(1);
    EXPECT_EQ(animator->currentState(), "Closed");
    animator->SetBool("open", true);
    RunFrames(1);
    EXPECT_EQ(animator->currentState(), "Open");
    animator->SetBool("open", false);
    // Ten frames are about 0.17 s, short of the exit time; the 25 that follow bring it to about
    // 0.58 s.
    RunFrames(10);
    EXPECT_EQ(animator->currentState(), "Open") << "it waits for its exit time, half a second";
    RunFrames(25);
    EXPECT_EQ(animator->currentState(), "Closed");
    EXPECT_EQ(log, (std::vector<std::string>{"enter Closed", "exit Closed", "enter Open", "exit Open", "enter Closed"}));
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionThatTakesIt) {
    RunFrames(1);
    animator->SetTrigger("slam");
    // Speed is still 0 here, so the trigger alone must neither move the state nor be used up.
    RunFrames(2);
    EXPECT_EQ(animator->currentState(), "Closed") << "every condition must hold";
    EXPECT_TRUE(animator->IsTriggerSet("slam")) << "a trigger waits until a transition takes it";
    animator->SetFloat("speed", 3.0f);
    RunFrames(1);
    EXPECT_EQ(animator->currentState(), "Slammed");
    EXPECT_FALSE(animator->IsTriggerSet("slam"));
    RunFrames(3);
    EXPECT_EQ(log.back(), "enter Slammed") << "a transition from any state does not re-enter its target";
}

TEST_F(AnimatorTest, EventsRunOncePerPassOfTheirTime) {
    // 200 frames are 3.33 s, so a looping event at 0.5 runs at 0.5, 1.5 and 2.5. A looping event
    // at 0 runs at the start and again at 1 s, hence two in 61 frames.
    struct Case { bool loop; float time; int frames; int expected; };
    // 1 s states at 60 frames a second.
    for (const Case c : {Case{false, 0.0f, 1, 1}, Case{false, 0.5f, 29, 0}, Case{false, 0.5f, 31, 1}, Case{false, 0.5f, 200, 1},
                         Case{true, 0.5f, 200, 3}, Case{true, 0.0f, 61, 2}}) {
        auto* a = engine::CreateObject("Clock")->AddComponent<Animator>();
        a->AddState("Tick", 1.0f, c.loop);
        int runs = 0;
        a->AddEvent("Tick", c.time, [&runs] { ++runs; });
        RunFrames(c.frames);
        EXPECT_EQ(runs, c.expected) << "loop " << c.loop << " at " << c.time << " after " << c.frames;
        // The event holds a reference to runs, so the clock is removed while that variable still
        // exists and cannot tick on into the next case.
        engine::Destroy(a->GetObject());
        RunFrames(1);
    }
}

TEST_F(AnimatorTest, UndeclaredOrMistypedParametersChangeNothing) {
    CaptureStderr();
    // "open" is declared as a Bool, so the float setter must report it and leave its value alone.
    animator->SetFloat("open", 1.0f);
    animator->SetInteger("missing", 3);
    const std::string errors = GetCapturedStderr();
    EXPECT_FALSE(animator->GetBool("open"));
    // Reading an undeclared parameter gives 0, and the failed set has not created it.
    EXPECT_EQ(animator->GetInteger("missing"), 0);
    EXPECT_NE(errors.find("Door.Animator.SetFloat(): no float parameter 'open'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Door.Animator.SetInteger(): no int parameter 'missing'"), std::string::npos) << errors;
}

TEST_F(AnimatorTest, PlayLeavesTheStateAndEntersTheNamedOne) {
    RunFrames(1);
    animator->Play("Slammed");
    // An unknown name is ignored: the state stays Slammed and the log gains no entry.
    animator->Play("Nowhere");
    EXPECT_EQ(animator->currentState(), "Slammed");
    // Play acts at once and no frame has run since, so the time is exactly 0.
    EXPECT_EQ(animator->stateTime(), 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Closed", "exit Closed", "enter Slammed"}));
}

}  // namespace
