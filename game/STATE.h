#pragma once

#include "engine/context/Context.h"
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

// The game in progress as the run holds it (a slot of the current context): score, waves, ships,
// awards, energies, statistics, this frame's commanded inputs, firing timers and the pause area;
// main thread only.
struct StateValues {
    static StateValues& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<StateValues, Member>;

    int score = 0;
    int wave = 0;
    int ships = 0;
    int bonus = 10000;  // STATE::StartingBonus
    int boninc = 10000;  // STATE::StartingBonus
    int extrapoints = 0;
    int PerfectWaveBonus = 0;
    bool YouDiedThisWave = false;
    int _multiplier = 1;
    int _shotlevel = 1;
    int PowerupsThisGame = 0;
    int PowerupsThisLife = 0;
    int PowerupsHighwater = 0;
    int GoodsDroppedThisWave = 0;
    float Gunenergy = 0.0f;
    float Shields = 0.0f;
    float Fuel = 100.0f;  // STATE::MaxFuel
    engine::Ref<PlayerController1> pc1{};
    bool IsAttractMode = false;
    bool IsInActualGame = false;
    bool PlayGameOverAudioInHighscores = false;
    int playerGalaxyX = 0;
    int playerGalaxyY = 0;
    engine::Ref<SkarversGameController> RGC{};
    bool IsCommandingAbsoluteRotation = false;
    float CommandedAbsoluteAngle = 0.0f;
    float CommandedRelativeRotation = 0.0f;
    float CommandedRotationStrength = 0.0f;
    float CommandedThrust = 0.0f;
    bool CommandedFire1 = false;
    bool CommandedFire1Previous = false;
    bool CommandedPhaze = false;
    float TimeSinceLastShot = 0.0f;
    bool ChargingFire1ForExternalUse = false;
    float Fire1ChargeLevel = 0.0f;
    float PostFireSparking = 0.0f;
    GuiRect r_pause_area{};
    int gamesOver = 0;
    std::unique_ptr<CounterSet> _cs_thisgame{};
    std::unique_ptr<CounterSet> _cs_alltime{};
};

// The rules' names for the game in progress; every field reads and writes the run's StateValues.
class STATE {
public:
    // Score, waves and ships
    static constexpr StateValues::Field<&StateValues::score> score{};
    static constexpr StateValues::Field<&StateValues::wave> wave{};
    static constexpr StateValues::Field<&StateValues::ships> ships{};
    static constexpr StateValues::Field<&StateValues::bonus> bonus{};
    static constexpr StateValues::Field<&StateValues::boninc> boninc{};
    static constexpr StateValues::Field<&StateValues::extrapoints> extrapoints{};
    static constexpr StateValues::Field<&StateValues::PerfectWaveBonus> PerfectWaveBonus{};
    static constexpr StateValues::Field<&StateValues::YouDiedThisWave> YouDiedThisWave{};
    static constexpr StateValues::Field<&StateValues::_multiplier> _multiplier{};
    static constexpr int MAXMULTIPLIER = 5;
    static constexpr StateValues::Field<&StateValues::_shotlevel> _shotlevel{};
    static constexpr int MAXSHOTLEVEL = 3;

    // Powerup bookkeeping
    static constexpr StateValues::Field<&StateValues::PowerupsThisGame> PowerupsThisGame{};
    static constexpr StateValues::Field<&StateValues::PowerupsThisLife> PowerupsThisLife{};
    static constexpr StateValues::Field<&StateValues::PowerupsHighwater> PowerupsHighwater{};
    static constexpr StateValues::Field<&StateValues::GoodsDroppedThisWave> GoodsDroppedThisWave{};
    static constexpr int MaxGoodsDroppedPerWave = 3;

    // Energies
    static constexpr StateValues::Field<&StateValues::Gunenergy> Gunenergy{};
    static constexpr float MaxGunenergy = 1.0f;
    static constexpr float MinAwardGunenergy = 0.05f;
    static constexpr float MaxAwardGunenergy = 0.25f;
    static constexpr StateValues::Field<&StateValues::Shields> Shields{};
    static constexpr float MaxShields = 1.0f;
    static constexpr float MinAwardShields = 0.05f;
    static constexpr float MaxAwardShields = 0.25f;
    static constexpr StateValues::Field<&StateValues::Fuel> Fuel{};
    static constexpr float MaxFuel = 100.0f;

