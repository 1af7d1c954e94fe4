/*
 * Checks the overhead camera, the third-person camera with its skies, and the control that
 * switches between the two views. The fixtures build a main camera and a motionless ship published
 * through STATE::pc1, and the controllers read that ship and the view mode from shared settings
 * each time a frame runs. Tests therefore set platform, screen, mode and ship first, run frames,
 * and then compare the camera with values worked out by hand. The third-person fixture also
 * registers skies, leaving one index empty on purpose.
 */
#include "presentation/ScreenTest.h"

#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/PlayerController1.h"
#include "presentation/CameraControllerThirdPerson.h"
#include "presentation/CameraMovementController.h"
#include "presentation/SelectZunnViewMode.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

class CameraTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
        camera_ = engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    }

    // A ship that stays where the test puts it.
    PlayerController1* Ship(glm::vec3 position, glm::vec3 velocity) {
        engine::Object* o = engine::CreateObject("ship");
        auto*           s = o->AddComponent<PlayerController1>();
        s->SetEnabled(false);
        o->transform().SetPosition(position);
        s->velocity = velocity;
        STATE::pc1  = s;
        return s;
    }

    // Runs one frame so that the controller has placed the camera before a test reads it. Mode,
    // screen and ship have to be set before this call if they are to count in that frame.
    CameraMovementController* Attach(bool blackedOut) {
        auto* c = CameraMovementController::Attach(camera_, blackedOut);
        RunFrames(1);
        return c;
    }

    engine::Camera* camera_ = nullptr;
};

