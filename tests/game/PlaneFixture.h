#pragma once

#include "fixture/EngineFixture.h"

#include "audio/AUDIO.h"
#include "game/AsteroidFactory.h"
#include "game/GoodFactory.h"
#include "game/InteractionManager.h"
#include "presentation/Models.h"
#include "game/PlaneOfActionManager.h"
#include "game/STATE.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"
#include "varpod/VPM.h"

#include "engine/core/Object.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"

#include <glm/glm.hpp>

// A play scene's surroundings without the world manager: the game's models, the basic view, fresh
// game state, empty world lists and a main camera hanging still above the origin, looking down at the
// basic view's slant, with the play-plane manager on it.
class PlayPlaneTest : public EngineTest {
protected:
    static constexpr float kCameraHeight = 50.0f;
    static constexpr float kCameraPitch  = 70.0f;
    static constexpr float kFieldOfView  = 40.0f;

    void SetUp() override {
        EngineTest::SetUp();
        // The one observable value play reads: the sound-effects level, at its default HIGH.
        engine::Resources::Register(VPM::s_AllVarpodsAsset,
                                    [] { return std::make_shared<engine::TextAsset>("Settings/AudioSFX save 3\n"); });
        SETTINGS::SetThirdPersonCameraMode(false);
        RegisterModels();
        InteractionManager::InitGame();
    }

    void TearDown() override {
        engine::Resources::Register(VPM::s_AllVarpodsAsset, [] { return std::shared_ptr<engine::Asset>(); });
        EngineTest::TearDown();
    }

    // The camera and its manager; the corners are laid out when the next frame starts them.
    engine::Camera* MakeCamera(float pitch = kCameraPitch, const glm::vec3& over = glm::vec3(0.0f)) {
        engine::Object* o = engine::CreateObject("Main Camera");
        auto* camera = o->AddComponent<engine::Camera>();
        camera->fieldOfView = kFieldOfView;
        o->transform().SetEulerAngles({pitch, 0.0f, 0.0f});
        const float back = kCameraHeight * std::cos(glm::radians(pitch));
        o->transform().SetPosition(over + glm::vec3(0.0f, kCameraHeight, -back));
        o->AddComponent<PlaneOfActionManager>();
        return camera;
    }

    // The basic view's layout: the camera made and one frame run.
    void LayOutPlane() {
        MakeCamera();
        RunFrames(1);
    }

    // Frames run until the object is gone (-1 if it outlives the limit).
    int FramesUntilGone(engine::ObjectRef ref, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            RunFrames(1);
            if (!ref) return frame;
        }
        return -1;
    }

    // Makes the campaign the current game mode (the product switch on), for its branches.
    static void UseCampaign() {
        ProductConfiguration::EnableSkarvers = true;
        SETTINGS::SetzunnGameMode(ZunnGameMode::SKARVERS);
    }

    // Corners of a world region by hand: a trapezoid 60 wide at the top (z = 20), 40 at the bottom
    // (z = -20), centred on the origin; the visible region the same shrunk by the basic view's margin.
    static void SetHandRegion() {
        using P = PlaneOfActionManager;
        P::o3UL = {-30, 0, 20};
        P::o3UR = {30, 0, 20};
        P::o3LL = {-20, 0, -20};
        P::o3LR = {20, 0, -20};
        P::v3UL = P::o3UL() / 1.1f;
        P::v3UR = P::o3UR() / 1.1f;
        P::v3LL = P::o3LL() / 1.1f;
        P::v3LR = P::o3LR() / 1.1f;
    }
};
