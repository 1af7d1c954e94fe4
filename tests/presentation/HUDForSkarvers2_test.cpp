/*
 * Checks the campaign display: its three bars, the pause area, the pointer to an open gate and the
 * victory panel. Game values travel from STATE through shared Varpod objects to the filled images,
 * so tests write to STATE, run a frame and read both ends. Some tests load the display alone,
 * while others start a campaign, enter a sector and load the play scene, in that order, to see the
 * display appear there. The Varpods are reached through static functions, so callbacks added to
 * them must be removed again.
 */
#include "menus/MapFixture.h"

#include "presentation/HUDForSkarvers2.h"
#include "menus/PauseMenu.h"
#include "presentation/HUDForZunn.h"
#include "presentation/LabelledSlider.h"
#include "varpod/VPImage.h"

#include "engine/ui/Text.h"

#include <set>
#include <vector>

namespace {

// The campaign display loaded over an empty scene, its bars made.
class HUDForSkarvers2Test : public MapTest {
protected:
    // The two frames let the scene load and the bars be made before the display is looked up.
    // Calling this without them would leave Sliders unfit to index.
    HUDForSkarvers2* LoadDisplay() {
        HUDForSkarvers2::Load();
        RunFrames(2);
        return engine::FindComponent<HUDForSkarvers2>();
    }
    // Tests compare these pointers with the ones the bars hold, so a bar must be bound to this
    // very object and not to another with an equal number.
    static std::shared_ptr<Varpod> Fuel() { return VPM::HUDForSkarvers2::FuelPercent(); }
    static std::shared_ptr<Varpod> Shields() { return VPM::HUDForSkarvers2::ShieldsPercent(); }
    static std::shared_ptr<Varpod> Gun() { return VPM::HUDForSkarvers2::GunenergyPercent(); }
};

TEST_F(HUDForSkarvers2Test, ThreeBarsAreMadeFromTheTemplateInTheirOrder) {
    HUDForSkarvers2* hud = LoadDisplay();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->Sliders.size(), 3u);
    EXPECT_FALSE(hud->LabelledSliderExemplar) << "the template is gone";
    struct Bar { const char* name; const char* label; glm::vec4 fill, text; std::shared_ptr<Varpod> value; };
    const glm::vec4 yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}, dark{0.2f, 0.2f, 0.25f, 1.0f};
    const Bar bars[] = {
        {"LabelledSlider:JUMP FUEL", "JUMP FUEL", {1.0f, 0.0f, 0.0f, 1.0f}, yellow, Fuel()},
        {"LabelledSlider:SHIELDS", "SHIELDS", yellow, dark, Shields()},
        {"LabelledSlider:PLAZ-BAM!", "PLAZ-BAM!", {0.0f, 1.0f, 1.0f, 1.0f}, dark, Gun()},
    };
    for (size_t i = 0; i < 3; ++i) {
        const LabelledSlider* s = hud->Sliders[i].Get();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetObject()->name(), bars[i].name);
        EXPECT_EQ(s->TheLabel->text(), bars[i].label);
        EXPECT_EQ(s->TheLabel->color(), bars[i].text);
        // Every colourable part of a bar must take the fill colour; the label is coloured
        // separately.
        for (const auto& image : s->ColorableImages) EXPECT_EQ(image->color(), bars[i].fill) << bars[i].name;
        const auto* bound = s->FilledImage->GetComponent<VPImageSetFilled>();
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(bound->varpod, bars[i].value);
    }
    EXPECT_EQ(engine::Find(HUDForSkarvers2::s_ScannerIntent), nullptr) << "no scanner button while it has no job";
}

TEST_F(HUDForSkarvers2Test, TheBarsShowFuelShieldsAndGunEnergy) {
    HUDForSkarvers2* hud = LoadDisplay();
    struct Case { float fuel, shields, gun; };
    for (const Case c : {Case{37.5f, 0.6f, 0.25f}, Case{100.0f, 1.0f, 0.0f}, Case{0.0f, 0.0f, 1.0f}}) {
        STATE::Fuel = c.fuel;
        STATE::Shields = c.shields;
        STATE::Gunenergy = c.gun;
        RunFrames(1);
        // Fuel is kept on a scale of 0 to 100, so 37.5 becomes 0.375. Shields and gun energy
        // already run from 0 to 1 and pass through unchanged.
        const float wanted[] = {c.fuel / 100.0f, c.shields, c.gun};
        const std::shared_ptr<Varpod> values[] = {Fuel(), Shields(), Gun()};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(values[i]->fValue(), wanted[i]) << c.fuel << " bar " << i;
            EXPECT_NEAR(hud->Sliders[i]->FilledImage->fillAmount(), wanted[i], 1e-4f) << c.fuel << " bar " << i;
        }
    }
}

