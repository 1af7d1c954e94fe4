/*
 * Builds a sector at its coordinates, taking one draw from the shared generator for its backdrop.
 */
#include "campaign/GalaxySector.h"

#include "engine/random/Random.h"

GalaxySector::GalaxySector(int x_, int y_)
    : x(x_), y(y_), SkyboxNo(engine::Random::IntBelow(0, SkyboxNumbers)) {}

std::string GalaxySector::ToString() const {
    return "[GalaxySector:" + std::to_string(x) + "," + std::to_string(y) + "]";
}
