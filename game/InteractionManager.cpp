/*
 * Referees the play scene: each frame it resolves collisions, then brings in rocks, saucers and
 * the player's ship when their timers run out. It works on shared lists of object references that
 * exist from Start to OnDestroy, so code that may run outside that span tests a list before using
 * it. Collisions are gathered first and applied afterwards, and the ship is looked up again
 * between stages because an earlier blow may have removed it. Launches and the end of the game go
 * through STATE.
 */
#include "game/InteractionManager.h"

#include "audio/AUDIO.h"
#include "game/AlienFactory.h"
#include "game/AsteroidController.h"
#include "game/AsteroidFactory.h"
#include "game/CounterSet.h"
#include "game/Messages.h"
#include "game/PlaneOfActionManager.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "game/ShotController.h"
#include "game/GameEvents.h"
#include "settings/SETTINGS.h"

#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/render/Collider.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>
#include <vector>

InteractionLists& InteractionLists::Get() { return engine::Context::Current().Get<InteractionLists>(); }



namespace {

constexpr int   kCampaignWaveRocks = 10;
constexpr int   kThirdPersonExtraRocksMin = 2;
constexpr int   kThirdPersonExtraRocksMax = 4;
constexpr int   kPerfectWaveStep = 100;
constexpr int   kWaveMessageLine = 3;
constexpr int   kPerfectMessageLineThird = 4;
constexpr int   kPerfectMessageLineBasic = -1;
constexpr float kSaucerBaseDelay = 15.0f;
constexpr float kSaucerShortestDelay = 3.0f;
constexpr float kSaucerRandomDelayMax = 12.0f;
constexpr std::array<int, 5> kSmallSaucerChance{10, 35, 60, 80, 95};
constexpr float kRelocateLookAhead = 2.0f;   // seconds of a rock's path checked against the arrival point
constexpr float kRelocateTimeStep = 0.25f;
constexpr const char* kPickupSound = "pickup1";

// Drops references whose object is gone. The survivors keep their order, on which the choice of
// the first touching shot depends.
template <class List>
void Prune(List& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& ref) { return !ref; }), list.end());
}

glm::vec3 PositionOf(const engine::Object* object) { return object->transform().position(); }

// The ship when it can collide: present and not phased out.
PlayerController1* ActiveShip() {
    PlayerController1* ship = STATE::pc1().Get();
    return ship && ship->GetObject()->activeInHierarchy() ? ship : nullptr;
}

// Shots against one rock or saucer. Rocks count a touch as a hit; saucers need the shot strictly inside.
enum class Touch { Inclusive, Strict };

bool Touches(float distance, float reach, Touch rule) {
    return rule == Touch::Inclusive ? distance <= reach : distance < reach;
}

// This frame's contact of a rock or saucer, found before any is applied (as a physics step hands out its
// contact events after the step): the first shot in the list that touches it, and the ship if it rams
// it. A shot is not used up by its hit, so one shot hits every target it overlaps in the frame.
struct Contact {
    engine::ObjectRef target;
    ShotController*   shot   = nullptr;
    bool              rammed = false;
    glm::vec3         shipToTarget{0.0f};  // from the target to the ship, for the push of the blow
};

// Kept between frames so that the pass allocates nothing once it has seen its largest frame.
// Scratch lists of the collision pass, kept with the run so their capacity is reused.
struct Scratch {
    std::vector<Contact>         contacts;
    std::vector<engine::Object*> collected;
};
std::vector<Contact>&         Contacts() { return engine::Context::Current().Get<Scratch>().contacts; }
std::vector<engine::Object*>& Collected() { return engine::Context::Current().Get<Scratch>().collected; }