TEST_F(HUDForSkarvers2Test, AFrameWithoutChangesSendsNoNotification) {
    LoadDisplay();
    STATE::Fuel = 80.0f;
    // Lets the new fuel value go through before listening starts, so that it is not counted.
    RunFrames(1);
    int heard = 0;
    for (const auto& v : {Fuel(), Shields(), Gun()}) v->OnChanged.Add(&heard, [&heard](Varpod&) { ++heard; });
    RunFrames(5);
    EXPECT_EQ(heard, 0);
    STATE::Fuel = 79.0f;
    RunFrames(1);
    // All three values have a listener, but only the one that changed may call.
    EXPECT_EQ(heard, 1);
    // The callbacks refer to the local counter and use its address as their key, so they have to
    // go before it leaves scope.
    for (const auto& v : {Fuel(), Shields(), Gun()}) v->OnChanged.Remove(&heard);
}

TEST_F(HUDForSkarvers2Test, TheSelectorShowsOneBarsArrow) {
    HUDForSkarvers2* hud = LoadDisplay();
    struct Case { int selector; bool arrows[3]; };
    for (const Case& c : {Case{1, {false, true, false}}, Case{5, {false, false, false}}, Case{0, {true, false, false}},
                          Case{-1, {false, false, false}}}) {
        // No frame is run before the check, so the arrows must switch as soon as the value is set.
        // Values outside 0 to 2, such as 5 and -1, hide all three.
        VPM::HUDForSkarvers2::OreSelector()->SetiValue(c.selector);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(hud->Sliders[i]->ArrowImage->GetObject()->activeSelf(), c.arrows[i]) << c.selector << " bar " << i;
    }
}

TEST_F(HUDForSkarvers2Test, TheFuelBarBlinksOnceTheTankRunsLow) {
    HUDForSkarvers2* hud = LoadDisplay();
    // Samples the fuel bar for 60 frames and returns how many different colours it had. A result
    // of 1 means steady, and 2 means it switches between two colours with no shades in between.
    auto looks = [&](float fuel) {
        STATE::Fuel = fuel;
        std::set<std::vector<float>> seen;
        for (int i = 0; i < 60; ++i) {
            RunFrames(1);
            const glm::vec4 c = hud->Sliders[0]->ColorableImages.front()->color();
            seen.insert({c.r, c.g, c.b});
        }
        return seen.size();
    };
    EXPECT_EQ(looks(60.0f), 1u) << "steady with fuel to spare";
    EXPECT_EQ(looks(24.0f), 2u) << "blinking below a quarter of the tank";
    EXPECT_EQ(looks(30.0f), 1u) << "and steady again above it";
    // After blinking, the bar has to end on its own red and not on the other colour.
    EXPECT_EQ(hud->Sliders[0]->ColorableImages.front()->color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(HUDForSkarvers2Test, ABarTakesItsValueBindingOnce) {
    HUDForSkarvers2* hud = LoadDisplay();
    LabelledSlider* fuel = hud->Sliders[0].Get();
    // The fuel bar is already bound, so this second call must neither replace the value nor add
    // another component.
    fuel->SetFillVarpod(Shields());
    const auto bound = fuel->FilledImage->GetObject()->GetComponents<VPImageSetFilled>();
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0]->varpod, Fuel());
}

TEST_F(HUDForSkarvers2Test, TheCampaignsPlaySceneShowsItInPlaceOfTheArcadeDisplay) {
    SkarversGameController* rgc = SkarversGameController::Create();
    // The sector is entered before the play scene loads; with a campaign under way the scene
    // brings this display and not the arcade one.
    rgc->EnterSector(rgc->GetSector(1, 1));
    LoadScene("playing_micro");
    RunFrames(2);
    EXPECT_NE(engine::FindComponent<HUDForSkarvers2>(), nullptr);
    EXPECT_EQ(engine::FindComponent<HUDForZunn>(), nullptr);
    EXPECT_EQ(ActiveScene(), "playing_micro") << "loaded on top, not made the active scene";
}

