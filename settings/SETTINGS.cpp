/*
 * Reads and writes the player's settings and derives from them the volumes, level names and mode
 * rules that callers ask for. Firing options go through ReadFlag and WriteFlag, which keep a copy
 * in the context's SettingsCache; music and modes go to Prefs each time, and the sound-effects
 * level goes to a VPM setting. Both mode setters end in WriteMode, the one place that raises
 * ModeChanged. Stored numbers are brought into range when read, so callers needn't check the modes
 * or the music level.
 */
#include "settings/SETTINGS.h"

#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "settings/ProductConfiguration.h"
#include "varpod/VPM.h"

#include <algorithm>
#include <stdexcept>

SettingsCache& SettingsCache::Get() { return engine::Context::Current().Get<SettingsCache>(); }

using engine::Prefs;

namespace {

// Must equal the initial values in SettingsCache, or ReadFlag would take an unread copy for a
// stored one.
constexpr int kNotRead           = -1;
constexpr int kAutofireDefault   = 0;
constexpr int kRepeatfireDefault = 1;
constexpr int kSelectFrom4Count  = 4;
constexpr int kThirdBit          = 1;
constexpr int kSkarversBit       = 2;

// Stored modes: anything below 2 is the first mode, 2 and above the second.
int Normalised(int stored) { return stored < 2 ? 1 : 2; }

int ClampedToRange(int value, int first, int last) { return value < first ? first : (value > last ? last : value); }

}  // namespace

// ---- firing options

bool SETTINGS::ReadFlag(int& copy, const char* key, int defaultValue) {
    // Only the first call in a context reaches the store. A later write to the key that bypasses
    // WriteFlag goes unseen, because the copy wins from then on.
    if (copy == kNotRead) copy = Prefs::GetInt(key, defaultValue);
    return copy != 0;
}

void SETTINGS::WriteFlag(int& copy, const char* key, bool value) {
    copy = value ? 1 : 0;
    Prefs::SetInt(key, copy);
}

bool SETTINGS::AutofireEnabled() { return ReadFlag(_AutofireEnabledInt, s_AutofireEnabledInt, kAutofireDefault); }
void SETTINGS::SetAutofireEnabled(bool enabled) { WriteFlag(_AutofireEnabledInt, s_AutofireEnabledInt, enabled); }
bool SETTINGS::RepeatfireEnabled() { return ReadFlag(_RepeatfireEnabledInt, s_RepeatfireEnabledInt, kRepeatfireDefault); }
void SETTINGS::SetRepeatfireEnabled(bool enabled) { WriteFlag(_RepeatfireEnabledInt, s_RepeatfireEnabledInt, enabled); }

bool SETTINGS::IsChargeableGunEnabled() { return IsZunnGameModeSkarvers(); }
// The chargeable gun excludes both automatic firing modes, so in the campaign the stored options
// stay as they are but don't apply.
bool SETTINGS::IsAutoFireAvailable() { return !IsChargeableGunEnabled(); }
bool SETTINGS::IsRepeatFireAvailable() { return !IsChargeableGunEnabled(); }

// ---- sound effects

int SETTINGS::SFXValue() {
    // Without the definition (a damaged install) the level reads as off rather than failing.
    const auto varpod = VPM::Settings::AudioSFX();
    return varpod ? varpod->iValue() : 0;
}

void SETTINGS::SetSFXValue(int level) {
    // Without the definition the level is dropped, and SFXValue keeps returning 0.
    if (const auto varpod = VPM::Settings::AudioSFX()) varpod->SetiValue(level);
}

std::string SETTINGS::SFXLevels(int level4) {
    switch (level4) {
        case 0: return "OFF";
        case 1: return "LOW";
        case 2: return "MED";
        default: return "HIGH";
    }
}

std::string SETTINGS::SFXLevel() { return SFXLevels(SFXValue()); }
bool SETTINGS::EnableSFX() { return SFXValue() > 0; }

