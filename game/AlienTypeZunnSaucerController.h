#pragma once

#include "game/AlienFactory.h"
#include "game/Messages.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

// A saucer: flies straight at the centre of the view, spins, plays its tune, drops a bomb once a second
// while on screen, and leaves at the first border crossing after a minimum age.
class AlienTypeZunnSaucerController : public engine::Component, public IYouWereShot {
public:
    static constexpr float RateOfRotation   = 170.0f;  // degrees per second
    static constexpr float kSpeed           = 5.0f;
    static constexpr float kBombSpeed       = 15.0f;
    static constexpr float kGunInterval     = 1.0f;
    static constexpr float kFiringMargin    = 2.0f;   // fires within this distance of the visible region
    static constexpr float kMinAgeToLeave   = 5.0f;   // basic view
    static constexpr float kMinAgeToLeave3P = 20.0f;  // third-person view
    static constexpr float kTuneStartVolume = 0.3f;

    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float gunheat = 0.0f;
    int   points = 0;
    AlienFactory::ZunnSaucerSizeClass mySizeClass = AlienFactory::LARGE;
    engine::ObjectRef goMusicLoop;

    void YouWereShot() override;
    void Start() override;
    void Update() override;

private:
    void UpdateTuneVolume();
    void UpdateGun(float dt);
    void DropBomb();
    void Count();
};
