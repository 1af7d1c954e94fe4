#pragma once

// The campaign with its screens: the menus' scenes, the interface pictures, the default input axes and
// a chosen screen, over the campaign's play world.

#include "campaign/CampaignFixture.h"

#include "menus/RegisterMenus.h"
#include "menus/SectorDisplayElement.h"
#include "menus/galaxy_overlay.h"
#include "presentation/RegisterPresentation.h"

#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/DefaultAxes.h"

class MapTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        engine::Input::ClearAxes();
        engine::DefineDefaultAxes();
        RegisterPresentationAssets();
        RegisterMenus();
        SetScreen(1280, 720);
    }
    static void SetScreen(int width, int height) {
        static_cast<engine::HeadlessPlatform&>(engine::Platform::Get()).SetScreenSize(width, height);
    }
    // A new campaign's map, set up (two frames: the scene load, then its set-up routine).
    galaxy_overlay* OpenMap() {
        if (!STATE::RGC) SkarversGameController::Create();
        LoadScene(galaxy_overlay::s_SceneName);
        RunFrames(2);
        return engine::FindComponent<galaxy_overlay>();
    }
    static bool Shown(const engine::ObjectRef& part) { return part && part->activeSelf(); }
};