// Null means no shot touches the target. The shot list is dereferenced unchecked, so it must
// exist; UpdateCollisions makes sure of that before any pass.
ShotController* FirstShotTouching(const engine::Object* target, Touch rule) {
    const float r = InteractionManager::CollisionRadius(target);
    for (const auto& shotRef : *InteractionManager::shots) {
        ShotController* shot = shotRef.Get();
        if (!shot) continue;
        const float reach = r + InteractionManager::CollisionRadius(shot->GetObject());
        if (Touches(glm::length(PositionOf(target) - PositionOf(shot->GetObject())), reach, rule)) return shot;
    }
    return nullptr;
}

// Only measures and records, so each target is judged against the same positions. A null ship
// leaves rammed false, and a ram needs strict overlap whichever rule the shots follow.
void GatherContacts(const InteractionManager::ObjectList& targets, Touch rule, const PlayerController1* ship,
                    float shipRadius) {
    for (const engine::ObjectRef& ref : targets) {
        const engine::Object* target = ref.Get();
        if (!target) continue;
        Contact contact{ref, FirstShotTouching(target, rule)};
        if (ship) {
            contact.shipToTarget = PositionOf(ship->GetObject()) - PositionOf(target);
            contact.rammed = glm::length(contact.shipToTarget) < shipRadius + InteractionManager::CollisionRadius(target);
        }
        if (contact.shot || contact.rammed) Contacts().push_back(contact);
    }
}

// Rocks and saucers: the shot first, then a ram, which hurts the ship and destroys the target as if shot.
// Each target gets one YouWereShot however it was struck. A ship lost to an earlier contact of the frame
// rams nothing more.
template <class HitShip>
void ApplyContacts(HitShip hitShip) {
    for (const Contact& contact : Contacts()) {
        // The reference is resolved again here because an earlier contact's handlers may have
        // removed this target.
        engine::Object* target = contact.target.Get();
        if (!target) continue;
        if (contact.shot) {
            // Counts targets struck, not shots spent: one shot overlapping two rocks adds 2.
            STATE::cs_thisgame().shots_hit += 1;
            contact.shot->YouHitATarget();
        }
        PlayerController1* ship = contact.rammed ? ActiveShip() : nullptr;
        if (ship) hitShip(*ship, contact.shipToTarget);
        // A rock that was only rammed, by a ship already lost to an earlier contact, gets no
        // message and survives.
        if (contact.shot || ship) engine::Deliver(target, &IYouWereShot::YouWereShot);
    }
    Contacts().clear();
}

template <class HitShip>
void CollideTargets(const InteractionManager::ObjectList& targets, Touch rule, float shipRadius, HitShip hitShip) {
    // Handlers run while the separate contact list is walked, so one that adds to the target list
    // does not disturb the loop.
    GatherContacts(targets, rule, ActiveShip(), shipRadius);
    ApplyContacts(hitShip);
}

// Goods touching the ship are noted in the loop and delivered after it, so collection handlers
// never run while the goods list is being walked. Goods farther off but within reach are drawn
// toward the ship.
void CollectAndPullGoods(PlayerController1& ship, float c) {
    const float reach = c + InteractionManager::PowerupPullReach;
    for (const engine::ObjectRef& ref : *InteractionManager::goods) {
        engine::Object* good = ref.Get();
        if (!good) continue;
        const glm::vec3 d = PositionOf(ship.GetObject()) - PositionOf(good);
        const float distance = glm::length(d);
        if (distance < c + InteractionManager::CollisionRadius(good)) {
            Collected().push_back(good);
        } else if (distance < reach) {
            // The pull fades linearly with distance: at half the reach it is half of
            // PowerupPullSpeed, at the edge nothing. Goods closer than the two radii were handled
            // above, so with the factory's radius of 0.6 the division below never meets a zero
            // distance.
            const float speed = InteractionManager::PowerupPullSpeed * (1.0f - distance / reach);
            good->transform().Translate(d / distance * speed * engine::Time::DeltaTime());
        }
    }
    for (engine::Object* good : Collected()) {
        // The sound takes its place from the good, so this comes before the delivery that may
        // destroy it.
        AUDIO::PlaceAt(AUDIO::Play(kPickupSound, false, 1.0f), good->transform().position());
        STATE::cs_thisgame().powerups_collected += 1;
        engine::Deliver(good, &IYouWereCollected::YouWereCollected);
    }
    Collected().clear();
}

