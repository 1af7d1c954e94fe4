#pragma once

#include "game/AsteroidFactory.h"
#include "game/Messages.h"

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

// A rock: drifts, wraps around the world region while the wave needs it, and breaks when shot.
class AsteroidController : public engine::Component, public IYouWereShot {
public:
    static constexpr float kPieceSpreadPerWave = 0.2f;
    static constexpr int   kPieceSpreadCycle   = 16;  // waves after which the spread falls back

    glm::vec3   velocity{0.0f};
    std::string explosionTemplateName;
    AsteroidFactory::AsteroidSizeClass subSpawnSizeClass = AsteroidFactory::MEDIUM;
    int   subSpawnCount = 0;
    float embeddedGunenergy = 0.0f;
    float embeddedShields = 0.0f;
    int   points = 0;
    AsteroidFactory::AsteroidSizeClass mySizeClass = AsteroidFactory::LARGE;

    void YouWereShot() override;
    void Update() override;

private:
    void SpawnPieces(const glm::vec3& position);
    void ReleaseGoods(const glm::vec3& position);
    void Count();
};
