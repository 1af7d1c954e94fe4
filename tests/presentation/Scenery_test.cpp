/*
 * Checks the background scenery and the posing scripts by building them in a headless world,
 * stepping it a fixed number of frames and comparing the result with worked values. Models come
 * out of the resource registry as fresh instances, and sixty frames make one second of game time,
 * so the expected angles and texture offsets follow from frame counts. The ship, score, charge and
 * running flag live in STATE and the view mode in SETTINGS, both shared with the components under
 * test. A test therefore sets those values first, runs frames, and only then reads back what the
 * components wrote.
 */
#include "game/WorldFixture.h"

#include "presentation/ModelsScenery.h"
#include "menus/PauseMenu.h"
#include "presentation/BackgroundOriginal.h"
#include "presentation/HUDForZunn.h"
#include "presentation/basestar1_animator.h"
#include "presentation/bg16_Controller.h"
#include "presentation/iconpose1.h"
#include "presentation/rocketage1.h"
#include "menus/sspose.h"

#include "engine/render/MeshRenderer.h"
#include "engine/resources/Asset.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class SceneryTest : public WorldTest {
protected:
    void TearDown() override {
        WorldTest::TearDown();
        engine::Resources::Reset();  // the game's models stay out of the other screens' tests
    }

    // A stand-in ship: the star field follows whatever STATE names as the ship, and only its place
    // matters here.
    static void PlaceShip(const glm::vec3& at) {
        // The object is switched off so that the controller does not run and the ship stays at the
        // given place. Each call points STATE::pc1 at a new object without removing the earlier
        // one, so the caller destroys the old ship before placing the next.
        engine::Object* o = engine::CreateObject("ship");
        STATE::pc1 = o->AddComponent<PlayerController1>();
        o->SetActive(false);
        o->transform().SetPosition(at);
    }
    // Gives null when the path does not load, which is why callers assert on the result before
    // using it. Two calls with one path give two separate objects.
    static engine::Object* Instance(const std::string& path) {
        auto prefab = engine::Resources::Load<engine::Prefab>(path);
        return prefab ? prefab->Instantiate() : nullptr;
    }
    // Degrees about the vertical axis that a local rotation turns +z by, in [0, 360).
    static float Yaw(const engine::Object* o) {
        // Turning +z and taking atan2(x, z) gives 0 for an unturned object and 90 for one that
        // faces +x.
        const glm::vec3 f = o->transform().localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        return Wrapped(glm::degrees(std::atan2(f.x, f.z)));
    }
    static float Wrapped(double degrees) {
        // fmod keeps the sign of its first argument, so a negative angle needs a full turn added:
        // -90 stays -90 after fmod and becomes 270.
        const double w = std::fmod(degrees, 360.0);
        return static_cast<float>(w < 0.0 ? w + 360.0 : w);
    }
    // Angles a and b are the same heading (to within a hundredth of a degree).
    static void ExpectSameHeading(float a, float b, const char* what) {
        // Adding 180 before wrapping and taking it off afterwards measures the short way round, so
        // headings either side of north still match. For 359.995 and 0.003 the sum is 539.992,
        // which wraps to 179.992 and leaves a gap of 0.008, where a plain difference would be
        // almost 360.
        const float gap = std::abs(Wrapped(a - b + 180.0) - 180.0f);
        EXPECT_LT(gap, 0.01f) << what << ": " << a << " vs " << b;
    }
};

// --- the star field ---------------------------------------------------------------------------