// At most one bomb strikes per frame; the return leaves other overlapping bombs to later frames.
// The vector handed to the ship points from the bomb to the ship.
void StrikeWithOneBomb(PlayerController1& ship, float c) {
    for (const engine::ObjectRef& ref : *InteractionManager::bombs) {
        engine::Object* bomb = ref.Get();
        if (!bomb) continue;
        const glm::vec3 d = PositionOf(ship.GetObject()) - PositionOf(bomb);
        if (glm::length(d) < c + InteractionManager::CollisionRadius(bomb)) {
            engine::Deliver(bomb, &IYouHitATarget::YouHitATarget);
            ship.YouWereShotByAnAlien(d);
            return;
        }
    }
}

bool AllListsPresent() {
    using IM = InteractionManager;
    return IM::shots && IM::bombs && IM::asteroids && IM::goods && IM::aliens;
}

void AwardPerfectWave() {
    AUDIO::VocoderNewWave();
    // The bonus grows before it is paid: starting from 0, two perfect waves pay 100 and then 200.
    STATE::PerfectWaveBonus += kPerfectWaveStep;
    STATE::AddScore(STATE::PerfectWaveBonus);
    const int line = SETTINGS::IsThirdPersonCameraMode() ? kPerfectMessageLineThird : kPerfectMessageLineBasic;
    GameEvents::Message.Raise("Perfect +" + std::to_string(STATE::PerfectWaveBonus) + "!", line);
}

// Arcade wave 1 has 4 rocks; the third-person camera adds 2 to 4, making 6 to 8.
int WaveRockCount() {
    int n = SETTINGS::IsZunnGameModeArcade() ? InteractionManager::ArcadeWaveRockCount(STATE::wave) : kCampaignWaveRocks;
    if (SETTINGS::IsThirdPersonCameraMode()) n += engine::Random::Int(kThirdPersonExtraRocksMin, kThirdPersonExtraRocksMax);
    return n;
}

// Whether a rock's path over the next seconds comes within distance of pos.
bool HeadsFor(engine::Object* rock, const glm::vec3& pos, float distance) {
    const AsteroidController* controller = rock->GetComponent<AsteroidController>();
    const glm::vec3 velocity = controller ? controller->velocity : glm::vec3(0.0f);
    // Samples a straight path at 0, 0.25 and so on up to 1.75 s, eight points in all; the 2 s end
    // is excluded. A rock without a controller is treated as standing still.
    for (float t = 0.0f; t < kRelocateLookAhead; t += kRelocateTimeStep)
        if (glm::length(PositionOf(rock) + velocity * t - pos) <= distance) return true;
    return false;
}

// The entries themselves stay in the list until a later Prune finds their objects gone.
void DestroyAll(InteractionManager::ObjectList& list) {
    Prune(list);
    for (const engine::ObjectRef& ref : list)
        if (engine::Object* object = ref.Get()) engine::Destroy(object);
}

}  // namespace

// ---- set-up ----

InteractionManager* InteractionManager::Create() {
    engine::Object* object = engine::CreateObject("InteractionManager.Create();");
    return object->AddComponent<InteractionManager>();
}

// Replaces each list with an empty one. With no rocks and the timer at 0, the first wave follows
// after DelayBeforeNextWave.
void InteractionManager::InitGame() {
    shots().emplace();
    bombs().emplace();
    asteroids().emplace();
    goods().emplace();
    aliens().emplace();
    timeSinceNoAsteroids = 0.0f;
}

void InteractionManager::Start() {
    STATE::pc1 = {};
    timeSinceNoPlayer = 0.0f;
    timeSinceNoZunnSaucer = 0.0f;
    zunnSaucerCountThisWave = 0;
    InitGame();
}