TEST_F(CameraTest, MainCameraIsSetUpAndGetsThePlanesManager) {
    Attach(false);
    EXPECT_EQ(camera_->fieldOfView, 40.0f);
    EXPECT_EQ(camera_->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(camera_->backgroundColor, glm::vec4(0, 0, 0, 1));
    EXPECT_NE(camera_->GetComponent<PlaneOfActionManager>(), nullptr);
    EXPECT_NE(camera_->cullingMask, 0u);
}

TEST_F(CameraTest, BlackedOutCameraDrawsNothing) {
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    Attach(true);
    // A mask of 0 selects no layer, and clearing nothing leaves the picture of another camera
    // untouched.
    EXPECT_EQ(camera_->cullingMask, 0u);
    EXPECT_EQ(camera_->clearFlags, engine::CameraClearFlags::Nothing);
}

TEST_F(CameraTest, HeightPitchAndOffsetFollowTheViewAndDevice) {
    struct Case {
        const char* name;
        const char* platform;
        bool attract, third;
        int  width, height;
        // The height for a ship at rest, the angle in degrees below the horizon, and the shift
        // along z. Portrait has a height factor of 1, so the base is 50 and the 35 in landscape
        // means a factor of 0.7. Third person and attract mode keep the full 50 even in landscape.
        float resting, pitch, offsetZ;
    };
    const Case cases[] = {
        {"landscape basic on a desktop", "pc", false, false, 1920, 1080, 35, 55, -5},
        {"portrait basic on a phone", "touch", false, false, 1080, 1920, 50, 70, -5},
        {"landscape basic on a phone", "touch", false, false, 1920, 1080, 35, 70, -5},
        {"television basic", "tv", false, false, 1920, 1080, 35, 55, -5},
        {"third-person", "pc", false, true, 1920, 1080, 50, 90, 0},
        {"attract", "pc", true, true, 1920, 1080, 50, 70, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPlatform(c.platform);
        SetScreen(c.width, c.height);
        STATE::IsAttractMode = c.attract;
        SETTINGS::SetzunnViewMode(c.third ? ZunnViewMode::THIRD : ZunnViewMode::BASIC);
        // Each case gets its own controller, made after platform, screen and mode are in place. It
        // is destroyed and a frame is run before the next one is added.
        auto* controller = camera_->GetObject()->AddComponent<CameraMovementController>();
        EXPECT_FLOAT_EQ(controller->CHF() * controller->CamAboveDistance, c.resting);
        EXPECT_FLOAT_EQ(controller->CamLookDownAngle(), c.pitch);
        EXPECT_FLOAT_EQ(controller->extraOffset().z, c.offsetZ);
        engine::Destroy(controller);
        RunFrames(1);
    }
}

TEST_F(CameraTest, HangsBehindAndAboveTheShipAtItsPitch) {
    SetPlatform("pc");
    Ship({10, 0, 20}, {0, 0, 0});
    auto* controller = Attach(false);
    const float a    = controller->AccumulatedCamAboveDistance;
    EXPECT_NEAR(a, 35.0f, 1e-3f);  // resting, in landscape
    const glm::vec3 p = camera_->transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-3f);
    EXPECT_NEAR(p.y, a, 1e-3f);
    // The camera sits 5 back plus the horizontal part of its height at this pitch: 20 - 5 - 35 x
    // cos 55 = about -5.08.
    EXPECT_NEAR(p.z, 20.0f - 5.0f - a * std::cos(55.0f * kPi / 180.0f), 1e-3f);
    // Pitched down: forward points below the horizon at 55 degrees.
    const glm::vec3 forward = camera_->transform().forward();
    EXPECT_NEAR(std::asin(-forward.y) * 180.0f / kPi, 55.0f, 1e-2f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
}

TEST_F(CameraTest, FastShipLiftsTheCameraOnePercentPerFrameUpToTheCap) {
    SetScreen(1080, 1920);  // portrait: the height factor is 1
    Ship({0, 0, 0}, {0, 0, 20});
    auto* controller = Attach(false);
    EXPECT_FLOAT_EQ(controller->TargetHeight(), 70.0f);  // 50 + 15 x 2 = 80, capped
    float expected = controller->AccumulatedCamAboveDistance;
    for (int i = 0; i < 3; ++i) {
        RunFrames(1);
        // Each frame closes one hundredth of the gap to the target. From 50 that would give 50.2,
        // then 50.398, so the height creeps up and never jumps.
        expected = expected * 0.99f + 0.01f * 70.0f;
        EXPECT_NEAR(controller->AccumulatedCamAboveDistance, expected, 1e-4f);
    }
    STATE::pc1().Get()->velocity = {0, 0, 6};
    RunFrames(1);
    // Only speed above 5 lifts the camera, by 2 for each unit: a speed of 6 gives 50 + 1 x 2 = 52,
    // while exactly 5 still gives 50.
    EXPECT_FLOAT_EQ(controller->TargetHeight(), 52.0f);
    STATE::pc1().Get()->velocity = {0, 0, 5};
    RunFrames(1);
    EXPECT_FLOAT_EQ(controller->TargetHeight(), 50.0f);
}

TEST_F(CameraTest, PausedCameraStaysPutEvenIfTheShipJumps) {
    PlayerController1* ship = Ship({0, 0, 0}, {0, 0, 20});
    Attach(false);
    RunFrames(2);
    const glm::vec3 before = camera_->transform().position();
    STATE::MasterSetRunning(false);
    ship->transform().SetPosition({100, 0, 100});
    RunFrames(3);
    EXPECT_EQ(camera_->transform().position(), before);
    STATE::MasterSetRunning(true);
    RunFrames(1);
    // A single running frame covers the whole 100, so the sideways follow is immediate, unlike the
    // eased height.
    EXPECT_NEAR(camera_->transform().position().x, 100.0f, 1e-3f);
}

TEST_F(CameraTest, WithoutAShipTheCameraKeepsTheLastPlace) {
    PlayerController1* ship = Ship({5, 0, 5}, {0, 0, 0});
    Attach(false);
    // STATE::pc1 is not cleared here and still refers to the destroyed ship, so the controller has
    // to treat a dead reference as no ship.
    engine::Destroy(ship->GetObject());
    RunFrames(3);
    EXPECT_NEAR(camera_->transform().position().x, 5.0f, 1e-3f);
}

TEST_F(CameraTest, HiddenThirdPersonCameraNeverLifts) {
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    // In the basic view this speed would push the target to its cap of 70. Here the height stays
    // at 50, and the velocity is not even recorded.
    Ship({0, 0, 0}, {0, 0, 50});
    auto* controller = Attach(true);
    RunFrames(10);
    EXPECT_FLOAT_EQ(controller->AccumulatedCamAboveDistance, 50.0f);
    EXPECT_EQ(controller->lastPlayerVelocity, glm::vec3(0.0f));
    // A pitch of 90 degrees points the camera straight down.
    EXPECT_NEAR(camera_->transform().forward().y, -1.0f, 1e-4f);
}

class ThirdPersonTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
        // Index 2 gets no material, so the tests can step onto a sky that cannot be loaded.
        for (int i = 0; i < 4; ++i)
            if (i != 2) RegisterSkybox(i);
    }
    void RegisterSkybox(int index) {
        const std::string path = std::string(CameraControllerThirdPerson::s_SkyboxPrefix) + std::to_string(index);
        // The factory may run after this function has returned, so it holds its own copy of the
        // path.
        engine::Resources::Register(path, [path] {
            auto m = std::make_shared<engine::Material>();
            m->SetName(path);
            return m;
        });
    }
    // Tests the pointer first, so a sky that was never set fails in the comparison and not on a
    // null pointer.
    static std::string SkyboxName() { return engine::RenderSettings::skybox ? engine::RenderSettings::skybox->name() : ""; }
};