TEST_F(HUDForSkarvers2Test, TouchAndKeyboardPlayersPauseTheCampaignAsTheArcade) {
    struct Case { const char* device; bool touch; };
    for (const Case c : {Case{"touch", true}, Case{"pc", false}}) {
        SCOPED_TRACE(c.device);
        UseDevice(c.device);
        STATE::SetPauseAreaRectangle({0, 0, 0, 0});
        // Clears the area left by the previous device, so that the size checks below can pass only
        // if this display sets it.
        STATE::r_pause_area = {};
        SkarversGameController* rgc = SkarversGameController::Create();
        rgc->EnterSector(rgc->GetSector(1, 1));
        LoadScene("playing_micro");
        RunFrames(3);
        ASSERT_TRUE(STATE::IsRunning());
        const GuiRect area = STATE::r_pause_area;
        ASSERT_GT(area.width, 0.0f) << "the display sets the pause area";
        ASSERT_GT(area.height, 0.0f);
        if (c.touch) {
            // A point inside the area, centred across and a quarter of the way down. GUI
            // coordinates count from the top and touches from the bottom, hence h - at.y below.
            const glm::vec2 at{area.x + area.width * 0.5f, area.y + area.height * 0.25f};
            const float h = static_cast<float>(engine::Platform::Get().ScreenHeight());
            input_.AddTouch(NextFrame(), {1, engine::TouchPhase::Began, {at.x, h - at.y}});
            // The same finger id is lifted one frame later, which makes a tap; the three frames
            // run below cover both events.
            input_.AddTouch(NextFrame() + 1, {1, engine::TouchPhase::Ended, {at.x, h - at.y}});
        } else {
            Press(engine::KeyCode::Escape);
        }
        RunFrames(3);
        EXPECT_FALSE(STATE::IsRunning()) << "paused, and the pause menu shows";
        EXPECT_NE(engine::FindComponent<PauseMenu>(), nullptr);
        STATE::MasterSetRunning(true);
        // Running is restored and the campaign removed, so the next device starts from a new
        // controller.
        SkarversGameController::DestroyThyself();
        RunFrames(1);
    }
}

TEST_F(HUDForSkarvers2Test, AnOpenGateOffTheScreenGetsAPointerOnTheEdgeTowardIt) {
    SkarversGameController* rgc = SkarversGameController::Create();
    rgc->EnterSector(rgc->GetSector(1, 1));
    LoadScene("playing_micro");
    RunFrames(3);
    HUDForSkarvers2* hud = engine::FindComponent<HUDForSkarvers2>();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->GateOffScreen) << "no gate, no pointer";
    Warpgate* gate = Warpgate::Create();
    const glm::vec2 screen(static_cast<float>(engine::Platform::Get().ScreenWidth()),
                           static_cast<float>(engine::Platform::Get().ScreenHeight()));
    struct Case { glm::vec3 at; bool off; int side; };  // side: 0 right, 1 left, 2 top, 3 bottom
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, false, -1},
        {{400.0f, 0.0f, 0.0f}, true, 0},
        {{-400.0f, 0.0f, 0.0f}, true, 1},
        {{0.0f, 0.0f, 400.0f}, true, 2},
        {{0.0f, 0.0f, -400.0f}, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        gate->transform().SetPosition(c.at);
        RunFrames(1);
        EXPECT_EQ(hud->GateOffScreen, c.off);
        EXPECT_EQ(Shown(engine::Find(std::string(HUDForSkarvers2::s_HUDForSkarvers2) + "/" + HUDForSkarvers2::s_GatePointerName)), c.off);
        // Leaves out the gate in view, whose side of -1 must not be used as an index into
        // onItsSide.
        if (!c.off) continue;
        const glm::vec2 p = hud->GatePointerAt;
        // The pointer has to lie within a tenth of the shorter screen side from its edge, which
        // would be 108 on a 1920 x 1080 screen.
        const float edge = 0.1f * std::min(screen.x, screen.y);
        EXPECT_TRUE(p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y) << "on the screen";
        // Here y grows downward, so a small y is the top, matching a gate at positive z.
        const bool onItsSide[] = {p.x > screen.x - edge, p.x < edge, p.y < edge, p.y > screen.y - edge};
        EXPECT_TRUE(onItsSide[c.side]) << p.x << "," << p.y;
    }
}

TEST_F(HUDForSkarvers2Test, TheVictoryPanelShowsOnceTheLastForceIsDestroyed) {
    SkarversGameController* rgc = SkarversGameController::Create();
    rgc->EnterSector(rgc->GetSector(1, 1));
    LoadScene("playing_micro");
    RunFrames(3);
    engine::Object* canvas = engine::Find(HUDForSkarvers2::s_HUDForSkarvers2);
    ASSERT_NE(canvas, nullptr);
    engine::Object* victory = canvas->FindChild(HUDForSkarvers2::s_VictoryName);  // hidden: not found by path
    ASSERT_NE(victory, nullptr);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            // Checked before each clearing, so the panel must stay hidden until no force is left.
            // The state after the last of the 49 sectors is checked below the loop.
            EXPECT_EQ(victory->activeSelf(), rgc->ForcesLeft() == 0);
            rgc->ClearSector(rgc->GetSector(x, y));
            RunFrames(1);
        }
    EXPECT_TRUE(rgc->Won());
    EXPECT_TRUE(victory->activeSelf());
    engine::Object* sector = engine::Find(std::string(HUDForSkarvers2::s_HUDForSkarvers2) + "/" + HUDForSkarvers2::s_SectorTextName);
    ASSERT_NE(sector, nullptr);
    EXPECT_NE(sector->GetComponent<engine::ui::Text>()->text().find("SHIPS LEFT"), std::string::npos);
}

}  // namespace
