#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

class LabelledSlider;
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class Varpod;

// The campaign's display in play: three labelled bars, jump fuel, shields and gun energy, in a
// retained-UI scene of its own loaded over the play scene. Each frame it copies the game's values into
// their Varpods (only when they changed); each bar's fill follows its Varpod. The fuel bar blinks once
// less than LowFuelShare of the tank is left, so running dry never comes as a surprise, and a message
// says so once a sector. At the top right: the sector, the ships left and the force still to destroy
// (or the forces left in the galaxy); an open gate off the screen gets an arrow on the screen's edge
// pointing at it; winning shows the victory panel. Like the arcade display, it draws the pause hint and
// sets the pause area touch screens tap to pause.
//
//   Load()                                   the scene "HUDForSkarvers2", additively
//   BuildScene()                             its builder: a canvas, the template bar, the campaign's parts
//   CreateSlider(value, fill, label, text)   a bar copied from the template, named "LabelledSlider:" + label
//
// While enabled it listens to "HUDForSkarvers2/OreSelector" (the bar whose arrow shows) and to the user
// intent; "ButtonGalaxyScanner" is recognised but starts nothing (no button raises it).
class HUDForSkarvers2 : public engine::Component {
public:
    static constexpr const char* s_HUDForSkarvers2 = "HUDForSkarvers2";
    static constexpr const char* s_ExemplarName    = "LabelledSlider";
    static constexpr const char* s_ScannerIntent   = "ButtonGalaxyScanner";
    static constexpr float       LowFuelShare      = 0.25f;
    static constexpr float       LowFuelBlinkRate  = 3.0f;  // blinks per second of real time
    static constexpr float       ShortSide         = 600.0f;  // canvas units along the shorter screen side
    static constexpr const char* s_SectorTextName  = "Text_Sector";
    static constexpr const char* s_GatePointerName = "GatePointer";
    static constexpr const char* s_VictoryName     = "Victory";

    bool      GateOffScreen = false;  // the pointer shows
    glm::vec2 GatePointerAt{0.0f};    // its middle, screen pixels from the top left

    engine::Ref<LabelledSlider>              LabelledSliderExemplar;
    std::vector<engine::Ref<LabelledSlider>> Sliders;  // fuel, shields, gun energy

    static void Load();
    static void BuildScene();

    LabelledSlider* CreateSlider(const std::shared_ptr<Varpod>& value, const glm::vec4& fillColor,
                                 const std::string& label, const glm::vec4& textColor);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnGui() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowArrow(int selected);
    void WarnLowFuel();
    void BuildCampaignParts(engine::Object* canvas);
    void ShowSector();
    void PointAtGate();
    void ShowVictory();

    bool built_ = false;
    bool toldLowFuel_ = false;
    engine::Ref<engine::ui::Text>  sectorText_, gateLabel_, victoryText_;
    engine::Ref<engine::ui::Image> gateArrow_;
    engine::ObjectRef gatePointer_, victory_;
};
