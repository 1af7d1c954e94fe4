#pragma once

#include <functional>
#include <string>

// Thirteen play counters. One set counts this game (memory only), another all time (persisted under
// "CounterSet_AllTime_" + each counter's key name).
class CounterSet {
public:
    int   points_scored              = 0;
    int   destroyed_saucers_small    = 0;
    int   destroyed_saucers_large    = 0;
    int   destroyed_asteroids_small  = 0;
    int   destroyed_asteroids_medium = 0;
    int   destroyed_asteroids_large  = 0;
    int   shots_fired                = 0;
    int   shots_hit                  = 0;
    int   waves_completed            = 0;
    int   powerups_collected         = 0;
    int   games_completed            = 0;
    int   phaze_use_count            = 0;
    float time_played                = 0.0f;  // seconds

    CounterSet() = default;                           // all 0, nothing read
    explicit CounterSet(const std::string& prefix);  // then Read(prefix)

    void Read(const std::string& prefix);   // an absent key reads as 0
    void Write(const std::string& prefix) const;
    void Add(const CounterSet& other);
    // Every counter with its key name, in the order above (reports, run summaries).
    void ForEachCounter(const std::function<void(const char* key, double value)>& visit) const;

    static constexpr const char* s_prefix_alltime = "CounterSet_AllTime_";

    static constexpr const char* s_PointsScored              = "points_scored";
    static constexpr const char* s_DestroyedSaucersSmall     = "destroyed_saucers_small";
    static constexpr const char* s_DestroyedSaucersLarge     = "destroyed_saucers_large";
    static constexpr const char* s_DestroyedAsteroidsSmall   = "destroyed_asteroids_small";
    static constexpr const char* s_DestroyedAsteroidsMedium  = "destroyed_asteroids_medium";
    static constexpr const char* s_DestroyedAsteroidsLarge   = "destroyed_asteroids_large";
    static constexpr const char* s_ShotsFired                = "shots_fired";
    static constexpr const char* s_ShotsHit                  = "shots_hit";
    static constexpr const char* s_WavesCompleted            = "waves_completed";
    static constexpr const char* s_PowerupsCollected         = "powerups_collected";
    static constexpr const char* s_GamesCompleted            = "games_completed";
    static constexpr const char* s_PhazeUseCount             = "phaze_use_count";
    static constexpr const char* s_TimePlayed                = "time_played";
};
