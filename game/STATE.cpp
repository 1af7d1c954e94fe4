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

int  STATE::score = 0;
int  STATE::wave = 0;
int  STATE::ships = 0;
int  STATE::bonus = STATE::StartingBonus;
int  STATE::boninc = STATE::StartingBonus;
int  STATE::extrapoints = 0;
int  STATE::PerfectWaveBonus = 0;
bool STATE::YouDiedThisWave = false;
int  STATE::_multiplier = 1;
int  STATE::_shotlevel = 1;

int STATE::PowerupsThisGame = 0;
int STATE::PowerupsThisLife = 0;
int STATE::PowerupsHighwater = 0;
int STATE::GoodsDroppedThisWave = 0;

float STATE::Gunenergy = 0.0f;
float STATE::Shields = 0.0f;
float STATE::Fuel = STATE::MaxFuel;

engine::Ref<PlayerController1> STATE::pc1;
bool STATE::IsAttractMode = false;
bool STATE::IsInActualGame = false;
bool STATE::PlayGameOverAudioInHighscores = false;
int  STATE::playerGalaxyX = 0;
int  STATE::playerGalaxyY = 0;
engine::Ref<SkarversGameController> STATE::RGC;

bool  STATE::IsCommandingAbsoluteRotation = false;
float STATE::CommandedAbsoluteAngle = 0.0f;
float STATE::CommandedRelativeRotation = 0.0f;
float STATE::CommandedRotationStrength = 0.0f;
float STATE::CommandedThrust = 0.0f;
bool  STATE::CommandedFire1 = false;
bool  STATE::CommandedFire1Previous = false;
bool  STATE::CommandedPhaze = false;

float STATE::TimeSinceLastShot = 0.0f;
bool  STATE::ChargingFire1ForExternalUse = false;
float STATE::Fire1ChargeLevel = 0.0f;
float STATE::PostFireSparking = 0.0f;