TEST_F(SceneryTest, StarsAndGalaxiesJumpAcrossTheSquareAroundTheShip) {
    auto* backdrop = engine::CreateObject("backdrop")->AddComponent<BackgroundOriginal>();
    engine::Object* galaxy = engine::CreateObject("galaxy");
    RunFrames(1);
    backdrop->theGalaxies.push_back(galaxy);
    engine::Object* star = backdrop->theStars.at(7).Get();
    ASSERT_NE(star, nullptr);

    // One frame's input and outcome: where the ship, star and galaxy stand before it, and where
    // the two sky objects must stand after it.
    struct Case {
        glm::vec3 ship, star, starAfter, galaxy, galaxyAfter;
    };
    // A star jumps by 140 on an axis once it is more than 70 from the ship there, and a galaxy by
    // 300 once it is more than 150 away. In the third row 70.5 becomes 70.5 - 140 = -69.5, and
    // -151 becomes -151 + 300 = 149.
    const Case cases[] = {
        // d.x = -80: the far side of the 140-wide square; the galaxy (span 150) stays.
        {{100, 0, 0}, {20, -5, 0}, {160, -5, 0}, {20, -50, 0}, {20, -50, 0}},
        // Exactly at the span nothing moves; just past it, both axes move at once.
        {{0, 0, 0}, {70, -5, -70}, {70, -5, -70}, {150, -50, -150}, {150, -50, -150}},
        {{0, 0, 0}, {70.5f, -5, -70.5f}, {-69.5f, -5, 69.5f}, {-151, -60, 151}, {149, -60, -149}},
        // The ship's own height plays no part, and neither does the object's.
        {{0, 30, 200}, {0, -40, 0}, {0, -40, 140}, {0, -50, 0}, {0, -50, 300}},
    };
    for (const Case& c : cases) {
        PlaceShip(c.ship);
        star->transform().SetPosition(c.star);
        galaxy->transform().SetPosition(c.galaxy);
        RunFrames(1);
        // Exact comparison works here because the table's coordinates and the jumps of 140 and 300
        // are all exactly representable as floats.
        EXPECT_EQ(star->transform().position(), c.starAfter) << "ship x " << c.ship.x << " star x " << c.star.x;
        EXPECT_EQ(galaxy->transform().position(), c.galaxyAfter) << "ship x " << c.ship.x << " galaxy x " << c.galaxy.x;
        // Takes this case's ship away before the next one is placed. After the last case it also
        // leaves the world without a ship, which the check after the loop depends on.
        engine::Destroy(Ship()->GetObject());
        RunFrames(1);
    }

    // Between lives there is no ship: nothing moves, however far from the last ship.
    ASSERT_EQ(Ship(), nullptr);
    // The last ship stood at z = 200, so this star would jump to z = 140 if the backdrop still
    // measured from that remembered place.
    star->transform().SetPosition({20, -5, 0});
    RunFrames(3);
    EXPECT_EQ(star->transform().position(), glm::vec3(20, -5, 0));
}

// --- the animated models ----------------------------------------------------------------------

TEST_F(SceneryTest, BeaconHeadSpinsWithTheFrameTimeAndHoldsWhilePaused) {
    engine::Object* beacon = Instance("Prefabs/bg16");
    ASSERT_NE(beacon, nullptr);
    auto* controller = beacon->GetComponent<bg16_Controller>();
    ASSERT_NE(controller, nullptr);
    // The parts are picked by position: the head must be the first child of the prefab and the
    // mast the last.
    engine::Object* head = beacon->children().front();
    const engine::Object* mast = beacon->children().back();

    RunFrames(60);  // a second of game time
    EXPECT_EQ(controller->visible.Get(), head);
    EXPECT_NEAR(controller->facing, 150.0f, 0.01f);
    ExpectSameHeading(Yaw(head), 150.0f, "head");
    ExpectSameHeading(Yaw(mast), 0.0f, "mast");

    STATE::MasterSetRunning(false);
    RunFrames(30);
    EXPECT_NEAR(controller->facing, 150.0f, 0.01f) << "paused";
    STATE::MasterSetRunning(true);
    RunFrames(90);
    // The 30 paused frames add nothing, so 150 degrees plus 1.5 s at 150 degrees a second gives
    // 375. The comparison wraps, so this matches a measured yaw of 15.
    ExpectSameHeading(Yaw(head), 375.0f, "a turn and a bit");
}

TEST_F(SceneryTest, StationRingsCounterRotateByTheGameClock) {
    engine::Object* station = Instance("Prefabs/basestar1");
    ASSERT_NE(station, nullptr);
    ASSERT_NE(station->GetComponent<basestar1_animator>(), nullptr);
    engine::Object* upper = station->FindChild("Upper");
    engine::Object* lower = station->FindChild("Lower");
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);

    // The counts add up across passes: 1, 51, then 251 frames, or about 4.18 s. By then the upper
    // ring has turned about 418 degrees, which reads as 58, and the lower one reads as 302.
    for (int frames : {1, 50, 200}) {  // up to past a full turn
        RunFrames(frames);
        const double t = engine::Time::TimeSinceStart();
        ExpectSameHeading(Yaw(upper), Wrapped(100.0 * t), "upper");
        ExpectSameHeading(Yaw(lower), Wrapped(-100.0 * t), "lower");
    }
    // At 100 degrees a second a whole turn takes 3.6 s. Without this check, a shorter run could
    // pass without ever testing the wrap.
    EXPECT_GT(engine::Time::TimeSinceStart(), 3.6) << "the rings went past a whole turn";
}

