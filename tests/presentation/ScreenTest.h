#pragma once

// A headless engine with the game's interface set up as at boot: the default input axes, the drawn
// interface pictures, a chosen screen size and device kind, and every piece of
// shared game state fresh.

#include "fixture/EngineFixture.h"

#include "audio/AUDIO.h"
#include "engine/core/Object.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/window/DefaultAxes.h"
#include "game/PlaneOfActionManager.h"
#include "game/STATE.h"
#include "presentation/CTRLR.h"
#include "input/Bindings.h"
#include "input/MovementControlOptions.h"
#include "input/MyInput.h"
#include "settings/configure.h"
#include "input/controls.h"
#include "input/uibuttonsUpperAreaSensor.h"
#include "presentation/LAZY.h"
#include "presentation/CameraColorController.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "presentation/RegisterPresentation.h"
#include "settings/PersistentSingleton.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"
#include "varpod/VPM.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

class ScreenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::ClearAxes();
        engine::DefineDefaultAxes();
        RegisterPresentationAssets();
        SetPlatform("pc");
        SetScreen(1920, 1080);
    }


    // "pc", "tv" or "touch": what the app registers for --platform.
    void SetPlatform(const std::string& kind) {
        engine::Resources::Unload(configure::s_ResourceName);
        engine::Resources::Register(configure::s_ResourceName, [kind]() -> std::shared_ptr<engine::Asset> {
            if (kind == "touch") return nullptr;  // touch devices have no such resource
            return std::make_shared<engine::TextAsset>(kind);
        });
        PersistentSingleton<configure>::Forget();  // read again at the next use
        PersistentSingleton<Bindings>::Forget();  // its defaults follow the device
    }

    static void SetScreen(int width, int height) {
        static_cast<engine::HeadlessPlatform&>(engine::Platform::Get()).SetScreenSize(width, height);
    }

    static glm::vec2 EnginePoint(glm::vec2 gui) {
        return {gui.x, static_cast<float>(engine::Platform::Get().ScreenHeight()) - gui.y};
    }

    // A touch present during the next frame, at a GUI point (origin top left).
    void TouchNext(int fingerId, engine::TouchPhase phase, glm::vec2 gui) {
        input_.AddTouch(NextFrame(), {fingerId, phase, EnginePoint(gui)});
    }

    // Quads drawn with `texture` in the last GUI pass.
    static int QuadsWith(const std::shared_ptr<engine::Texture>& texture) {
        int quads = 0;
        for (const engine::GuiDrawCommand& c : engine::Gui::drawList().commands)
            if (texture && c.texture == texture.get()) quads += static_cast<int>(c.indexCount / 6);
        return quads;
    }
};
