#pragma once

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

class PlayerController1;

// A pilot for soak runs, benchmarks and demos. It writes the ship commands of STATE the way an input
// component does: turns toward the rock it can hit soonest, fires when lined up, thrusts away from
// what comes too close, and phases out when a collision is imminent. Between games it starts the next
// one as a player would: by key presses through the high-score screen and the main menu, once the app
// has connected a key presser; without one it opens the next game itself. Deterministic: it draws no
// random numbers.
//
// A mode with a way out of the play scene (the campaign's warp gate) tells the pilot where it is
// through SetWayOut; once one opens, the pilot heads there, slows down on the way and coasts in. A mode
// that scores only saucers says so through SetSaucersFirst: then a saucer in sight is aimed at first.
class Autopilot : public engine::Component {
public:
    struct WayOut {
        glm::vec3 position{0.0f};
        float     radius = 0.0f;  // coasting starts inside this distance
    };

    static Autopilot* Create();  // a persistent object "Autopilot" carrying the pilot
    // Answers whether a way out is open and where; unset, there is none.
    static void SetWayOut(std::function<bool(WayOut&)> find);
    // Answers whether saucers come before rocks (a mode where only saucers count); unset, they don't.
    static void SetSaucersFirst(std::function<bool()> ask);

    // Where the pilot's key presses go: the app connects its scripted input (a press in the next frame).
    static void SetKeyPresser(std::function<void(engine::KeyCode)> press);

    void Update() override;

    // How far ahead a collision counts as imminent, and the phase-out's cool-down.
    static constexpr float kDangerHorizon   = 0.3f;
    static constexpr float kPhaseCooldown   = 12.0f;
    static constexpr float kAimTolerance    = 6.0f;   // degrees
    static constexpr float kFleeHorizon     = 0.25f;   // seconds to contact that make it turn and run
    static constexpr float kRestartDelay    = 3.0f;   // seconds of real time after a game over
    static constexpr float kGiveUpAfter     = 3.0f;   // seconds of shooting without a hit
    static constexpr float kRelocateTime    = 0.8f;
    static constexpr float kMenuPressDelay  = 1.0f;   // seconds of real time on a screen before a press
    // Heading for a way out: the speed wanted falls with the distance, so the ship arrives slowly
    // enough to be caught.
    static constexpr float kWayOutSpeedPerUnit = 0.45f;  // per second
    static constexpr float kWayOutMaxSpeed     = 14.0f;
    static constexpr float kWayOutMinSpeed     = 1.5f;
    static constexpr float kWayOutSlack        = 1.0f;   // speed error left alone
    static constexpr float kWayOutThrustCone   = 35.0f;  // degrees off the wanted course it still thrusts

private:
    struct Threat {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float     radius = 0.0f;
    };
    void Fly();
    bool HeadForWayOut(const PlayerController1& ship, bool fleeing);
    void KeepPlaying();
    void PressThroughMenus();
    static const engine::KeyCode* KeyTowardsANewGame(const std::string& scene);
    static long GameStartsSoFar();  // loads of the new-game scene
    static float TimeToContact(const glm::vec3& relPos, const glm::vec3& relVel, float reach);
    static float SignedAngle(float from, float to);

    float sincePhase_   = kPhaseCooldown;
    int   gamesOverSeen_ = 0;
    float sinceGameOver_ = -1.0f;
    bool  firePressed_  = false;
    int   lastHits_     = 0;
    float missingFor_   = 0.0f;
    float relocateFor_  = 0.0f;
    std::string menuScene_;
    float onMenuFor_    = 0.0f;
    long  gameStartsAtGameOver_ = 0;

    // The run's hands and way out (a slot of the current context), set by the registration.
    struct Hooks {
        std::function<void(engine::KeyCode)> keyPresser;
        std::function<bool(WayOut&)>         wayOut;
        std::function<bool()>                saucersFirst;
    };
    static Hooks& RunHooks();
};