// Collisions come first because they also prune the lists: the wave and saucer steps take an empty
// list to mean that nothing is left alive.
void InteractionManager::LateUpdate() {
    UpdateCollisions();
    UpdateBringInFreshAsteroids();
    if (SETTINGS::IsZunnGameModeArcade()) UpdateBringInFreshZunnSaucers();
    UpdateBringInFreshPlayer();
}

// Taking the lists away, not just emptying them, is what tells the queries and factories that no
// play scene is running.
void InteractionManager::OnDestroy() {
    shots().reset();
    bombs().reset();
    asteroids().reset();
    goods().reset();
    aliens().reset();
    STATE::pc1 = {};
}

// ---- queries ----

float InteractionManager::CollisionRadius(const engine::Object* object) {
    const auto* sphere = object ? object->GetComponent<engine::SphereCollider>() : nullptr;
    return sphere ? sphere->radius : 0.0f;
}

// Counts live references only, since destroyed shots can linger in the list until the next prune.
int InteractionManager::ShotsInFlight() {
    if (!shots) return 0;
    return static_cast<int>(std::count_if(shots->begin(), shots->end(), [](const auto& ref) { return static_cast<bool>(ref); }));
}

bool InteractionManager::KeepWaveGoingByWrappingRocks() {
    if (!asteroids) return true;
    return static_cast<int>(asteroids->size()) >= STATE::AsteroidsRequiredToContinueWave();
}

// Wave 1 gives 3+1+0 = 4 rocks, wave 2 gives 3+2+2 = 7, wave 4 gives 3+1+6 = 10 and wave 5 only
// 3+2+1 = 6. From wave 1 on, the count stays within 3 to 11 and repeats every 21 waves.
int InteractionManager::ArcadeWaveRockCount(int wave) { return 3 + (wave % 3) + ((2 * (wave - 1)) % 7); }

// Wave 1 gives 10 percent and wave 5 or later 95; clamping also gives a wave of 0 the first entry.
int InteractionManager::SmallSaucerChancePercent(int wave) {
    const int index = std::clamp(wave - 1, 0, static_cast<int>(kSmallSaucerChance.size()) - 1);
    return kSmallSaucerChance[static_cast<size_t>(index)];
}

// ---- collisions ----

void InteractionManager::UpdateCollisions() {
    if (!AllListsPresent()) return;  // the lists come with the play scene; a rule test may run without them
    Prune(*shots);
    Prune(*bombs);
    Prune(*asteroids);
    Prune(*goods);
    Prune(*aliens);

    const PlayerController1* ship = ActiveShip();
    const float c = ship ? CollisionRadius(ship->GetObject()) : 0.0f;

    CollideTargets(*asteroids, Touch::Inclusive, c,
                   [](PlayerController1& s, const glm::vec3& d) { s.YouWereHitByARock(d); });
    Prune(*shots);
    CollideTargets(*aliens, Touch::Strict, c,
                   [](PlayerController1& s, const glm::vec3& d) { s.YouWereHitByAnAlien(d); });

    // Asked afresh, since the rock and saucer passes may have cost the ship. The radius measured
    // before them is still used.
    PlayerController1* survivor = ActiveShip();
    if (!survivor) return;  // the ship was lost in the collisions just run, or none is in play
    CollectAndPullGoods(*survivor, c);
    if ((survivor = ActiveShip())) StrikeWithOneBomb(*survivor, c);
}

// ---- waves ----

void InteractionManager::UpdateBringInFreshAsteroids() {
    if (!asteroids) return;
    // The timer advances only while no rock is left, so the delay runs from the moment the field
    // is found empty.
    if (asteroids->empty()) timeSinceNoAsteroids += engine::Time::DeltaTime();
    if (timeSinceNoAsteroids < DelayBeforeNextWave) return;

    const bool arcade = SETTINGS::IsZunnGameModeArcade();
    // Judged before AdvanceWave, while STATE still describes the wave just cleared. The test for a
    // wave above 0 keeps the opening of a game from paying a bonus.
    if (arcade && !STATE::YouDiedThisWave && STATE::wave > 0) AwardPerfectWave();
    STATE::AdvanceWave();
    zunnSaucerCountThisWave = 0;
    if (arcade) GameEvents::Message.Raise("WAVE " + std::to_string(STATE::wave) + "!", kWaveMessageLine);
    timeSinceNoAsteroids = 0.0f;

    const int n = WaveRockCount();
    for (int i = 0; i < n; ++i) AsteroidFactory::Create(AsteroidFactory::LARGE);
}