TEST_F(ThirdPersonTest, CreatesASecondCameraOverTheMainOne) {
    CameraControllerThirdPerson* third = CameraControllerThirdPerson::Create();
    EXPECT_EQ(third->GetObject()->name(), "CameraControllerThirdPerson.Create();");
    EXPECT_EQ(third->transform().position(), glm::vec3(0, 5, -10));
    RunFrames(1);
    engine::Camera* camera = third->OurCamera.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_EQ(camera->depth, 1.0f);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Skybox);
    // The second camera has the higher depth, yet the first one remains the main camera.
    EXPECT_EQ(engine::Camera::Main(), camera_);
}

TEST_F(ThirdPersonTest, SkyboxesStepFromGameToGame) {
    struct Case {
        int stored;  // -1: never stored
        // The stored index plus one, wrapped at 4: 3 gives 0, and 7 gives 8 mod 4 = 0. With
        // nothing stored the result is 1, as if 0 had been stored. The new index is saved even
        // when its sky is missing, so after 1 the saved value is 2 and the following game goes on
        // to 3.
        int next;
        const char* skybox;
    };
    const Case cases[] = {{-1, 1, "Skyboxes/Skybox_1"}, {3, 0, "Skyboxes/Skybox_0"}, {2, 3, "Skyboxes/Skybox_3"},
                          {1, 2, "Skyboxes/Skybox_0"},  // no material for 2: the first stays
                          {7, 0, "Skyboxes/Skybox_0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Clears the sky of the previous case, which could otherwise pass for the result of this
        // one.
        engine::RenderSettings::Reset();
        if (c.stored < 0) engine::Prefs::DeleteKey(CameraControllerThirdPerson::s_WhichSkybox);
        else engine::Prefs::SetInt(CameraControllerThirdPerson::s_WhichSkybox, c.stored);
        CameraControllerThirdPerson::Create();
        RunFrames(1);
        EXPECT_EQ(engine::Prefs::GetInt(CameraControllerThirdPerson::s_WhichSkybox), c.next);
        EXPECT_EQ(SkyboxName(), c.skybox);
    }
}

TEST_F(ThirdPersonTest, TheShownSkysDomeStaysCentredOnTheCamera) {
    for (int i = 0; i < 4; ++i) {  // a dome for every index, even the one without a material
        const std::string path = std::string(CameraControllerThirdPerson::s_SkyboxPrefix) + std::to_string(i) +
                                 CameraControllerThirdPerson::s_SkyDomeSuffix;
        const std::string name = "dome " + std::to_string(i);
        // Loading gives a prefab, and instantiating that creates an object named after its index,
        // so the name tells which dome was chosen.
        engine::Resources::Register(path, [name] {
            return std::make_shared<engine::Prefab>([name] { return engine::CreateObject(name); });
        });
    }
    struct Case {
        int stored;
        const char* dome;
    };
    const Case cases[] = {{0, "dome 1"}, {1, "dome 0"}};  // 2 has no material: the first sky and its dome stay
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Prefs::SetInt(CameraControllerThirdPerson::s_WhichSkybox, c.stored);
        PlayerController1* ship = Ship({3, 0, 4}, {0, 0, 0});
        CameraControllerThirdPerson* third = CameraControllerThirdPerson::Create();
        RunFrames(1);
        ASSERT_TRUE(third->SkyDome);
        EXPECT_EQ(third->SkyDome->name(), c.dome);
        // A dome for index 2 is registered, so its absence shows that the dome goes with the sky
        // on display and not with the stepped index.
        EXPECT_EQ(engine::Find("dome 2"), nullptr);
        ship->transform().SetPosition({-20, 0, 30});
        RunFrames(3);
        EXPECT_EQ(third->SkyDome->transform().position(), third->transform().position()) << "after the camera moved";
        EXPECT_NEAR(third->transform().position().z, 30.0f - 10.0f, 0.01f);
        // Dome, camera and ship all go before the next case, so that it finds only its own.
        engine::Destroy(third->SkyDome.Get());
        engine::Destroy(third->GetObject());
        engine::Destroy(ship->GetObject());
        RunFrames(1);
    }
}

