/*
 * Checks the full-screen colour flashes for death and phasing, and that the interface pictures
 * load. The flash state is static and shared: the start functions set ages and intensity, and
 * Advance moves them on and returns the colour for the frame. The plain tests call Advance
 * themselves with a fixed step of a sixtieth of a second, while the camera test lets the component
 * do it. A running death flash blocks both a new death flash and the ageing of a phase flash, so
 * tests must begin with none in progress.
 */
#include "presentation/ScreenTest.h"

#include "engine/render/Camera.h"

#include <set>

namespace {

constexpr float kDt = 1.0f / 60.0f;

class FlashTest : public ::testing::Test {
protected:
};

TEST_F(FlashTest, IntensityIsClampedAndAFlashIsNotRestarted) {
    struct Case {
        float requested, stored;
    };
    // Every case needs the reset, because a request made while a flash is running is ignored, as
    // the end of this test shows.
    for (const Case c : {Case{-3, 0}, Case{7, 1}, Case{0.4f, 0.4f}}) {
        SCOPED_TRACE(c.requested);
        CameraFlashes::Get() = CameraFlashes{};  // no flash in progress
        CameraColorController::DeathFlashStart(c.requested);
        EXPECT_FLOAT_EQ(CameraColorController::DeathIntensity, c.stored);
        // An age of 0 means that no flash is running, so a new one has to start slightly above it.
        EXPECT_GT(CameraColorController::DeathFlashAge, 0.0f);
    }
    CameraColorController::Advance(0.1f);
    const float age = CameraColorController::DeathFlashAge;
    // Neither age nor intensity changes: the 0.4 left by the last case survives a request for 1.
    CameraColorController::DeathFlashStart(1.0f);
    EXPECT_FLOAT_EQ(CameraColorController::DeathFlashAge, age);
    EXPECT_FLOAT_EQ(CameraColorController::DeathIntensity, 0.4f);
}

TEST_F(FlashTest, DeathFadesLinearlyOverAQuarterSecond) {
    CameraColorController::DeathFlashStart(1.0f);
    const glm::vec4 first = CameraColorController::Advance(kDt);
    const float     age   = CameraColorController::FlashStartAge + kDt;
    // A slope of 4 per second reaches zero at 0.25 s.
    EXPECT_NEAR(first.r, 1.0f - 4.0f * age, 1e-5f);
    EXPECT_NEAR(first.a, 1.0f - 4.0f * age, 1e-5f);  // alpha scales too
    EXPECT_EQ(first.g, 0.0f);
    glm::vec4 c = first;
    int frames  = 1;
    // The limit of 100 frames keeps the test from hanging if the flash never ends.
    while (CameraColorController::DeathFlashAge != 0.0f && frames < 100) {
        c = CameraColorController::Advance(kDt);
        ++frames;
    }
    EXPECT_EQ(frames, 15);  // 0.25 s at 60 frames a second
    // Alpha fades along with red, but once the flash is over the colour returns to opaque black.
    EXPECT_EQ(c, glm::vec4(0, 0, 0, 1));
}

TEST_F(FlashTest, ZeroIntensityDeathStaysBlackButStillHoldsOffThePhaseFlash) {
    CameraColorController::DeathFlashStart(-3.0f);
    CameraColorController::PhazeFlashStart();
    EXPECT_GT(CameraColorController::PhazeFlashAge, 0.0f);  // registered at once
    // Fourteen frames last 0.233 s, just short of the quarter second at which the death flash
    // ends.
    for (int i = 0; i < 14; ++i) {
        const glm::vec4 c = CameraColorController::Advance(kDt);
        EXPECT_EQ(glm::vec3(c), glm::vec3(0.0f));
        EXPECT_FLOAT_EQ(CameraColorController::PhazeFlashAge, CameraColorController::FlashStartAge);  // not ageing
    }
    // The death flash ends, and in the same frame the phase flash takes over.
    const glm::vec4 handover = CameraColorController::Advance(kDt);
    EXPECT_EQ(CameraColorController::DeathFlashAge, 0.0f);
    // The waiting flash receives nearly the whole step in the handover frame; the factor leaves
    // room for rounding.
    EXPECT_GT(CameraColorController::PhazeFlashAge, kDt * 0.9f);
    EXPECT_GT(handover.b, 0.0f);
}

TEST_F(FlashTest, PhaseFlashIsATriangleOverFourTenths) {
    CameraColorController::PhazeFlashStart();
    float peak  = 0.0f;
    int   atTop = -1;
    for (int i = 1; i <= 24; ++i) {
        const glm::vec4 c = CameraColorController::Advance(kDt);
        // The strict comparison keeps the first frame that reaches the peak. Rising to 0.5 in 0.2
        // s, the top falls on frame 12 of 24.
        if (c.g > peak) {
            peak  = c.g;
            atTop = i;
        }
    }
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_EQ(atTop, 12);  // 0.2 s
    EXPECT_EQ(CameraColorController::PhazeFlashAge, 0.0f);
    EXPECT_EQ(CameraColorController::Advance(kDt), glm::vec4(0, 0, 0, 1));
}

class FlashOnCameraTest : public ScreenTest {};

TEST_F(FlashOnCameraTest, ColoursTheCameraOnlyInTheBasicView) {
    SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
    engine::Object* o      = engine::CreateObject("Main Camera");
    auto*           camera = o->AddComponent<engine::Camera>();
    o->AddComponent<CameraColorController>();
    RunFrames(1);
    CameraColorController::DeathFlashStart(1.0f);
    RunFrames(1);
    EXPECT_GT(camera->backgroundColor.r, 0.5f);
    // Longer than the quarter second of the flash, so the background must be black again.
    RunSeconds(0.3f);
    EXPECT_EQ(camera->backgroundColor, glm::vec4(0, 0, 0, 1));

    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    CameraColorController::DeathFlashStart(1.0f);
    RunFrames(3);
    EXPECT_EQ(camera->backgroundColor, glm::vec4(0, 0, 0, 1));
    EXPECT_GT(CameraColorController::DeathFlashAge, 0.0f);  // nothing ages there either
    // Three ageing frames would have added three steps, so an age below one step shows that none
    // was counted.
    EXPECT_LT(CameraColorController::DeathFlashAge, kDt);
}

class ArtTest : public ScreenTest {};

TEST_F(ArtTest, EveryInterfacePathLoadsADistinctPicture) {
    // A sample of paths that the full list must contain. Each is erased when met, so whatever is
    // left over is missing from the list.
    std::set<std::string> expected = {
        "Textures/styles/buttonrounded4x1_normal", "Textures/styles/buttonrounded1x1_active", "Textures/HUD/alert_1",
        "Textures/HUD/bg17_extra_ship", "Textures/HUD/plusmark", "Textures/uibuttons/white32x32",
        "Textures/uibuttons/20130208_directional_blank", "Textures/uibuttons/20141107_back_arrow",
        "Textures/uibuttons/speaker_0", "Textures/uibuttons/speaker_3", "Textures/uibuttons/analogcircularbutton1",
        "Textures/uibuttons/20130926_button_ring", "Textures/controller/controller_combo_dpad",
        "Textures/uibuttons/20130911_autofire_off", "Textures/uibuttons/20130911_repeatfire_on",
        "Textures/vrimlogo/vrim_trimmed", "Textures/uibuttons/facebook_256", "Textures/uibuttons/20130829_game_center"};
    std::set<const engine::Texture*> pictures;
    for (const std::string& path : PresentationTexturePaths()) {
        SCOPED_TRACE(path);
        const auto texture = engine::Resources::Load<engine::Texture>(path);
        ASSERT_TRUE(texture);
        EXPECT_GT(texture->width, 0);
        // Four values are stored for each pixel.
        EXPECT_EQ(texture->pixels.size(), static_cast<size_t>(texture->width * texture->height * 4));
        pictures.insert(texture.get());
        expected.erase(path);
    }
    // The message is evaluated only when the check fails, and then the set has a first element to
    // print.
    EXPECT_TRUE(expected.empty()) << *expected.begin();
    EXPECT_EQ(pictures.size(), PresentationTexturePaths().size());
    EXPECT_TRUE(engine::Resources::Load<engine::GuiSkin>("GUISkins/SKINFINE"));
    EXPECT_EQ(LAZY::t2ds_speakers().size(), 4u);
}

}  // namespace