float SETTINGS::SFXVolume() {
    const int level = SFXValue();
    // A level outside the table plays at full volume, in line with SFXLevels, which names any
    // level above 2 "HIGH". Level 2 gives 0.3.
    return (level < 0 || level >= static_cast<int>(SFXVolumes.size())) ? 1.0f : SFXVolumes[static_cast<size_t>(level)];
}

// ---- music

int SETTINGS::MusicValue() {
    const int level = Prefs::GetInt(s_MusicLevel, MusicDefaultLevel);
    // A stored level outside 0..3 reads as the default, so MusicVolume can index its table
    // unchecked. A stored 7 reads as 2, whereas SetMusicValue(7) stores 3.
    return level >= 0 && level < NumSFXLevels ? level : MusicDefaultLevel;
}

void SETTINGS::SetMusicValue(int level) { Prefs::SetInt(s_MusicLevel, std::clamp(level, 0, NumSFXLevels - 1)); }
std::string SETTINGS::MusicLevel() { return SFXLevels(MusicValue()); }
bool SETTINGS::EnableMusic() { return MusicValue() > 0; }
float SETTINGS::MusicVolume() { return MusicVolumes[static_cast<size_t>(MusicValue())]; }

void SETTINGS::CycleMusicLevel() {
    // Wraps after the loudest level: 2 goes to 3, then 3 goes to 0, which is off.
    const int next = MusicValue() + 1;
    SetMusicValue(next < NumSFXLevels ? next : 0);
}

void SETTINGS::CycleSFXLevel() {
    const int next = SFXValue() + 1;
    SetSFXValue(next < NumSFXLevels ? next : 0);
}

// ---- modes

ZunnGameMode SETTINGS::zunnGameMode() {
    // Returns before touching the store, so a campaign choice saved earlier survives while the
    // switch is off.
    if (!ProductConfiguration::EnableSkarvers) return ZunnGameMode::ARCADE;
    if (!Prefs::HasKey(s_ZunnGameMode)) Prefs::SetInt(s_ZunnGameMode, static_cast<int>(ChooseDefaultZunnGameMode()));
    return static_cast<ZunnGameMode>(Normalised(Prefs::GetInt(s_ZunnGameMode)));
}

ZunnViewMode SETTINGS::zunnViewMode() {
    // The default is picked at random, so it is stored on first read; otherwise the view could
    // differ from one call to the next.
    if (!Prefs::HasKey(s_ZunnViewMode)) Prefs::SetInt(s_ZunnViewMode, static_cast<int>(ChooseDefaultZunnViewMode()));
    return static_cast<ZunnViewMode>(Normalised(Prefs::GetInt(s_ZunnViewMode)));
}

void SETTINGS::WriteMode(const char* key, int normalised, int current) {
    // Setting the mode already in force raises nothing. Otherwise the store is written before the
    // event, so handlers that ask for the mode get the new one.
    if (normalised == current) return;
    Prefs::SetInt(key, normalised);
    ModeChanged.Raise();
}

void SETTINGS::SetzunnGameMode(ZunnGameMode mode) {
    // INVALID doesn't mean the current mode here: 0 normalises to 1, ARCADE.
    WriteMode(s_ZunnGameMode, Normalised(static_cast<int>(mode)), static_cast<int>(zunnGameMode()));
}

void SETTINGS::SetzunnViewMode(ZunnViewMode mode) {
    // With no view stored yet, asking for the current one first stores a random pick, and the new
    // mode is compared with that.
    WriteMode(s_ZunnViewMode, Normalised(static_cast<int>(mode)), static_cast<int>(zunnViewMode()));
}

