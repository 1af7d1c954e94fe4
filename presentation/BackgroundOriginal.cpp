/*
 * Surrounds the ship with stars that seem endless. Start scatters a fixed number of star objects
 * at random x and z, and Update shifts those left too far from the ship to its other side, so none
 * are created or removed during play. Without a ship the stars stay where they are.
 */
#include "presentation/BackgroundOriginal.h"

#include "game/PlayerController1.h"
#include "game/STATE.h"

#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"

void BackgroundOriginal::Start() {
    auto model = engine::Resources::Load<engine::Prefab>(s_StarModel);
    for (int i = 0; i < numStars; ++i) {
        engine::Object* star = model ? model->Instantiate() : nullptr;
        if (!star) break;  // no star model: a black sky, as a missing asset draws nothing
        const float x = engine::Random::Real(-StarFieldSpanX, StarFieldSpanX);
        // Spreads the stars evenly in depth by index: of 200 stars, number 0 lies at y = -5,
        // number 100 at -30 and number 199 at -54.75.
        const float y = -StarFieldSpanY * static_cast<float>(i) / static_cast<float>(numStars) + StarFieldPlaneY;
        const float z = engine::Random::Real(-StarFieldSpanZ, StarFieldSpanZ);
        star->transform().SetPosition({x, y, z});
        star->transform().SetLocalScale(glm::vec3(0.3f));
        star->SetName("Background Star #" + std::to_string(i));
        theStars.push_back(star);
    }
    // Start leaves this list empty, so the galaxy pass in Update has nothing to move unless other
    // code fills it.
    theGalaxies.clear();
}

// Moves what has fallen more than a span behind the ship to the other side: the field always fills
// the square of twice the span around it.
void BackgroundOriginal::KeepAround(std::vector<engine::ObjectRef>& objects, float spanX, float spanZ) {
    // Needs a live ship; Update checks for one before calling.
    const glm::vec3 ship = STATE::pc1->transform().position();
    for (const engine::ObjectRef& ref : objects) {
        engine::Object* o = ref.Get();
        if (!o) continue;
        const glm::vec3 p = o->transform().position();
        const glm::vec3 d = p - ship;
        glm::vec3 move(0.0f);
        // With a span of 70, a star at -71 from the ship moves by 140 to +69. Each call shifts by
        // one field width at most, so after a big jump a star at -250 needs two calls: -110, then
        // 30.
        if (d.x < -spanX) move.x = 2.0f * spanX;
        else if (d.x > spanX) move.x = -2.0f * spanX;
        if (d.z < -spanZ) move.z = 2.0f * spanZ;
        else if (d.z > spanZ) move.z = -2.0f * spanZ;
        if (move != glm::vec3(0.0f)) o->transform().SetPosition(p + move);
    }
}

void BackgroundOriginal::Update() {
    if (!STATE::pc1) return;
    KeepAround(theStars, StarFieldSpanX, StarFieldSpanZ);
    KeepAround(theGalaxies, GalaxySpanX, GalaxySpanZ);
}

void BackgroundOriginal::OnDestroy() {
    // The stars were never made children of this object, so they have to be destroyed explicitly.
    for (const engine::ObjectRef& ref : theStars) engine::Destroy(ref.Get());
    for (const engine::ObjectRef& ref : theGalaxies) engine::Destroy(ref.Get());
}
