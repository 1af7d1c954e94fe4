/*
 * Checks a star field that stays around the ship: how its 200 stars are laid out at the start, and
 * how they wrap to the far side as the ship moves away. The fixture registers the models before it
 * adds the component and then runs one frame, so each test begins with the stars already made. The
 * tests steer the field only through STATE::pc1 and star positions, and read the result after a
 * frame.
 */
#include "fixture/EngineFixture.h"

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "presentation/Models.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "presentation/BackgroundOriginal.h"

namespace {

class BackdropTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterModels();
        backdrop = engine::CreateObject("backdrop")->AddComponent<BackgroundOriginal>();
        RunFrames(1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Resources::Reset();  // the game's models stay out of the other screens' tests
    }
    // A stand-in ship: the star field follows whatever STATE names as the ship.
    PlayerController1* PlaceShip(const glm::vec3& at) {
        engine::Object* o = engine::CreateObject("ship");
        auto* ship = o->AddComponent<PlayerController1>();
        o->SetActive(false);  // only its position matters here
        o->transform().SetPosition(at);
        STATE::pc1 = ship;
        return ship;
    }
    BackgroundOriginal* backdrop = nullptr;
};

TEST_F(BackdropTest, StarsLieInLayersBelowThePlaneAroundTheOrigin) {
    ASSERT_EQ(backdrop->theStars.size(), 200u);
    for (size_t i = 0; i < backdrop->theStars.size(); ++i) {
        engine::Object* star = backdrop->theStars[i].Get();
        ASSERT_NE(star, nullptr);
        const glm::vec3 p = star->transform().position();
        // Depth falls by an even 0.25 per star, from -5 for star 0 to -54.75 for star 199.
        EXPECT_NEAR(p.y, -50.0f * static_cast<float>(i) / 200.0f - 5.0f, 1e-4f);
        EXPECT_LE(std::abs(p.x), 70.0f);
        EXPECT_LE(std::abs(p.z), 70.0f);
        EXPECT_EQ(star->name(), "Background Star #" + std::to_string(i));
        EXPECT_FLOAT_EQ(star->transform().localScale().x, 0.3f);
    }
    EXPECT_TRUE(backdrop->theGalaxies.empty());
}

TEST_F(BackdropTest, StarsStayInTheSquareAroundTheShipAndHoldStillWithoutOne) {
    engine::Object* star = backdrop->theStars[0].Get();
    star->transform().SetPosition({20.0f, -5.0f, 0.0f});
    RunFrames(3);
    EXPECT_FLOAT_EQ(star->transform().position().x, 20.0f) << "no ship: nothing moves";

    PlaceShip({100.0f, 0.0f, 0.0f});  // d.x = -80
    RunFrames(1);
    // An offset of -80 is past the limit of 70, so the star moves by one full width of the square:
    // 20 + 140 = 160.
    EXPECT_FLOAT_EQ(star->transform().position().x, 160.0f);
    EXPECT_FLOAT_EQ(star->transform().position().z, 0.0f);

    star->transform().SetPosition({100.0f, -5.0f, 75.0f});  // d.z = 75
    RunFrames(1);
    // The same wrap in the other direction: 75 - 140 = -65.
    EXPECT_FLOAT_EQ(star->transform().position().z, -65.0f);
}

}  // namespace
