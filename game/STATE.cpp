/*
 * Applies the rules for score, awards, energies, inputs and the start and end of a game to the
 * current context's StateValues; STATE itself holds only names and constants. InitGame sets up a
 * fresh game, MyUpdate counts its play time, and GameOver adds its counters to the all-time set,
 * saves the results and loads the next scene. Running out of fuel ends a game too, since
 * ConsumeFuel calls GameOver. The counter sets are made on first use.
 */
#include "game/STATE.h"

#include "engine/scene/SceneManager.h"

#include "audio/AUDIO.h"
#include "game/CounterSet.h"
#include "game/PlayerController1.h"
#include "game/Salvage.h"
#include "settings/configure.h"
#include "game/SceneHelper.h"
#include "game/GameEvents.h"
#include "game/SceneNames.h"
#include "settings/ModeBoard.h"
#include "settings/SETTINGS.h"

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"

#include <algorithm>

StateValues& StateValues::Get() { return engine::Context::Current().Get<StateValues>(); }







const glm::vec4 STATE::uibuttonColorGraphics{0.7f, 0.7f, 0.7f, 1.0f};
const glm::vec4 STATE::uibuttonColorText{0.5f, 0.5f, 0.5f, 1.0f};
const glm::vec4 STATE::Color_Selected{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const glm::vec4 STATE::Color_Deselected{0.7f, 0.7f, 0.7f, 1.0f};



namespace {

// Stores the clamped value back, so a later read of the raw field sees it too.
int ClampInPlace(int& value, int lo, int hi) {
    value = std::clamp(value, lo, hi);
    return value;
}

}  // namespace

// ---- derived properties ----

int  STATE::multiplier() { return ClampInPlace(_multiplier, 1, MAXMULTIPLIER); }
// Values out of range go to the nearest limit, 0 to 1 and 6 to 5, so AwardMultiplier can add 1
// without a check.
void STATE::SetMultiplier(int value) { _multiplier = value; ClampInPlace(_multiplier, 1, MAXMULTIPLIER); }
int  STATE::shotlevel() { return ClampInPlace(_shotlevel, 1, MAXSHOTLEVEL); }
void STATE::SetShotlevel(int value) { _shotlevel = value; ClampInPlace(_shotlevel, 1, MAXSHOTLEVEL); }

int STATE::MAXSHOTS() {
    // Levels 1 to 3 allow 3, 6 or 9 shots, or 4, 8 or 12 with the third-person camera.
    return shotlevel() * (SETTINGS::IsThirdPersonCameraMode() ? ShotsPerLevelThird : ShotsPerLevelBasic);
}

float STATE::MinimumGoodDropInterval() { return SETTINGS::IsThirdPersonCameraMode() ? 20.0f : 15.0f; }

int STATE::AsteroidsRequiredToContinueWave() {
    if (IsAttractMode) return 1;
    return SETTINGS::IsThirdPersonCameraMode() ? 5 : 1;
}

float STATE::WorldSizePercentageAboveViewport() {
    if (IsAttractMode) return 0.1f;
    return SETTINGS::IsThirdPersonCameraMode() ? 1.0f : 0.1f;
}

// Leaves a dead zone around zero: exactly 0.1 does not count, while the ship's exhaust lights for
// any nonzero command.
bool STATE::IsCommandingThrust() { return CommandedThrust > 0.1f || CommandedThrust < -0.1f; }

int STATE::ScreenMinimumDimension() {
    const auto& platform = engine::Platform::Get();
    return std::min(platform.ScreenWidth(), platform.ScreenHeight());
}

std::string STATE::s_PauseButtonTextString() {
    const configure& config = configure::Instance();
    if (config.TV) return "";
    if (config.hasTouch()) return "tap here to pause\ntap ship to phase";
    // The name functions may be unset; default key names are shown then.
    const std::string pause = GameEvents::PauseKeyName ? GameEvents::PauseKeyName() : "ESC";
    const std::string phase = GameEvents::PhaseKeyName ? GameEvents::PhaseKeyName() : "TAB";
    return "press " + pause + " to pause\npress " + phase + " to phase";
}

// The prefix is that of the mode current at the call, so a score is found again only under the
// prefix it was saved with.
std::string STATE::s_LastArcadeScore() { return std::string(ModeBoard::Current().prefix) + s_LastArcadeScoreSuffix; }

// ---- scoring and awards ----

void STATE::AddScore(int points) {
    const int gained = points * multiplier();
    score += gained;
    cs_thisgame().points_scored += gained;
    // One ship per call at most: a score that jumped two thresholds gets the second on a later call.
    if (score >= bonus) {
        AwardBonusShip();
        // bonus has to grow before boninc does: the thresholds are then 10000, 20000, 40000 and
        // 70000, with the gaps widening by 10000.
        bonus += boninc;
        boninc += BonincGrowth;
    }
}

void STATE::AwardBonusShip() {
    ships += 1;
    AUDIO::Play(s_BonusShipSound, false, 1.0f);
}

void STATE::AwardWarpShip() { ships += 1; }

void STATE::UseShipForLaunch() { ships -= 1; }

void STATE::AdvanceWave() {
    YouDiedThisWave = false;
    // InitGame leaves wave at 0, so the first advance starts wave 1 without counting a completed
    // one.
    if (wave > 0) cs_thisgame().waves_completed += 1;
    wave += 1;
    GoodsDroppedThisWave = 0;
}

void STATE::SetAttractWave(int attractWave) { wave = attractWave; }

bool STATE::TakeGameOverAudio() {
    const bool play = PlayGameOverAudioInHighscores;
    PlayGameOverAudioInHighscores = false;
    return play;
}

void STATE::CancelGameOverAudio() { PlayGameOverAudioInHighscores = false; }

void STATE::ClearLastArcadeScore() {
    // SaveLastArcadeScore stores the live score, so that has to be zeroed first.
    score = 0;
    SaveLastArcadeScore();
}

void STATE::PoseScoreAndShips(int posedScore, int posedShips) {
    score = posedScore;
    ships = posedShips;
}

void STATE::PoseCharging(float level) {
    // A live ship rewrites both values in AgeAndClearControlInputs, so the pose lasts only while
    // no ship is updating.
    ChargingFire1ForExternalUse = true;
    Fire1ChargeLevel = level;
}

void STATE::AwardMultiplier() {
    // At 5 the multiplier stays put, yet the message and the voice still come.
    SetMultiplier(multiplier() + 1);
    GameEvents::Message.Raise("ALL POINTS " + std::to_string(multiplier()) + "x!", GameEvents::LineForPowerups);
    AUDIO::Vocoder("multiplier");
}

void STATE::AwardShotPowerup() {
    // At level 3 the clamp keeps 3, so the triple-shot message is repeated.
    SetShotlevel(shotlevel() + 1);
    if (shotlevel() == 2) {
        GameEvents::Message.Raise("DOUBLE SHOTS!", GameEvents::LineForPowerups);
        AUDIO::Vocoder("double_shots");
    } else if (shotlevel() == 3) {
        GameEvents::Message.Raise("TRIPLE SHOTS!", GameEvents::LineForPowerups);
        AUDIO::Vocoder("triple_shots");
    }
}

// ---- energies ----

void STATE::AddGunenergy(float amount) { Gunenergy = std::min(Gunenergy + amount, MaxGunenergy); }
// Excess is lost: 0.9 plus 0.25 ends at 1.0.
void STATE::AddShields(float amount) { Shields = std::min(Shields + amount, MaxShields); }

bool STATE::ConsumeShields(float amount) {
    Shields -= amount;
    // Using the shields up exactly still counts as held: 0.5 less 0.5 returns true, while 0.3 less
    // 0.35 empties them and returns false.
    if (Shields >= 0.0f) return true;
    Shields = 0.0f;
    return false;
}

void STATE::ConsumeFuel(float amount) {
    if (SETTINGS::IsZunnGameModeArcade()) return;
    // The ship passes its smoothed thrust times dt, so a steady thrust of 1 empties a full tank in
    // about 100 seconds.
    Fuel -= amount;
    if (Fuel <= 0.0f) {
        Fuel = 0.0f;
        GameOver();
    }
}

// ---- inputs ----

void STATE::ZeroPlayerInputs(bool andPrevious) {
    IsCommandingAbsoluteRotation = false;
    CommandedAbsoluteAngle = 0.0f;
    CommandedRelativeRotation = 0.0f;
    CommandedRotationStrength = 0.0f;
    CommandedFire1 = false;
    CommandedThrust = 0.0f;
    CommandedPhaze = false;
    // The per-frame clearing keeps this one, since DecideToFire compares against it to detect
    // presses and releases.
    if (andPrevious) CommandedFire1Previous = false;
}

// ---- game clock ----

bool STATE::IsRunning() { return engine::Time::TimeScale() > 0.0f; }
void STATE::MasterSetRunning(bool running) { engine::Time::SetTimeScale(running ? 1.0f : 0.0f); }

// ---- game start and end ----

void STATE::InitGame() {
    wave = 0;
    ships = SETTINGS::GetStartingLifeCount();
    score = 0;
    bonus = StartingBonus;
    boninc = StartingBonus;
    IsAttractMode = false;
    // Deletes the set; the next cs_thisgame() call makes an empty one. A reference taken before
    // this must not be used afterwards.
    Setcs_thisgame(nullptr);
    PowerupsThisGame = 0;
    PowerupsThisLife = 0;
    PowerupsHighwater = 0;
    YouDiedThisWave = false;
    PerfectWaveBonus = 0;
    // score is already 0 here, so the last game's stored score is overwritten as soon as a new
    // game begins.
    SaveLastArcadeScore();
    GameEvents::GameBegan.Raise();
}

void STATE::GameOver() {
    IsInActualGame = false;
    Salvage::AddCounterSet(cs_thisgame());
    cs_alltime().Add(cs_thisgame());
    cs_alltime().Write(CounterSet::s_prefix_alltime);
    PlayGameOverAudioInHighscores = true;
    GameEvents::ScoreFinished.Raise(score);
    SaveLastArcadeScore();
    // Comes after the all-time counters and the score are written, so both are in place when it
    // runs.
    engine::Prefs::SaveLastGood();
    // A game that ends while the clock is stopped would otherwise leave the next scene frozen.
    engine::Time::SetTimeScale(1.0f);
    GameEvents::GameEnded.Raise();
    gamesOver += 1;
    if (configure::Instance().TV) SceneHelper::LoadTelevisionMenu();
    else if (engine::SceneManager::IsRegistered(s_HighscoresScene)) SceneHelper::LoadScene(s_HighscoresScene);
    // Without a high-score screen the finished game would stay on, and each further call would add its
    // counters to the all-time set again: a new game begins instead.
    else SceneHelper::LoadScene(SceneNames::Initgame);
}

void STATE::MyUpdate() {
    IsInActualGame = true;
    // Time spent with the clock stopped does not count as played.
    if (IsRunning()) cs_thisgame().time_played += engine::Time::DeltaTime();
}

// Replaces the live score, with 0 when none was stored.
void STATE::LoadLastAttainedScore() { score = engine::Prefs::GetInt(s_LastArcadeScore(), 0); }
void STATE::SaveLastArcadeScore() { engine::Prefs::SetInt(s_LastArcadeScore(), score); }

CounterSet& STATE::cs_thisgame() {
    std::unique_ptr<CounterSet>& counters = _cs_thisgame;
    if (!counters) counters = std::make_unique<CounterSet>();
    return *counters;
}

void STATE::Setcs_thisgame(std::nullptr_t) { _cs_thisgame().reset(); }

CounterSet& STATE::cs_alltime() {
    std::unique_ptr<CounterSet>& counters = _cs_alltime;
    // Uses the same prefix that GameOver writes the all-time counters under.
    if (!counters) counters = std::make_unique<CounterSet>(CounterSet::s_prefix_alltime);
    return *counters;
}

// ---- screen ----

void STATE::SetPauseAreaRectangle(const GuiRect& r) {
    GuiRect& area = r_pause_area;
    area = r;
    // The area is stretched to the top edge and doubled in height: a rectangle at y = 10 with
    // height 40 becomes 0 to 80.
    area.y = 0.0f;
    area.height = r.height * 2.0f;
}

// ---- utilities ----

float STATE::FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    // Height is ignored: (0, 5, 0) and (3, -2, 4) are 5 apart.
    return glm::length(glm::vec3(a.x, 0.0f, a.z) - glm::vec3(b.x, 0.0f, b.z));
}

engine::Object* STATE::FindChild(engine::Object* root, const std::string& name) {
    return root ? root->FindChild(name) : nullptr;
}