TEST_F(SceneryTest, RocketsScrollTheirOwnCopiesOfTheBodyMaterial) {
    engine::Object* first = Instance("Prefabs/rocketage1");
    engine::Object* second = Instance("Prefabs/rocketage1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    RunFrames(10);

    const auto sharedBody = engine::Resources::Load<engine::Material>(rocketage1::s_BodyMaterial);
    const auto sharedFins = engine::Resources::Load<engine::Material>(rocketage1::s_FinsMaterial);
    ASSERT_NE(sharedBody, nullptr);
    auto* a = first->GetComponent<rocketage1>();
    auto* b = second->GetComponent<rocketage1>();
    ASSERT_NE(a->body.Get(), nullptr);
    ASSERT_NE(a->fins.Get(), nullptr);
    EXPECT_EQ(a->body.Get(), first->FindChild("geometry/body"));
    EXPECT_EQ(a->fins.Get(), first->FindChild("geometry/fins"));

    // These refer to the materials themselves, so the offsets read further down are the current
    // ones after each further run of frames.
    const auto& bodyShown = a->body.Get()->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    const auto& finsShown = a->fins.Get()->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(bodyShown, a->bodyMaterial);
    EXPECT_EQ(finsShown, a->finsMaterial);
    EXPECT_NE(bodyShown, sharedBody);
    EXPECT_NE(finsShown, sharedFins);
    // Two rockets must not share a copy either, or both would advance the same offset and the
    // bands would scroll at double speed.
    EXPECT_NE(a->bodyMaterial, b->bodyMaterial);
    EXPECT_EQ(bodyShown->mainTexture, sharedBody->mainTexture) << "a copy shows the same bands";

    // 3 texture widths a second along u; the texture repeats, so the offset shows as its fraction.
    EXPECT_NEAR(bodyShown->textureOffset.x, 0.5f, 1e-5f) << "after 1/6 s";
    EXPECT_EQ(bodyShown->textureOffset.y, 0.0f);
    RunFrames(5);
    EXPECT_NEAR(bodyShown->textureOffset.x, 0.75f, 1e-5f) << "after 1/4 s";
    RunFrames(10);
    // 25 frames have run in all: 25/60 s times 3 is 1.25 widths, which shows as 0.25.
    EXPECT_NEAR(bodyShown->textureOffset.x, 0.25f, 1e-5f) << "after 5/12 s: a width and a quarter";
    EXPECT_EQ(sharedBody->textureOffset, glm::vec2(0.0f)) << "the shared material stays still";
    EXPECT_EQ(finsShown->textureOffset, glm::vec2(0.0f));
}

TEST_F(SceneryTest, AnimatorsOnObjectsWithoutTheirPartsDoNothing) {
    engine::Object* bare = engine::CreateObject("bare");
    auto* spinner = bare->AddComponent<bg16_Controller>();
    auto* rings = bare->AddComponent<basestar1_animator>();
    auto* rocket = bare->AddComponent<rocketage1>();
    engine::CreateObject("geometry");  // not a child: not the rocket's
    RunFrames(5);
    EXPECT_EQ(spinner->visible.Get(), nullptr);
    EXPECT_GT(spinner->facing, 0.0f) << "the facing still turns";
    EXPECT_EQ(rings->Upper.Get(), nullptr);
    EXPECT_EQ(rocket->geometry.Get(), nullptr);
    EXPECT_EQ(rocket->bodyMaterial, nullptr);
}

// The three stand far out and below the plane, wherever the ship flies: none of them can be mistaken
// for something in play, and the chase camera (the only one that shows them) sees them.
TEST_F(SceneryTest, DistantSceneryStandsBelowAndBeyondThePlayOfTheChaseView) {
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    StartGame();
    engine::Object* scenery = Find("DistantScenery");
    ASSERT_NE(scenery, nullptr);
    std::vector<std::string> names;
    for (engine::Object* piece : scenery->children()) names.push_back(piece->name());
    EXPECT_EQ(names, (std::vector<std::string>{"basestar1", "bg16", "rocketage1"}));

    // The farthest corner of the play area from the world's origin, measured on the ground plane.
    // The distance check below is scaled by it.
    float worldReach = 0.0f;
    for (const glm::vec3& corner : {PlaneOfActionManager::o3UL(), PlaneOfActionManager::o3UR(),
                                    PlaneOfActionManager::o3LL(), PlaneOfActionManager::o3LR()})
        worldReach = std::max(worldReach, glm::length(glm::vec2(corner.x, corner.z)));
    // Corners left at zero would make the "twice the reach" check below almost meaningless, so the
    // test stops here in that case.
    ASSERT_GT(worldReach, 10.0f);
    int renderers = 0;
    for (engine::MeshRenderer* r : world().FindComponents<engine::MeshRenderer>()) {
        // Comparing roots takes in renderers at any depth below the scenery and passes over
        // everything else in the scene.
        if (r->GetObject()->root() != scenery) continue;
        ++renderers;
        const glm::vec3 centre = r->transform().position();
        const glm::vec3 scale = r->transform().lossyScale();
        // Scaling by the largest axis can only overstate the size of an unevenly scaled mesh, so
        // the height and distance checks err on the strict side.
        const float radius = r->mesh->BoundingRadius() * std::max({scale.x, scale.y, scale.z});
        EXPECT_LT(centre.y + radius, 0.0f) << r->GetObject()->name();
        EXPECT_GT(glm::length(glm::vec2(centre.x, centre.z)) - radius, 2.0f * worldReach) << r->GetObject()->name();
        EXPECT_LT(glm::length(centre), 0.6f * engine::Camera::AllCameras().back()->farClipPlane) << r->GetObject()->name();
    }
    // Also keeps the loop honest: with no renderers found under the scenery, its checks would
    // never run and the test would pass empty.
    EXPECT_GE(renderers, 7);

    SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
    StartGame();
    EXPECT_EQ(Find("DistantScenery"), nullptr) << "the top-down view keeps its star field alone";
}

// --- the posing scripts -----------------------------------------------------------------------

TEST_F(SceneryTest, IconPoseHoldsAHalfChargedGunInTheTopDownView) {
    // Starting in the other view shows that the pose itself switches to BASIC. The mode is set
    // only once, so later passes show that it stays there.
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    engine::CreateObject("pose")->AddComponent<iconpose1>();
    for (int frame = 0; frame < 3; ++frame) {
        // Both values are spoiled before every frame, so a pose that wrote them only once at its
        // start would fail on the second pass.
        STATE::ChargingFire1ForExternalUse = false;  // what the ship does between the poses
        STATE::Fire1ChargeLevel = 2.0f;
        RunFrames(1);
        EXPECT_TRUE(STATE::ChargingFire1ForExternalUse);
        EXPECT_FLOAT_EQ(STATE::Fire1ChargeLevel, 0.5f);
        EXPECT_EQ(SETTINGS::zunnViewMode(), ZunnViewMode::BASIC);
    }
}

TEST_F(SceneryTest, ScreenshotPoseDrawsAPlausibleGameAndKeepsItRunning) {
    // The starting values lie outside the allowed scores on either side, so the first draw
    // replaces both.
    int lowest = 1 << 30, highest = 0;
    for (int i = 0; i < 40; ++i) {
        engine::Object* pose = engine::CreateObject("pose");
        pose->AddComponent<sspose>();
        RunFrames(1);
        EXPECT_EQ(STATE::score % 10, 0);
        EXPECT_GE(STATE::score, 5000);
        EXPECT_LE(STATE::score, 79990);
        EXPECT_GE(STATE::ships, 1);
        EXPECT_LE(STATE::ships, 4);
        lowest = std::min<int>(lowest, STATE::score);
        highest = std::max<int>(highest, STATE::score);
        EXPECT_NE(pose->GetComponent<HUDForZunn>(), nullptr);
        EXPECT_NE(pose->GetComponent<PauseMenu>(), nullptr);
        engine::Destroy(pose);
    }
    // Scores may span 5000 to 79990. If they are spread evenly over that range, forty draws all
    // landing within 10000 of each other is next to impossible, so a failure points to a fixed or
    // narrowed score.
    EXPECT_GT(highest - lowest, 10000) << "drawn, not fixed";

    engine::CreateObject("pose")->AddComponent<sspose>();
    RunFrames(1);
    // The game is stopped only after the pose has already run a frame, so the check passes only if
    // the pose starts it again on a later frame and not just when it is created.
    STATE::MasterSetRunning(false);
    RunFrames(1);
    EXPECT_TRUE(STATE::IsRunning());
}

}  // namespace
