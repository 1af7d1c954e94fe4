#include "presentation/ScreenTest.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/PlayerController1.h"
#include "presentation/CameraControllerThirdPerson.h"
#include "presentation/CameraMovementController.h"
#include "presentation/ReplayCamera.h"

#include <cmath>
#include <cstring>

namespace {

// A camera's pose as bits: a restore must give these back exactly, not nearly.
struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    float     fieldOfView;

    explicit Pose(const engine::Camera& c)
        : position(c.transform().localPosition()), rotation(c.transform().localRotation()), fieldOfView(c.fieldOfView) {}
    bool operator==(const Pose& o) const {
        return std::memcmp(&position, &o.position, sizeof position) == 0 &&
               std::memcmp(&rotation, &o.rotation, sizeof rotation) == 0 &&
               std::memcmp(&fieldOfView, &o.fieldOfView, sizeof fieldOfView) == 0;
    }
};

class ReplayCameraTest : public ScreenTest {
protected:
    // A play scene's cameras in `third` or the top-down view, around a ship heading along +x.
    void Build(bool third) {
        SETTINGS::SetzunnViewMode(third ? ZunnViewMode::THIRD : ZunnViewMode::BASIC);
        main_ = engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
        CameraMovementController::Attach(main_, third);
        if (third) chase_ = CameraControllerThirdPerson::Create();
        engine::Object* o = engine::CreateObject("ship");
        ship_ = o->AddComponent<PlayerController1>();
        ship_->SetEnabled(false);  // stays where the test puts it
        o->transform().SetPosition({10.0f, 0.0f, 20.0f});
        o->transform().SetRotation(engine::Transform::Euler({0.0f, 90.0f, 0.0f}));
        ship_->angle = 90.0f;
        STATE::pc1 = ship_;
        RunFrames(3);
    }

    engine::Camera*              main_  = nullptr;
    CameraControllerThirdPerson* chase_ = nullptr;
    PlayerController1*           ship_  = nullptr;
};

TEST_F(ReplayCameraTest, TheOtherViewMovesOnlyTheDrawingCameraAndPutsItBackBitForBit) {
    for (const bool third : {false, true}) {
        SCOPED_TRACE(third ? "a chase-view game seen from above" : "a top-down game seen from the chase camera");
        Build(third);
        engine::Camera* drawing = ReplayCamera::DrawingCamera();
        ASSERT_EQ(drawing, third ? chase_->OurCamera.Get() : main_);
        const Pose played(*drawing), main(*main_);
        const size_t objects = engine::World::Current()->ObjectCount();

        ReplayCamera camera;
        camera.Aim(1.0f / 60.0f);
        EXPECT_TRUE(Pose(*drawing) == played) << "the view as played moves nothing";

        camera.SetOtherView(true);
        camera.Aim(1.0f / 60.0f);
        const engine::Transform& t = drawing->transform();
        if (third) {  // above and behind the ship, looking down at the desktop's pitch
            EXPECT_EQ(drawing->fieldOfView, 40.0f);
            EXPECT_NEAR(t.position().x, 10.0f, 1e-3f);
            EXPECT_NEAR(t.position().y, 35.0f, 1e-3f);  // resting height, in landscape
            EXPECT_LT(t.position().z, 20.0f - 5.0f);
            EXPECT_NEAR(std::asin(-t.forward().y), glm::radians(55.0f), 1e-3f);
        } else {  // behind the ship along its heading, above it, tilted down
            EXPECT_EQ(drawing->fieldOfView, 60.0f);
            EXPECT_NEAR(t.position().x, 0.0f, 1e-3f);
            EXPECT_NEAR(t.position().y, 5.0f, 1e-3f);
            EXPECT_NEAR(t.position().z, 20.0f, 1e-3f);
            EXPECT_NEAR(t.forward().x, std::cos(glm::radians(15.0f)), 1e-3f);
        }
        camera.Restore();
        EXPECT_TRUE(Pose(*drawing) == played);
        EXPECT_TRUE(Pose(*main_) == main);
        EXPECT_EQ(engine::World::Current()->ObjectCount(), objects);

        // The game goes on between draws: the camera follows it there, and the restore gives back
        // what the game's own camera did in the meantime.
        RunFrames(2);
        const Pose moved(*drawing);
        camera.Aim(1.0f / 60.0f);
        camera.Aim(0.0f);  // a second aim restores first
        camera.Restore();
        EXPECT_TRUE(Pose(*drawing) == moved);
        engine::World::Current()->Clear();
        RunFrames(1);
    }
}

}  // namespace