GuiRect STATE::r_pause_area{};
const glm::vec4 STATE::uibuttonColorGraphics{0.7f, 0.7f, 0.7f, 1.0f};
const glm::vec4 STATE::uibuttonColorText{0.5f, 0.5f, 0.5f, 1.0f};
const glm::vec4 STATE::Color_Selected{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const glm::vec4 STATE::Color_Deselected{0.7f, 0.7f, 0.7f, 1.0f};

int STATE::gamesOver = 0;

std::unique_ptr<CounterSet> STATE::_cs_thisgame;
std::unique_ptr<CounterSet> STATE::_cs_alltime;

namespace {

// Stores the clamped value back, so a later read of the raw field sees it too.
int ClampInPlace(int& value, int lo, int hi) {
    value = std::clamp(value, lo, hi);
    return value;
}

}  // namespace

// ---- derived properties ----

int  STATE::multiplier() { return ClampInPlace(_multiplier, 1, MAXMULTIPLIER); }
void STATE::SetMultiplier(int value) { _multiplier = value; ClampInPlace(_multiplier, 1, MAXMULTIPLIER); }
int  STATE::shotlevel() { return ClampInPlace(_shotlevel, 1, MAXSHOTLEVEL); }
void STATE::SetShotlevel(int value) { _shotlevel = value; ClampInPlace(_shotlevel, 1, MAXSHOTLEVEL); }

int STATE::MAXSHOTS() {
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

bool STATE::IsCommandingThrust() { return CommandedThrust > 0.1f || CommandedThrust < -0.1f; }

int STATE::ScreenMinimumDimension() {
    const auto& platform = engine::Platform::Get();
    return std::min(platform.ScreenWidth(), platform.ScreenHeight());
}

std::string STATE::s_PauseButtonTextString() {
    const configure& config = configure::Instance();
    if (config.TV) return "";
    if (config.hasTouch()) return "tap here to pause\ntap ship to phase";
    const std::string pause = GameEvents::PauseKeyName ? GameEvents::PauseKeyName() : "ESC";
    const std::string phase = GameEvents::PhaseKeyName ? GameEvents::PhaseKeyName() : "TAB";
    return "press " + pause + " to pause\npress " + phase + " to phase";
}

std::string STATE::s_LastArcadeScore() { return std::string(ModeBoard::Current().prefix) + s_LastArcadeScoreSuffix; }

// ---- scoring and awards ----

void STATE::AddScore(int points) {
    const int gained = points * multiplier();
    score += gained;
    cs_thisgame().points_scored += gained;
    // One ship per call at most: a score that jumped two thresholds gets the second on a later call.
    if (score >= bonus) {
        AwardBonusShip();
        bonus += boninc;
        boninc += BonincGrowth;
    }
}

void STATE::AwardBonusShip() {
    ships += 1;
    AUDIO::Play(s_BonusShipSound, false, 1.0f);
}

void STATE::AwardMultiplier() {
    SetMultiplier(multiplier() + 1);
    GameEvents::Message.Raise("ALL POINTS " + std::to_string(multiplier()) + "x!", GameEvents::LineForPowerups);
    AUDIO::Vocoder("multiplier");
}

void STATE::AwardShotPowerup() {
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
void STATE::AddShields(float amount) { Shields = std::min(Shields + amount, MaxShields); }

bool STATE::ConsumeShields(float amount) {
    Shields -= amount;
    if (Shields >= 0.0f) return true;
    Shields = 0.0f;
    return false;
}

void STATE::ConsumeFuel(float amount) {
    if (SETTINGS::IsZunnGameModeArcade()) return;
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
    Setcs_thisgame(nullptr);
    PowerupsThisGame = 0;
    PowerupsThisLife = 0;
    PowerupsHighwater = 0;
    YouDiedThisWave = false;
    PerfectWaveBonus = 0;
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
    engine::Prefs::SaveLastGood();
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
    if (IsRunning()) cs_thisgame().time_played += engine::Time::DeltaTime();
}

void STATE::LoadLastAttainedScore() { score = engine::Prefs::GetInt(s_LastArcadeScore(), 0); }
void STATE::SaveLastArcadeScore() { engine::Prefs::SetInt(s_LastArcadeScore(), score); }

CounterSet& STATE::cs_thisgame() {
    if (!_cs_thisgame) _cs_thisgame = std::make_unique<CounterSet>();
    return *_cs_thisgame;
}

void STATE::Setcs_thisgame(std::nullptr_t) { _cs_thisgame.reset(); }

CounterSet& STATE::cs_alltime() {
    if (!_cs_alltime) _cs_alltime = std::make_unique<CounterSet>(CounterSet::s_prefix_alltime);
    return *_cs_alltime;
}

// ---- screen ----

void STATE::SetPauseAreaRectangle(const GuiRect& r) {
    r_pause_area = r;
    r_pause_area.y = 0.0f;
    r_pause_area.height = r.height * 2.0f;
}

// ---- utilities ----

float STATE::FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec3(a.x, 0.0f, a.z) - glm::vec3(b.x, 0.0f, b.z));
}

engine::Object* STATE::FindChild(engine::Object* root, const std::string& name) {
    return root ? root->FindChild(name) : nullptr;
}

void STATE::ResetForTests() {
    score = 0; wave = 0; ships = 0;
    bonus = StartingBonus; boninc = StartingBonus;
    extrapoints = 0; PerfectWaveBonus = 0; YouDiedThisWave = false;
    _multiplier = 1; _shotlevel = 1;
    PowerupsThisGame = PowerupsThisLife = PowerupsHighwater = GoodsDroppedThisWave = 0;
    Gunenergy = 0.0f; Shields = 0.0f; Fuel = MaxFuel;
    pc1 = {}; RGC = {};
    IsAttractMode = false; IsInActualGame = false; PlayGameOverAudioInHighscores = false;
    playerGalaxyX = playerGalaxyY = 0;
    ZeroPlayerInputs(true);
    TimeSinceLastShot = 0.0f; ChargingFire1ForExternalUse = false;
    Fire1ChargeLevel = 0.0f; PostFireSparking = 0.0f;
    r_pause_area = {};
    gamesOver = 0;
    _cs_thisgame.reset();
    _cs_alltime.reset();
}
