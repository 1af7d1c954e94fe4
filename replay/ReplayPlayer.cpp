/*
 * Drives a fresh run from a recorded game through event listeners, a sector hook and the frame
 * loop's calls. Boot frames run at a fixed step until the game begins; from then on NextStep hands
 * out one recorded frame at a time. next_ is already one past the frame being played, so the
 * listeners, the hook and PollPlatform look at next_ - 1. Finish must be called after the last
 * step, since matches() stays false until then.
 */
#include "replay/ReplayPlayer.h"

#include "replay/ReplayHooks.h"
#include "replay/ReplayRecorder.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/GameEvents.h"
#include "game/GoodFactory.h"
#include "game/STATE.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"

#include <cstdio>

namespace replay {

namespace {

constexpr const char* kListener = "replay-player";
constexpr float kBootStep = 1.0f / 60.0f;

void Put(const Commands& c) {
    STATE::IsCommandingAbsoluteRotation = c.absolute;
    STATE::CommandedFire1 = c.fire;
    STATE::CommandedPhaze = c.phaze;
    STATE::CommandedAbsoluteAngle = c.absoluteAngle;
    STATE::CommandedRelativeRotation = c.relativeRotation;
    STATE::CommandedRotationStrength = c.rotationStrength;
    STATE::CommandedThrust = c.thrust;
}

// Seventeen significant digits let a double be read back to the same value.
std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

}  // namespace

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)) {
    GameEvents::ReplayDrives = true;
    GameEvents::GameBegan.Listen(kListener, [this] {
        // Only the first game of the run takes up the recorded state; a later start must not
        // rewind the generator and clocks.
        if (began_) return;
        began_ = true;
        engine::Random::SetState(replay_.random);
        engine::Time::SetTimeSinceStart(replay_.timeScaled, replay_.timeUnscaled);
        GoodFactory::timeOfLastZunnDrop1 = replay_.lastDropTime;
    });
    GameEvents::ShipReadsCommands.Listen(kListener, [this] {
        // The game begins during a boot frame, before NextStep has handed out a recorded one, so
        // next_ can still be 0 and next_ - 1 would wrap.
        if (!began_ || next_ == 0 || finished_) return;
        const Frame& f = replay_.frames[next_ - 1];
        readThisFrame_ = true;
        // The ship reads here but did not in the recording: note the difference and give it
        // neutral commands.
        if (!f.read) {
            Diverged(static_cast<long>(next_ - 1));
            Put(Commands{});
            return;
        }
        Put(f.commands);
    });
    ReplayHooks::ReplayedSector = [this](int& x, int& y) {
        if (!began_ || next_ == 0 || finished_) return false;
        const Frame& f = replay_.frames[next_ - 1];
        if (f.sectorX < 0) return false;
        x = f.sectorX;
        y = f.sectorY;
        return true;
    };
}

// The listeners and the hook capture this, so they must be gone before the object is.
ReplayPlayer::~ReplayPlayer() {
    GameEvents::ReplayDrives = false;
    GameEvents::GameBegan.Forget(kListener);
    GameEvents::ShipReadsCommands.Forget(kListener);
    ReplayHooks::ReplayedSector = nullptr;
}

void ReplayPlayer::ApplySettings() const {
    // The or only ever switches the campaign on; a replay without it leaves the present setting
    // alone.
    ProductConfiguration::EnableSkarvers = ProductConfiguration::EnableSkarvers || replay_.campaignSwitch;
    SETTINGS::SetzunnGameMode(static_cast<ZunnGameMode>(replay_.gameMode));
    SETTINGS::SetzunnViewMode(static_cast<ZunnViewMode>(replay_.viewMode));
    SETTINGS::SetAutofireEnabled(replay_.autofire);
    SETTINGS::SetRepeatfireEnabled(replay_.repeatfire);
}

// Runs after NextStep within a frame, replacing the scale set there with the one recorded once the
// platform's events were in.
void ReplayPlayer::PollPlatform() {
    if (!began_ || finished_ || next_ == 0) return;
    const Frame& f = replay_.frames[next_ - 1];
    engine::Time::SetTimeScale(f.liveScale);  // a window's lost focus here pauses only if it did then
    if (auto* platform = dynamic_cast<engine::HeadlessPlatform*>(&engine::Platform::Get()))
        if (f.width > 0 && f.height > 0) platform->SetScreenSize(f.width, f.height);
}

bool ReplayPlayer::NextStep(float& step) {
    if (finished_) return false;
    if (!began_) {
        // Calls 1 to 600 each give a boot step; the 601st gives up.
        if (++bootFrames_ > kMaxBootFrames) return false;
        step = kBootStep;
        return true;
    }
    if (next_ >= replay_.frames.size()) return false;  // Finish looks at the last frame
    // The previous frame can be judged only now: it was recorded as reading commands, yet no read
    // came. The flag must be checked before it is cleared for the next frame.
    if (next_ > 0 && replay_.frames[next_ - 1].read && !readThisFrame_) Diverged(static_cast<long>(next_ - 1));
    readThisFrame_ = false;
    const Frame& f = replay_.frames[next_++];
    engine::Time::SetTimeScale(f.scale);
    if (auto* platform = dynamic_cast<engine::HeadlessPlatform*>(&engine::Platform::Get()))
        if (f.width > 0 && f.height > 0) platform->SetScreenSize(f.width, f.height);
    step = f.step;
    return true;
}

void ReplayPlayer::Finish() {
    if (finished_) return;
    // No further NextStep will check the last frame, so the same test is made here.
    if (began_ && next_ > 0 && replay_.frames[next_ - 1].read && !readThisFrame_) Diverged(static_cast<long>(next_ - 1));
    // Set before the quit below, so that listeners called from it no longer touch the replay.
    finished_ = true;
    // Only a replay played to its last frame is quit; one stopped early keeps the state it
    // reached. The result is taken afterwards, so it includes whatever ending the game changes.
    if (began_ && next_ == replay_.frames.size() && replay_.ending == Ending::Quit) {
        STATE::MasterSetRunning(false);
        STATE::GameOver();
    }
    result_ = CurrentResult();
}

std::string ReplayPlayer::SummaryJson() const {
    std::string json = "{\"matches\": " + std::string(matches() ? "true" : "false");
    json += ", \"frames\": " + std::to_string(next_) + ", \"recorded_frames\": " + std::to_string(replay_.frames.size());
    json += ", \"recorded_score\": " + std::to_string(replay_.result.score);
    json += ", \"recorded_wave\": " + std::to_string(replay_.result.wave);
    json += ", \"score\": " + std::to_string(result_.score) + ", \"wave\": " + std::to_string(result_.wave);
    json += ", \"played_s\": " + Number(replay_.PlayedSeconds());
    json += ", \"ending\": \"" + std::string(replay_.ending == Ending::GameOver ? "game_over" : replay_.ending == Ending::Quit ? "quit" : "abandoned") + "\"";
    json += ", \"daily_day\": " + std::to_string(replay_.dailyDay);
    json += ", \"first_difference_frame\": " + std::to_string(firstDifference_);
    std::string build;
    // Dropping quotes, backslashes and anything outside printable ASCII lets the stamp go into the
    // JSON without escaping.
    for (char c : replay_.build)
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') build += c;
    json += ", \"build\": \"" + build + "\"}";
    return json;
}

}  // namespace replay
