#pragma once

#include "engine/context/Context.h"
#include "settings/ZunnGameMode.h"
#include "settings/ZunnViewMode.h"

#include "engine/core/Event.h"

#include <array>
#include <string>

// The firing options as read from the store so far: the run's (a slot of the current context).
struct SettingsCache {
    static SettingsCache& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<SettingsCache, Member>;

    int _AutofireEnabledInt = -1;    // -1 until first read
    int _RepeatfireEnabledInt = -1;  // -1 until first read
};

// The user's settings that survive a restart, and the game and view modes. Everything lives in the
// persistent store except the sound-effects level, which is the observable "Settings/AudioSFX". The
// firing options are read every frame, so they are kept in memory after the first read; the modes are
// read from the store on every call (it keeps its values in memory). Writes do not flush the store.
class SETTINGS {
public:
    // Firing options
    static bool AutofireEnabled();
    static void SetAutofireEnabled(bool enabled);
    static bool RepeatfireEnabled();
    static void SetRepeatfireEnabled(bool enabled);
    static bool IsChargeableGunEnabled();  // the campaign's gun
    static bool IsAutoFireAvailable();
    static bool IsRepeatFireAvailable();

    // Sound effects
    static constexpr int NumSFXLevels = 4;
    static int         SFXValue();
    static void        SetSFXValue(int level);
    static std::string SFXLevels(int level4);  // "OFF", "LOW", "MED", and "HIGH" for anything else
    static std::string SFXLevel();
    static bool        EnableSFX();
    static float       SFXVolume();
    static void        CycleSFXLevel();

    // Music: a level of its own, stored under s_MusicLevel (MusicDefaultLevel until chosen), named
    // with the same words as the sound-effects level
    static int         MusicValue();
    static void        SetMusicValue(int level);  // clamped to 0 .. NumSFXLevels - 1
    static std::string MusicLevel();
    static bool        EnableMusic();
    static float       MusicVolume();
    static void        CycleMusicLevel();

    // Modes
    static ZunnGameMode zunnGameMode();  // always ARCADE while the campaign is switched off
    static void         SetzunnGameMode(ZunnGameMode mode);
    // Raised when a mode setter stores a different mode: the score tables and the last score of the
    // new mode are read again by their layers.
    static constexpr engine::ContextEvent<> ModeChanged{};
    static ZunnViewMode zunnViewMode();
    static void         SetzunnViewMode(ZunnViewMode mode);
    static bool IsZunnGameModeArcade();
    static bool IsZunnGameModeSkarvers();
    static bool IsThirdPersonCameraMode();
    static void SetThirdPersonCameraMode(bool third);
    static bool DoesModeHaveShields();
    static int  GetStartingLifeCount();
    static ZunnGameMode ChooseDefaultZunnGameMode();
    static ZunnViewMode ChooseDefaultZunnViewMode();
    static void ConstrainZunnGameMode(ZunnGameMode& gameMode);
    static void ConstrainZunnViewMode(ZunnViewMode& viewMode);
    // The select-from-4 index: bit 0 the third-person view, bit 1 the campaign.
    static int  CombineModesToSelectFrom4(ZunnViewMode viewMode, ZunnGameMode gameMode);
    static void DriveViewAndGameViaSelectFrom4(int cursorfrom4);  // std::invalid_argument outside 0..3
    static void CycleViewModeAndOrGameMode();

    static constexpr const char* s_AutofireEnabledInt   = "AutofireEnabledInt";
    static constexpr const char* s_RepeatfireEnabledInt = "RepeatfireEnabledInt";
    static constexpr const char* s_ZunnGameMode         = "ZunnGameMode2";
    static constexpr const char* s_ZunnViewMode         = "ZunnViewMode2";
    static constexpr const char* s_MusicLevel           = "MusicLevel";
    static constexpr int         MusicDefaultLevel      = 2;

    static constexpr int ArcadeStartingLives   = 4;
    static constexpr int SkarversStartingLives = 1;

    static constexpr SettingsCache::Field<&SettingsCache::_AutofireEnabledInt> _AutofireEnabledInt{};    // -1 until first read
    static constexpr SettingsCache::Field<&SettingsCache::_RepeatfireEnabledInt> _RepeatfireEnabledInt{};  // -1 until first read
    static constexpr std::array<float, NumSFXLevels> SFXVolumes = {0.0f, 0.1f, 0.3f, 1.0f};
    static constexpr std::array<float, NumSFXLevels> MusicVolumes = {0.0f, 0.25f, 0.55f, 1.0f};
    static constexpr std::array<ZunnViewMode, 2> RandomStartingViewModes = {ZunnViewMode::BASIC, ZunnViewMode::THIRD};


private:
    static bool ReadFlag(int& copy, const char* key, int defaultValue);
    static void WriteFlag(int& copy, const char* key, bool value);
    static void WriteMode(const char* key, int normalised, int current);
};