bool SETTINGS::IsZunnGameModeArcade() { return zunnGameMode() == ZunnGameMode::ARCADE; }
bool SETTINGS::IsZunnGameModeSkarvers() { return zunnGameMode() == ZunnGameMode::SKARVERS; }
bool SETTINGS::IsThirdPersonCameraMode() { return zunnViewMode() == ZunnViewMode::THIRD; }
void SETTINGS::SetThirdPersonCameraMode(bool third) { SetzunnViewMode(third ? ZunnViewMode::THIRD : ZunnViewMode::BASIC); }
bool SETTINGS::DoesModeHaveShields() { return IsZunnGameModeSkarvers(); }
int  SETTINGS::GetStartingLifeCount() { return IsZunnGameModeSkarvers() ? SkarversStartingLives : ArcadeStartingLives; }

ZunnGameMode SETTINGS::ChooseDefaultZunnGameMode() { return ZunnGameMode::ARCADE; }

ZunnViewMode SETTINGS::ChooseDefaultZunnViewMode() {
    const int pick = engine::Random::IntBelow(0, static_cast<int>(RandomStartingViewModes.size()));
    return RandomStartingViewModes[static_cast<size_t>(pick)];
}

// Changes only the caller's variable and stores nothing: INVALID (0) becomes ARCADE, MAXIMUM (3)
// becomes SKARVERS.
void SETTINGS::ConstrainZunnGameMode(ZunnGameMode& gameMode) {
    gameMode = static_cast<ZunnGameMode>(ClampedToRange(static_cast<int>(gameMode),
                                                        static_cast<int>(ProductConfiguration::ZunnGameMode_FIRST),
                                                        static_cast<int>(ProductConfiguration::ZunnGameMode_LAST)));
}

void SETTINGS::ConstrainZunnViewMode(ZunnViewMode& viewMode) {
    viewMode = static_cast<ZunnViewMode>(ClampedToRange(static_cast<int>(viewMode),
                                                        static_cast<int>(ProductConfiguration::ZunnViewMode_FIRST),
                                                        static_cast<int>(ProductConfiguration::ZunnViewMode_LAST)));
}

int SETTINGS::CombineModesToSelectFrom4(ZunnViewMode viewMode, ZunnGameMode gameMode) {
    if (viewMode == ZunnViewMode::INVALID) viewMode = zunnViewMode();
    if (gameMode == ZunnGameMode::INVALID) gameMode = zunnGameMode();
    // The campaign in the third-person view gives 2 + 1 = 3; arcade in the basic view gives 0.
    return (gameMode == ZunnGameMode::SKARVERS ? kSkarversBit : 0) + (viewMode == ZunnViewMode::THIRD ? kThirdBit : 0);
}

void SETTINGS::DriveViewAndGameViaSelectFrom4(int cursorfrom4) {
    // Checked before either setter runs, so a bad index leaves both modes unchanged.
    if (cursorfrom4 < 0 || cursorfrom4 >= kSelectFrom4Count)
        throw std::invalid_argument("SETTINGS.DriveViewAndGameViaSelectFrom4( " + std::to_string(cursorfrom4) + ");");
    // Each setter raises ModeChanged by itself. Going from 1 to 2 changes both modes, so handlers
    // run twice, first with the new view and the old game mode.
    SetzunnViewMode((cursorfrom4 & kThirdBit) ? ZunnViewMode::THIRD : ZunnViewMode::BASIC);
    SetzunnGameMode((cursorfrom4 & kSkarversBit) ? ZunnGameMode::SKARVERS : ZunnGameMode::ARCADE);
}

void SETTINGS::CycleViewModeAndOrGameMode() {
    // With the campaign on, the steps run 0, 1, 2, 3 and back to 0. With it off the game mode is
    // fixed, so only the view flips.
    if (ProductConfiguration::EnableSkarvers) {
        DriveViewAndGameViaSelectFrom4(
            (CombineModesToSelectFrom4(ZunnViewMode::INVALID, ZunnGameMode::INVALID) + 1) % kSelectFrom4Count);
        return;
    }
    SetThirdPersonCameraMode(!IsThirdPersonCameraMode());
}

