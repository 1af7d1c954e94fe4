#pragma once

#include "game/SceneNames.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/gui/Rect.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>
#include <string>

class CounterSet;
class PlayerController1;
class SkarversGameController;

// A rectangle in GUI coordinates (origin top left, y down).
using GuiRect = engine::Rect;

// The game in progress: score, waves, ships, awards, energies, statistics, this frame's commanded
// inputs, firing timers and the pause area. Plain static state, read and written from the main thread.
class STATE {
public:
    // Score, waves and ships
    static int  score;
    static int  wave;
    static int  ships;
    static int  bonus;
    static int  boninc;
    static int  extrapoints;
    static int  PerfectWaveBonus;
    static bool YouDiedThisWave;
    static int  _multiplier;
    static constexpr int MAXMULTIPLIER = 5;
    static int  _shotlevel;
    static constexpr int MAXSHOTLEVEL = 3;

    // Powerup bookkeeping
    static int PowerupsThisGame;
    static int PowerupsThisLife;
    static int PowerupsHighwater;
    static int GoodsDroppedThisWave;
    static constexpr int MaxGoodsDroppedPerWave = 3;

    // Energies
    static float Gunenergy;
    static constexpr float MaxGunenergy = 1.0f;
    static constexpr float MinAwardGunenergy = 0.05f;
    static constexpr float MaxAwardGunenergy = 0.25f;
    static float Shields;
    static constexpr float MaxShields = 1.0f;
    static constexpr float MinAwardShields = 0.05f;
    static constexpr float MaxAwardShields = 0.25f;
    static float Fuel;
    static constexpr float MaxFuel = 100.0f;

    // Links and flags
    static engine::Ref<PlayerController1> pc1;
    static bool IsAttractMode;
    static bool IsInActualGame;
    static bool PlayGameOverAudioInHighscores;
    static int  playerGalaxyX;
    static int  playerGalaxyY;
    static engine::Ref<SkarversGameController> RGC;
    static constexpr float ExtraPercentageForLargeWrap = 1.0f;

    // Commanded inputs of the current frame
    static bool  IsCommandingAbsoluteRotation;
    static float CommandedAbsoluteAngle;
    static float CommandedRelativeRotation;
    static float CommandedRotationStrength;
    static float CommandedThrust;
    static bool  CommandedFire1;
    static bool  CommandedFire1Previous;
    static bool  CommandedPhaze;

    // Firing state
    static float TimeSinceLastShot;
    static constexpr float RepeatFireInterval = 0.3f;
    static bool  ChargingFire1ForExternalUse;
    static float Fire1ChargeLevel;
    static float PostFireSparking;

    // Screen
    static GuiRect r_pause_area;
    static const glm::vec4 uibuttonColorGraphics;
    static const glm::vec4 uibuttonColorText;

    // Derived properties
    static int   multiplier();
    static void  SetMultiplier(int value);
    static int   shotlevel();
    static void  SetShotlevel(int value);
    static int   MAXSHOTS();
    static float CurrentPlayerShotSpeed() { return 20.0f; }
    static float MinimumGoodDropInterval();
    static int   AsteroidsRequiredToContinueWave();
    static float WorldSizePercentageAboveViewport();
    static bool  IsCommandingThrust();
    static int   ScreenMinimumDimension();
    static const glm::vec4 Color_Selected;
    static const glm::vec4 Color_Deselected;
    static std::string s_PauseButtonTextString();  // "" on television (none)
    static std::string s_LastArcadeScore();

    // Scoring and awards
    static void AddScore(int points);
    static void AwardBonusShip();
    static void AwardMultiplier();
    static void AwardShotPowerup();

    // Energies
    static void AddGunenergy(float amount);
    static void AddShields(float amount);
    static bool ConsumeShields(float amount);
    static void ConsumeFuel(float amount);

    // Inputs
    static void ZeroPlayerInputs(bool andPrevious);

    // Game clock
    static bool IsRunning();
    static void MasterSetRunning(bool running);

    // Game start and end
    static void InitGame();
    static void GameOver();
    static void MyUpdate();
    static void LoadLastAttainedScore();
    static void SaveLastArcadeScore();
    static CounterSet& cs_thisgame();
    static void Setcs_thisgame(std::nullptr_t);  // discards this game's counters, whatever is given
    static CounterSet& cs_alltime();

    // Screen
    static void SetPauseAreaRectangle(const GuiRect& r);

    // Utilities
    static float FlatDistance(const glm::vec3& a, const glm::vec3& b);
    static engine::Object* FindChild(engine::Object* root, const std::string& name);

    // Game overs seen in this process (for run summaries).
    static int gamesOver;

    // Start values and constants of the rules.
    static constexpr int   StartingBonus       = 10000;
    static constexpr int   BonincGrowth        = 10000;  // added to boninc after each extra ship
    static constexpr int   ShotsPerLevelBasic  = 3;
    static constexpr int   ShotsPerLevelThird  = 4;
    static constexpr const char* s_BonusShipSound  = "lunar020";
    static constexpr const char* s_LastArcadeScoreSuffix = "LastArcadeScore";
    static constexpr const char* s_HighscoresScene = SceneNames::Highscores;

    static void ResetForTests();

private:
    static std::unique_ptr<CounterSet> _cs_thisgame;
    static std::unique_ptr<CounterSet> _cs_alltime;
};
