/*
 * Turns one game into a Replay by listening to the game's announcements and sampling the engine
 * once per frame. Begin resets the recording and captures the starting state; PollPlatform then
 * commits the frame it opened last time and opens the next, so what is announced between two polls
 * lands in the open frame. Finish commits what is still open, takes the result and moves the
 * recording to last_, from where it may go to the daily table, a file and onWritten. Apart from
 * GameBegan's, the listeners do nothing unless recording_ is set.
 */
#include "replay/ReplayRecorder.h"

#include "replay/DailyChallenge.h"
#include "replay/DailyTable.h"
#include "replay/ReplayHooks.h"
#include "replay/ReplayLibrary.h"

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/CounterSet.h"
#include "game/GameEvents.h"
#include "game/GoodFactory.h"
#include "game/STATE.h"
#include "online/BuildDate.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"
#include "settings/configure.h"

#include <ctime>
#include <memory>

namespace replay {

namespace {

constexpr const char* kListener = "replay-recorder";
constexpr float kLongAgo = -1.0e9f;

Commands CurrentCommands() {
    Commands c;
    c.absolute = STATE::IsCommandingAbsoluteRotation;
    c.fire = STATE::CommandedFire1;
    c.phaze = STATE::CommandedPhaze;
    c.absoluteAngle = STATE::CommandedAbsoluteAngle;
    c.relativeRotation = STATE::CommandedRelativeRotation;
    c.rotationStrength = STATE::CommandedRotationStrength;
    c.thrust = STATE::CommandedThrust;
    return c;
}

struct RunRecording {
    std::unique_ptr<ReplayRecorder> recorder;
};

std::string PlatformKind() {
    const configure& c = configure::Instance();
    return c.TV ? "tv" : c.PC ? "pc" : "touch";
}

}  // namespace

Result CurrentResult() {
    Result r;
    r.score = STATE::score;
    r.wave = STATE::wave;
    r.ships = STATE::ships;
    STATE::cs_thisgame().ForEachCounter([&r](const char* key, double value) { r.counters.emplace_back(key, value); });
    return r;
}

ReplayRecorder::ReplayRecorder(std::string folder) : folder_(std::move(folder)) {
    GameEvents::GameBegan.Listen(kListener, [this] { Begin(); });
    GameEvents::ShipReadsCommands.Listen(kListener, [this] {
        if (!recording_ || !frameOpen_) return;
        // The snapped values go back into STATE as well as into the frame, so code that reads the
        // commands after this gets the same numbers the replay holds.
        STATE::CommandedAbsoluteAngle = SnapCommand(STATE::CommandedAbsoluteAngle);
        STATE::CommandedRelativeRotation = SnapCommand(STATE::CommandedRelativeRotation);
        STATE::CommandedRotationStrength = SnapCommand(STATE::CommandedRotationStrength);
        STATE::CommandedThrust = SnapCommand(STATE::CommandedThrust);
        frame_.read = true;
        frame_.commands = CurrentCommands();
    });
    ReplayHooks::SectorEntered.Listen(kListener, [this](int x, int y) {
        if (!recording_ || !frameOpen_) return;
        frame_.sectorX = x;
        frame_.sectorY = y;
    });
    GameEvents::ScoreFinished.Listen(kListener, [this](int) {
        if (recording_) quit_ = !STATE::IsRunning();
    });
    GameEvents::GameEnded.Listen(kListener, [this] {
        // Only marks the end. The next poll finishes the game, so commands or a sector still
        // announced in this frame are kept with it.
        if (recording_) ended_ = true;
    });
    quitListener_ = engine::Platform::AddQuitListener([this] {
        if (!recording_) return;
        Finish(ended_ ? (quit_ ? Ending::Quit : Ending::GameOver) : Ending::Abandoned);
    });
}

ReplayRecorder* RunRecorder() {
    const RunRecording* run = engine::Context::Current().Find<RunRecording>();
    return run ? run->recorder.get() : nullptr;
}

ReplayRecorder& StartRunRecorder(std::string folder) {
    // Made before its slot: the slots of the hooks it joins are older, so they outlive it when the
    // context drops its slots newest first.
    auto recorder = std::make_unique<ReplayRecorder>(std::move(folder));
    RunRecording& run = engine::Context::Current().Get<RunRecording>();
    ENGINE_ASSERT("replay", !run.recorder);  // one recorder per run
    run.recorder = std::move(recorder);
    return *run.recorder;
}

ReplayRecorder::~ReplayRecorder() {  // in its run's context, leaving the hooks it joined there
    // The listeners hold this object's address, so any left behind would call into a destroyed
    // recorder.
    GameEvents::GameBegan.Forget(kListener);
    GameEvents::ShipReadsCommands.Forget(kListener);
    ReplayHooks::SectorEntered.Forget(kListener);
    GameEvents::ScoreFinished.Forget(kListener);
    GameEvents::GameEnded.Forget(kListener);
    engine::Platform::RemoveListener(quitListener_);
}

void ReplayRecorder::Begin() {
    // A game can begin before a poll has finished the last one. That one must be finished here,
    // ahead of the reset below, which would wipe its frames.
    if (recording_) Finish(ended_ ? (quit_ ? Ending::Quit : Ending::GameOver) : Ending::Abandoned);
    replay_ = Replay{};
    replay_.build = BuildDate::s_BuildDate;
    replay_.gameMode = static_cast<uint8_t>(SETTINGS::zunnGameMode());
    replay_.viewMode = static_cast<uint8_t>(SETTINGS::zunnViewMode());
    replay_.platform = PlatformKind();
    replay_.autofire = SETTINGS::AutofireEnabled();
    replay_.repeatfire = SETTINGS::RepeatfireEnabled();
    replay_.campaignSwitch = ProductConfiguration::EnableSkarvers;
    replay_.dailyDay = nextDaily_;
    if (nextDaily_ >= 0) {
        // The day's game for everyone: the generator from the date alone, no drop of an earlier game.
        engine::Random::Seed(DaySeed(nextDaily_));
        GoodFactory::timeOfLastZunnDrop1 = kLongAgo;
    }
    // Used up by this game, so the next one is ordinary unless SetNextDaily is called again.
    nextDaily_ = -1;
    replay_.recordedAt = static_cast<int64_t>(std::time(nullptr));
    // Read after the daily branch, so a daily replay holds the seeded generator's state, and
    // lastDropTime below holds the cleared drop time.
    engine::Random::GetState(replay_.random);
    replay_.timeScaled = engine::Time::TimeSinceStart();
    replay_.timeUnscaled = engine::Time::UnscaledTimeSinceStart();
    replay_.lastDropTime = GoodFactory::timeOfLastZunnDrop1;
    recording_ = true;
    frameOpen_ = ended_ = quit_ = false;
}

void ReplayRecorder::CommitFrame() {
    if (!frameOpen_) return;
    if (replay_.frames.size() >= Replay::kMaxFrames) {  // longer than a replay holds: this game is not kept
        engine::Log::Warning("replay", "the game is too long to keep as a replay");
        recording_ = false;
        frameOpen_ = false;
        return;
    }
    replay_.frames.push_back(frame_);
    frameOpen_ = false;
}

void ReplayRecorder::PollPlatform() {
    if (!recording_) return;
    // Comes before the test of ended_, so the frame in which the game ended is part of the replay.
    CommitFrame();
    if (ended_) {
        Finish(quit_ ? Ending::Quit : Ending::GameOver);
        return;
    }
    frame_ = Frame{};
    frame_.step = engine::Time::UnscaledDeltaTime();
    frame_.scale = engine::Time::FrameTimeScale();
    frame_.liveScale = engine::Time::TimeScale();
    frame_.width = engine::Platform::Get().ScreenWidth();
    frame_.height = engine::Platform::Get().ScreenHeight();
    frameOpen_ = true;
}

void ReplayRecorder::Finish(Ending ending) {
    // Takes in a frame still open at a quit or at a new game; when PollPlatform has just committed
    // it, this does nothing.
    CommitFrame();
    recording_ = false;
    replay_.ending = ending;
    replay_.result = CurrentResult();
    last_ = std::move(replay_);
    replay_ = Replay{};
    // Cleared first, so the early returns below leave "" for a game that was not written.
    lastPath_.clear();
    // Comes before the returns below: a daily quit with 0 points is recorded in the table though
    // no file is written, while an abandoned one is not recorded.
    if (last_.dailyDay >= 0 && ending != Ending::Abandoned) DailyTable::Record(last_.dailyDay, last_.result.score);
    // A game over with 0 points goes on to the save; a quit with 0 stops here, a quit with 10 goes
    // on.
    if (ending != Ending::GameOver && last_.result.score <= 0) return;  // quit or left before a point
    if (last_.frames.empty() || folder_.empty()) return;
    std::string error;
    lastPath_ = ReplayLibrary(folder_).Save(last_, error);
    if (lastPath_.empty()) {
        engine::Log::Warning("replay", "the game's replay was not kept: " + error);
        return;
    }
    engine::Log::Debug("replay", "kept " + lastPath_);
    if (onWritten) onWritten(last_, lastPath_);
}

}  // namespace replay
