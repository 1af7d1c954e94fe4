#pragma once

#include "engine/context/Context.h"
#include "engine/log/Log.h"

#include <string>

namespace engine {
class Object;
}

// What AsteroidFactory keeps for the run (a slot of the current context).
struct AsteroidLook {
    static AsteroidLook& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<AsteroidLook, Member>;

    std::string explosionTemplateName{};  // of the current look, set by FlavorMaker
};

// Makes the rocks. Their look alternates by wave: odd waves use one of three craggy models, even
// waves the ball-shaped one, each with its own explosion.
class AsteroidFactory {
public:
    enum AsteroidSizeClass : int { LARGE = 0, MEDIUM = 1, SMALL = 2 };
    static constexpr int kSizeClasses = 3;

    static constexpr float AsteroidSizeTable[kSizeClasses]   = {6.0f, 4.6f, 3.3f};  // model scale
    static constexpr float SizeTableToRadius                 = 0.25f;
    static constexpr int   AsteroidPointsTable[kSizeClasses] = {20, 50, 100};
    static constexpr AsteroidLook::Field<&AsteroidLook::explosionTemplateName> explosionTemplateName{};  // of the current look, set by FlavorMaker

    // A rock of the class at a random point of the world region's border, in the world manager's list.
    static engine::Object* Create(AsteroidSizeClass sizeClass);
    // An instance of the current wave's rock model; sets explosionTemplateName to match.
    static engine::Object* FlavorMaker();
    static float RadiusOf(AsteroidSizeClass sizeClass) {
        ENGINE_ASSERT("rocks", sizeClass >= LARGE && sizeClass <= SMALL);
        return AsteroidSizeTable[sizeClass] * SizeTableToRadius;
    }
    // "Models/asteroids_a/asteroid_001" .. "_003".
    static std::string CraggyModelPath(int number);

};
