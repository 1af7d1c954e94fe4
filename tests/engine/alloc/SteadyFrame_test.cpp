// A steady frame must not touch the heap: the allocation counter of this executable stays still.
#include "AllocationCounter.h"

#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "fixture/EngineFixture.h"

namespace {

// Uses three kinds of per-frame work at once: a routine that resumes, Update and LateUpdate.
class Busy : public engine::Component {
public:
    void Start() override { StartRoutine(Tick()); }
    void Update() override { transform().Rotate({0.0f, 90.0f * engine::Time::DeltaTime(), 0.0f}); }
    void LateUpdate() override { ++late_; }
    engine::Routine Tick() {
        // Never finishes, so the same routine is resumed and none is started during the count.
        for (;;) co_await engine::NextFrame();
    }

private:
    long late_ = 0;
};

using SteadyFrameTest = EngineTest;

TEST_F(SteadyFrameTest, ASteadyFrameAllocatesNothing) {
    for (int i = 0; i < 200; ++i) engine::CreateObject("busy")->AddComponent<Busy>();
    // Lets Start run and buffers reach their size before counting.
    RunFrames(5);
    const size_t before = alloc_count::Allocations();
    // A counter stuck at zero would pass the last check without proving anything.
    ASSERT_GT(before, 0u) << "the counter must see the set-up allocations";
    RunFrames(120);
    EXPECT_EQ(alloc_count::Allocations() - before, 0u);
}

}  // namespace