// ---- saucers ----

void InteractionManager::UpdateBringInFreshZunnSaucers() {
    if (!aliens) return;
    if (!aliens->empty()) {
        // A living saucer holds the timer at 0, so the wait for the next one starts only once the
        // list is empty.
        timeSinceNoZunnSaucer = 0.0f;
        return;
    }
    timeSinceNoZunnSaucer += engine::Time::DeltaTime();
    // The first saucer of a wave waits 15 s. In wave 3 after two saucers the wait is 15 - 6 = 9 s;
    // in wave 4 after three it would be 3 s, which switches to the random wait.
    float delay = kSaucerBaseDelay - static_cast<float>(STATE::wave * zunnSaucerCountThisWave);
    // The random wait is drawn anew each frame, so once 3 s have passed, each frame has a growing
    // chance of bringing the saucer in.
    if (delay <= kSaucerShortestDelay) delay = engine::Random::Real(kSaucerShortestDelay, kSaucerRandomDelayMax);
    if (timeSinceNoZunnSaucer < delay) return;

    const int chance = SmallSaucerChancePercent(STATE::wave);
    const int roll = engine::Random::Int(0, 99);
    timeSinceNoZunnSaucer = 0.0f;
    // The roll is one of 100 values, so a chance of 10 makes rolls 0 to 9 a small saucer.
    AlienFactory::CreateZunnSaucer(PlaneOfActionManager::GenerateRandomEdgePosition(0.0f),
                                   roll < chance ? AlienFactory::SMALL : AlienFactory::LARGE);
    zunnSaucerCountThisWave += 1;
    if (SETTINGS::IsThirdPersonCameraMode()) GameEvents::SaucerAlert.Raise();
}

// ---- ships ----

void InteractionManager::UpdateBringInFreshPlayer() {
    if (!STATE::pc1) {
        const float prev = timeSinceNoPlayer;
        timeSinceNoPlayer += engine::Time::DeltaTime();
        // Comparing the timer before and after the step starts the animation once, in the frame
        // that crosses the mark, and only if a ship is left to launch.
        if (STATE::ships > 0 && prev < TimeBeforePlayerAppears && timeSinceNoPlayer >= TimeBeforePlayerAppears)
            PlayerController1::BeginSpawnInAnimation();
    }
    if (timeSinceNoPlayer <= TimeBeforePlayerArrives) return;
    timeSinceNoPlayer = 0.0f;
    if (STATE::ships < 1) {
        // Assigned, not incremented, so this game's set counts one completed game even if this
        // branch is reached again.
        STATE::cs_thisgame().games_completed = 1;
        STATE::GameOver();
        return;
    }
    STATE::UseShipForLaunch();
    STATE::pc1 = PlayerController1::Create();
}

// Clears the surroundings of an arrival point. Threatening rocks are moved to the edge, which
// keeps the wave's rock count unchanged, while saucers and bombs are destroyed wherever they are.
// Lists that do not exist are skipped.
void InteractionManager::RelocateAllBadThingsNearHere(const glm::vec3& pos, float distance) {
    if (asteroids) {
        Prune(*asteroids);
        for (const engine::ObjectRef& ref : *asteroids)
            if (engine::Object* rock = ref.Get(); rock && HeadsFor(rock, pos, distance))
                rock->transform().SetPosition(PlaneOfActionManager::GenerateRandomEdgePosition(0.0f));
    }
    if (aliens) DestroyAll(*aliens);
    if (bombs) DestroyAll(*bombs);
}