TEST_F(ThirdPersonTest, HeadingsBlendAlongTheShorterArc) {
    struct Case {
        float from, to, t, result;
    };
    // The result is not brought back into 0 to 360: from 350 to 10 the short way is +20, so
    // halfway is 360, and the reverse gives 10 - 10 = 0. A t above 1 is held at 1, and a half turn
    // goes in the positive direction.
    const Case cases[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 90, 0.05f, 4.5f}, {0, 90, 2.0f, 90}, {0, 180, 1.0f, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 1000 + c.to);
        EXPECT_NEAR(CameraControllerThirdPerson::LerpAngle(c.from, c.to, c.t), c.result, 1e-3f);
    }
}

TEST_F(ThirdPersonTest, TrailsBehindAndAboveTheShipAndTurnsWithIt) {
    PlayerController1* ship = Ship({3, 0, 4}, {0, 0, 0});
    ship->angle             = 90;
    CameraControllerThirdPerson* third = CameraControllerThirdPerson::Create();
    RunFrames(1);
    EXPECT_NEAR(third->OurAngle, 90.0f * 3.0f / 60.0f, 1e-3f);  // a twentieth of the way per frame at 60 fps
    RunSeconds(5);
    // The remaining gap shrinks by a factor of 0.95 per frame, so after 300 frames it is far below
    // the tolerance.
    EXPECT_NEAR(third->OurAngle, 90.0f, 0.01f);
    const glm::vec3 p = third->transform().position();
    EXPECT_NEAR(p.x, 3.0f - 10.0f, 0.01f);  // behind, along -x for a ship heading +x
    EXPECT_NEAR(p.y, 5.0f, 0.01f);
    EXPECT_NEAR(p.z, 4.0f, 0.01f);
    const glm::vec3 forward = third->transform().forward();
    // A heading along +x tilted 15 degrees down gives a forward vector of about (0.966, -0.259,
    // 0).
    EXPECT_NEAR(forward.x, std::cos(15.0f * kPi / 180.0f), 1e-3f);
    EXPECT_NEAR(forward.y, -std::sin(15.0f * kPi / 180.0f), 1e-3f);

    SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);  // not selected: it stays where it was
    ship->transform().SetPosition({50, 0, 50});
    RunFrames(2);
    EXPECT_NEAR(third->transform().position().x, -7.0f, 0.01f);
}

class ViewChooserTest : public ScreenTest {};

TEST_F(ViewChooserTest, GStepsTheViewAndStopsAtMoshPit) {
    engine::CreateObject("chooser")->AddComponent<SelectZunnViewMode>();
    SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
    RunFrames(1);
    Press(engine::KeyCode::G);
    RunFrames(1);
    EXPECT_EQ(SETTINGS::zunnViewMode(), ZunnViewMode::THIRD);
    Press(engine::KeyCode::G);
    RunFrames(1);
    // The second press changes nothing: stepping ends here and does not wrap back to the basic
    // view.
    EXPECT_EQ(SETTINGS::zunnViewMode(), ZunnViewMode::THIRD);
}

TEST_F(ViewChooserTest, ButtonsPickTheirMode) {
    engine::CreateObject("chooser")->AddComponent<SelectZunnViewMode>();
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    RunFrames(1);
    engine::Rect basic = MR::mr8(0);
    // Only y is replaced, with 0.11 x 1080 = 118.8; the other sides of the rectangle come from the
    // layout call.
    basic.y            = 0.11f * 1080.0f;
    const long f       = NextFrame();
    // The pointer is moved in the same frame as the press, so that the click lands on the button.
    input_.SetMouse(f, EnginePoint(basic.center()));
    input_.Press(f, engine::KeyCode::Mouse0);
    RunFrames(2);
    EXPECT_EQ(SETTINGS::zunnViewMode(), ZunnViewMode::BASIC);
}

}  // namespace
