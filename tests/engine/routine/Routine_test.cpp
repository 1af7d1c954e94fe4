/*
 * Starts coroutines on a component and checks on which frames they resume and when they are
 * dropped. The component writes the frame number to a list at its steps, and the tests compare
 * that list after running a known number of frames. One frame is run before a routine starts,
 * which puts the frame counter at 0.
 */
#include "engine/routine/Routine.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "fixture/EngineFixture.h"

#include <vector>

using engine::Routine;

namespace {

// Runs a scripted routine and records which steps it reached, at which frame.
class Sequencer : public engine::Component {
public:
    std::vector<long> steps;
    bool flag = false;

    Routine WaitingGameTime(float seconds) {
        steps.push_back(engine::Time::FrameCount());
        co_await engine::WaitSeconds(seconds);
        steps.push_back(engine::Time::FrameCount());
    }
    // Records three frames but waits once more after the last record, so it ends a frame later
    // than its final entry.
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            steps.push_back(engine::Time::FrameCount());
            co_await engine::NextFrame();
        }
    }
    Routine UntilFlag() {
        co_await engine::WaitUntil([this] { return flag; });
        steps.push_back(engine::Time::FrameCount());
    }
};

using RoutineTest = EngineTest;

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    auto* s = engine::CreateObject("s")->AddComponent<Sequencer>();
    RunFrames(1);  // frame 0
    s->StartRoutine(s->Frames());
    EXPECT_EQ(s->steps, (std::vector<long>{0}));
    // Frames 1 and 2 add entries, frame 3 leaves the loop, and the remaining two show that nothing
    // more is recorded.
    RunFrames(5);
    EXPECT_EQ(s->steps, (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(engine::Routines::Count(), 0u) << "a finished routine is released";
}

TEST_F(RoutineTest, GameTimeWaitsStopWhileTheTimeScaleIsZero) {
    auto* s = engine::CreateObject("s")->AddComponent<Sequencer>();
    RunFrames(1);
    engine::Time::SetTimeScale(0.0f);
    s->StartRoutine(s->WaitingGameTime(0.5f));
    RunSeconds(5.0f);
    EXPECT_EQ(s->steps.size(), 1u) << "no game time passes at time scale 0";
    engine::Time::SetTimeScale(1.0f);
    // At 60 frames a second, 0.5 s is 30 frames. Checking after 29 and then after 31 leaves room
    // for rounding in the summed time.
    RunFrames(29);
    EXPECT_EQ(s->steps.size(), 1u);
    RunFrames(2);
    ASSERT_EQ(s->steps.size(), 2u);
}

TEST_F(RoutineTest, ZeroDelayResumesOnALaterFrameAndConditionsAreChecked) {
    auto* s = engine::CreateObject("s")->AddComponent<Sequencer>();
    RunFrames(1);
    s->StartRoutine(s->WaitingGameTime(0.0f));
    EXPECT_EQ(s->steps.size(), 1u);
    // A wait of zero still gives up the current frame: started in frame 0, the routine goes on in
    // frame 1.
    RunFrames(1);
    EXPECT_EQ(s->steps, (std::vector<long>{0, 1}));

    s->StartRoutine(s->UntilFlag());
    RunFrames(3);
    EXPECT_EQ(s->steps.size(), 2u);
    s->flag = true;
    RunFrames(1);
    EXPECT_EQ(s->steps.size(), 3u);
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerOrItsDeactivation) {
    engine::Object* a = engine::CreateObject("a");
    engine::Object* b = engine::CreateObject("b");
    auto* sa = a->AddComponent<Sequencer>();
    auto* sb = b->AddComponent<Sequencer>();
    RunFrames(1);
    sa->StartRoutine(sa->WaitingGameTime(0.1f));
    sb->StartRoutine(sb->WaitingGameTime(0.1f));
    // The object takes its component with it, so from here on the test reads the steps of sb and
    // leaves sa alone.
    engine::Destroy(a);
    b->SetActive(false);
    RunSeconds(1.0f);
    EXPECT_EQ(engine::Routines::Count(), 0u);
    EXPECT_EQ(sb->steps.size(), 1u);
    b->SetActive(true);
    RunSeconds(1.0f);
    EXPECT_EQ(sb->steps.size(), 1u) << "a stopped routine does not come back";
}

}  // namespace
