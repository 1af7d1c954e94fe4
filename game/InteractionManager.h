#pragma once

#include "engine/context/Context.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

class ShotController;

// The play scene's lists of world objects and the wave timers: the run's (a slot of the current
// context), read and written through InteractionManager's names.
struct InteractionLists {
    static InteractionLists& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<InteractionLists, Member>;

    using ObjectList = std::vector<engine::ObjectRef>;
    using ShotList   = std::vector<engine::Ref<ShotController>>;

    std::optional<ShotList>   shots{};
    std::optional<ObjectList> bombs{};
    std::optional<ObjectList> asteroids{};
    std::optional<ObjectList> goods{};
    std::optional<ObjectList> aliens{};
    float timeSinceNoPlayer = 0.0f;
    float timeSinceNoAsteroids = 0.0f;
    float timeSinceNoZunnSaucer = 0.0f;
    int zunnSaucerCountThisWave = 0;
};

// Runs the world of the play scene: one list per kind of world object, the collision pass between them
// and the ship (by distance: two objects touch when their centres are closer than the sum of their
// radii), the waves of rocks, the saucers of the arcade mode and the supply of ships.
//
// The lists hold handles to objects that own themselves; factories append to a list when it exists.
// An entry whose object has been removed reads null and is pruned by the manager. The lists are empty
// optionals outside the play scene (the attract mode makes its own rock list).
class InteractionManager : public engine::Component {
public:
    using ObjectList = InteractionLists::ObjectList;
    using ShotList   = InteractionLists::ShotList;

    static constexpr InteractionLists::Field<&InteractionLists::shots> shots{};
    static constexpr InteractionLists::Field<&InteractionLists::bombs> bombs{};
    static constexpr InteractionLists::Field<&InteractionLists::asteroids> asteroids{};
    static constexpr InteractionLists::Field<&InteractionLists::goods> goods{};
    static constexpr InteractionLists::Field<&InteractionLists::aliens> aliens{};

    static constexpr InteractionLists::Field<&InteractionLists::timeSinceNoPlayer> timeSinceNoPlayer{};
    static constexpr InteractionLists::Field<&InteractionLists::timeSinceNoAsteroids> timeSinceNoAsteroids{};
    static constexpr InteractionLists::Field<&InteractionLists::timeSinceNoZunnSaucer> timeSinceNoZunnSaucer{};
    static constexpr InteractionLists::Field<&InteractionLists::zunnSaucerCountThisWave> zunnSaucerCountThisWave{};

    static constexpr float TimeBeforePlayerAppears = 2.0f;
    static constexpr float TimeBeforePlayerArrives = 2.5f;     // the ship comes half a second after its effect
    static constexpr float DelayBeforeNextWave     = 1.0f;
    static constexpr float PowerupPullReach        = 4.0f;     // beyond contact
    static constexpr float PowerupPullSpeed        = 15.0f;    // units per second at zero distance

    static InteractionManager* Create();  // a new object "InteractionManager.Create();" carrying the manager
    static void InitGame();               // five new empty lists, timeSinceNoAsteroids = 0

    static bool KeepWaveGoingByWrappingRocks();
    static void RelocateAllBadThingsNearHere(const glm::vec3& pos, float distance);

    // Rocks of a new arcade wave before the third-person addition; repeats every 21 waves.
    static int ArcadeWaveRockCount(int wave);
    // Percent chance that the next arcade saucer is a small one.
    static int SmallSaucerChancePercent(int wave);

    // The per-frame steps, in the order the manager runs them.
    static void UpdateCollisions();
    static void UpdateBringInFreshAsteroids();
    static void UpdateBringInFreshZunnSaucers();
    static void UpdateBringInFreshPlayer();

    // Player shots whose objects are still present; 0 without a shot list.
    static int ShotsInFlight();

    // The collision radius of a world object: its sphere collider's radius, 0 without one.
    static float CollisionRadius(const engine::Object* object);

    void Start() override;
    void LateUpdate() override;  // after all movement, so hits use this frame's positions
    void OnDestroy() override;

};
