/*
 * Drives the components that write or poke a Varpod from lifecycle moments, a random timer,
 * animator states and animation events. A test sets a member up, steps the world by frames, and
 * compares how often the Varpod notified with the count expected at that point. Counts are looked
 * up by Varpod name, so loops that reuse a name take a baseline or clear the counts between
 * rounds. Values are checked beside the counts, because a poke notifies without a change.
 */
#include "varpod/BoundFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "varpod/VPAnimator.h"
#include "varpod/VPRandomIntervalPoker.h"
#include "varpod/VPSetValue.h"
#include "engine/time/Time.h"

#include <string>
#include <vector>

namespace {

using IntentBoundTest = BoundTest;

// Counts are cumulative. With creation and enable both set, activation writes twice, the first
// frame and the deactivation add nothing, and the reactivation adds the enable write again: 2, 2,
// 2, 3.
TEST_F(IntentBoundTest, SetValueWritesAtEachFlaggedMoment) {
    struct Case { bool creation, start, enable, disable; std::vector<int> writes; };
    // writes: the number of writes after activation, after the first frame, after deactivation, after reactivation.
    const Case cases[] = {
        {false, true, false, false, {0, 1, 1, 1}},
        {true, false, false, false, {1, 1, 1, 1}},
        {false, false, true, false, {1, 1, 1, 2}},
        {true, false, true, false, {2, 2, 2, 3}},
        {false, false, false, true, {0, 0, 1, 1}},
    };
    auto source = Var("Source", "from source");
    for (const Case& c : cases) {
        // A source Varpod changes what is written but not how often, so both rounds share one row
        // of counts.
        for (bool withSource : {false, true}) {
            auto target = Var("Target");
            const int before = Notified("Target");
            auto* m = Build<VPSetValue>("Setter", [&](VPSetValue& s) {
                s.targetVarpod = target;
                s.valueToSet = "fixed";
                if (withSource) s.sourceVarpod = source;
                s.SetDuringCreation = c.creation;
                s.SetDuringStart = c.start;
                s.SetDuringEnable = c.enable;
                s.SetDuringDisable = c.disable;
            });
            // Sampled before a frame runs, so a start write, which comes with the first frame, is
            // not in this number yet.
            std::vector<int> writes{Notified("Target") - before};
            RunFrames(1);
            writes.push_back(Notified("Target") - before);
            m->GetObject()->SetActive(false);
            writes.push_back(Notified("Target") - before);
            m->GetObject()->SetActive(true);
            // The extra frame would expose a second start write. The start-only row stays at 1, so
            // start happens once per object, not once per activation.
            RunFrames(1);
            writes.push_back(Notified("Target") - before);
            EXPECT_EQ(writes, c.writes) << c.creation << c.start << c.enable << c.disable;
            EXPECT_EQ(target->Value(), withSource ? "from source" : "fixed");
            world().Clear();
            target->OnChanged.Clear();
            notified_.clear();
        }
    }
}

// SetAtCreation moves the start write forward instead of adding one. With both flags set the
// counts are 2, 2, 3: creation and enable on activation, nothing at start, then one more enable.
// With SetWhenEnabled alone they are 1, 2, 3, as the start write still comes in the first frame.
TEST_F(IntentBoundTest, SetValueOnStartWritesAtCreationOrStartAndOnEveryActivation) {
    struct Case { bool atCreation, whenEnabled; std::vector<int> writes; };
    for (const Case& c : {Case{false, false, {0, 1, 1}}, Case{true, false, {1, 1, 1}}, Case{false, true, {1, 2, 3}},
                          Case{true, true, {2, 2, 3}}}) {
        auto v = Var("OnStart");
        auto* m = Build<VPSetValueOnStart>("Setter", [&](VPSetValueOnStart& s) {
            s.varpod = v;
            s.valueToSet = "7";
            s.SetAtCreation = c.atCreation;
            s.SetWhenEnabled = c.whenEnabled;
        });
        std::vector<int> writes{Notified("OnStart")};
        RunFrames(1);
        writes.push_back(Notified("OnStart"));
        m->GetObject()->SetActive(false);
        m->GetObject()->SetActive(true);
        RunFrames(1);
        writes.push_back(Notified("OnStart"));
        EXPECT_EQ(writes, c.writes) << c.atCreation << c.whenEnabled;
        EXPECT_EQ(v->Value(), "7");
        world().Clear();
        v->OnChanged.Clear();
        notified_.clear();
    }
}

TEST_F(IntentBoundTest, RandomPokerPausesFourToFifteenSecondsAndKeepsTheOvershoot) {
    auto v = Var("Poke", "same");
    auto* poker = Build<VPRandomIntervalPoker>("Poker", [&](VPRandomIntervalPoker& p) { p.VarpodToPokeRandomly = v; });
    std::vector<float> pauses;
    int seen = 0;
    float since = 0.0f;
    for (int frame = 0; frame < 60 * 60 * 20; ++frame) {
        RunFrames(1);
        since += kStep;
        if (Notified("Poke") != seen) {
            seen = Notified("Poke");
            pauses.push_back(since);
            since = 0.0f;
            // After a poke only the part of the frame beyond the interval may remain, which is
            // less than one step.
            EXPECT_LT(poker->age, kStep + 1e-4f) << "the overshoot stays in age";
        }
    }
    ASSERT_GT(pauses.size(), 100u);
    float sum = 0.0f;
    for (size_t i = 1; i < pauses.size(); ++i) {  // the first pause also holds the frame before start
        // Pauses are measured in whole frames and the overshoot shortens the next one, so a pause
        // can look up to one step shorter or longer than the interval drawn.
        EXPECT_GE(pauses[i], 4.0f - kStep);
        EXPECT_LE(pauses[i], 15.0f + kStep);
        sum += pauses[i];
    }
    // 9.5 is the midpoint of 4 and 15, the mean of an even draw. The divisor leaves out the
    // skipped first pause.
    EXPECT_NEAR(sum / static_cast<float>(pauses.size() - 1), 9.5f, 0.5f);
    EXPECT_EQ(v->Value(), "same") << "a poke does not change the value";

    // One long frame: the pause it overshoots is taken off the next one.
    poker->age = 0.0f;
    // A fixed interval replaces the random one, so the remainder below can be predicted.
    poker->interval = 4.0f;
    poker->Update();
    const int before = Notified("Poke");
    poker->age = 5.5f;
    // 5.5 plus this frame's delta passes 4, so there is one poke, and taking 4 off leaves 1.5 plus
    // the delta.
    poker->Update();
    EXPECT_EQ(Notified("Poke"), before + 1);
    EXPECT_NEAR(poker->age, 1.5f + engine::Time::DeltaTime(), 1e-4f);
}

TEST_F(IntentBoundTest, StateHooksSignalOnEntryAndExit) {
    // A null exited leaves the hook's own default text in place, while an empty string replaces it
    // and silences the exit.
    struct Case { const char* entered; const char* exited; bool ownTarget; std::vector<std::string> heard; };
    const Case cases[] = {
        {"", nullptr, false, {"Open.Exited"}},            // an empty entry value does nothing; the exit default
        {"DoorOpening", "", false, {"DoorOpening"}},     // an empty exit value does nothing
        {"In", "Out", true, {"In", "Out"}},
    };
    for (const Case& c : cases) {
        auto own = Var("Hook");
        std::vector<std::string> heard;
        const std::shared_ptr<Varpod> target = c.ownTarget ? own : VPM::UserIntent();
        target->OnChanged.Add(&heard, [&heard](Varpod& v) { heard.push_back(v.Value()); });
        auto* animator = engine::CreateObject("Door")->AddComponent<engine::Animator>();
        animator->AddState("Closed");
        animator->AddState("Open");
        auto* hook = animator->AddBehaviour<VPStateMachineHook>("Open");
        hook->valueStateEntered = c.entered;
        if (c.exited) hook->valueStateExited = c.exited;
        if (c.ownTarget) hook->vpStateEntered = hook->vpStateExited = own;
        RunFrames(1);
        animator->Play("Open");
        animator->Play("Closed");
        EXPECT_EQ(heard, c.heard) << c.entered;
        // The listener captures the local list by reference, so it has to go before the list
        // leaves scope at the end of the round.
        target->OnChanged.Remove(&heard);
        world().Clear();
    }
}

TEST_F(IntentBoundTest, AnimationEventsNotifyWithoutChangingTheValue) {
    auto v = Var("Beat", "x");
    auto* animator = engine::CreateObject("Drum")->AddComponent<engine::Animator>();
    animator->AddState("Play", 1.0f, true);
    auto* event = animator->GetObject()->AddComponent<VPAnimationEvent>();
    event->varpod = v;
    event->PokeAt(*animator, "Play", 0.5f);
    // The looping state lasts one second, so two seconds pass the 0.5 mark twice, at 0.5 and 1.5.
    RunSeconds(2.0f);
    EXPECT_EQ(Notified("Beat"), 2);
    EXPECT_EQ(v->Value(), "x");
    engine::Destroy(event);
    RunSeconds(1.0f);
    EXPECT_EQ(Notified("Beat"), 2) << "a removed event component is not called";
}

}  // namespace