    // Links and flags
    static constexpr StateValues::Field<&StateValues::pc1> pc1{};
    static constexpr StateValues::Field<&StateValues::IsAttractMode> IsAttractMode{};
    static constexpr StateValues::Field<&StateValues::IsInActualGame> IsInActualGame{};
    static constexpr StateValues::Field<&StateValues::PlayGameOverAudioInHighscores> PlayGameOverAudioInHighscores{};
    static constexpr StateValues::Field<&StateValues::playerGalaxyX> playerGalaxyX{};
    static constexpr StateValues::Field<&StateValues::playerGalaxyY> playerGalaxyY{};
    static constexpr StateValues::Field<&StateValues::RGC> RGC{};
    static constexpr float ExtraPercentageForLargeWrap = 1.0f;

    // Commanded inputs of the current frame
    static constexpr StateValues::Field<&StateValues::IsCommandingAbsoluteRotation> IsCommandingAbsoluteRotation{};
    static constexpr StateValues::Field<&StateValues::CommandedAbsoluteAngle> CommandedAbsoluteAngle{};
    static constexpr StateValues::Field<&StateValues::CommandedRelativeRotation> CommandedRelativeRotation{};
    static constexpr StateValues::Field<&StateValues::CommandedRotationStrength> CommandedRotationStrength{};
    static constexpr StateValues::Field<&StateValues::CommandedThrust> CommandedThrust{};
    static constexpr StateValues::Field<&StateValues::CommandedFire1> CommandedFire1{};
    static constexpr StateValues::Field<&StateValues::CommandedFire1Previous> CommandedFire1Previous{};
    static constexpr StateValues::Field<&StateValues::CommandedPhaze> CommandedPhaze{};

    // Firing state
    static constexpr StateValues::Field<&StateValues::TimeSinceLastShot> TimeSinceLastShot{};
    static constexpr float RepeatFireInterval = 0.3f;
    static constexpr StateValues::Field<&StateValues::ChargingFire1ForExternalUse> ChargingFire1ForExternalUse{};
    static constexpr StateValues::Field<&StateValues::Fire1ChargeLevel> Fire1ChargeLevel{};
    static constexpr StateValues::Field<&StateValues::PostFireSparking> PostFireSparking{};

    // Screen
    static constexpr StateValues::Field<&StateValues::r_pause_area> r_pause_area{};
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
    static void AwardWarpShip();     // a warp through a gate: one more ship, quietly
    static void UseShipForLaunch();  // the next ship leaves the reserve for the play field

    // Waves
    static void AdvanceWave();            // the next wave starts: its flags and drops anew, the count up
    static void SetAttractWave(int wave);  // the attract mode's rocks are of this wave

    // The high-score screen's game-over line and the score it erases
    static bool TakeGameOverAudio();    // true once after a game was lost
    static void CancelGameOverAudio();  // quitting is not losing: no game-over line
    static void ClearLastArcadeScore(); // the tables were erased: no last score either

    // Still pictures (the pose scenes)
    static void PoseScoreAndShips(int posedScore, int posedShips);
    static void PoseCharging(float level);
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
    static constexpr StateValues::Field<&StateValues::gamesOver> gamesOver{};

    // Start values and constants of the rules.
    static constexpr int   StartingBonus       = 10000;
    static constexpr int   BonincGrowth        = 10000;  // added to boninc after each extra ship
    static constexpr int   ShotsPerLevelBasic  = 3;
    static constexpr int   ShotsPerLevelThird  = 4;
    static constexpr const char* s_BonusShipSound  = "lunar020";
    static constexpr const char* s_LastArcadeScoreSuffix = "LastArcadeScore";
    static constexpr const char* s_HighscoresScene = SceneNames::Highscores;


private:
    static constexpr StateValues::Field<&StateValues::_cs_thisgame> _cs_thisgame{};
    static constexpr StateValues::Field<&StateValues::_cs_alltime> _cs_alltime{};
};
