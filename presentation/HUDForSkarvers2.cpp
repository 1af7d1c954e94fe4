/*
 * Runs the campaign display from building its scene to refreshing it in every frame. BuildScene
 * lays out the canvas with a template bar and hidden campaign parts; Start then turns the kBars
 * table into the real bars, removes the template and sets built_, which Update and LateUpdate wait
 * for. Update pushes the game's numbers from STATE into the bars' Varpods, while LateUpdate
 * refreshes the sector text, the gate pointer and the victory panel. The order of kBars is shared
 * by Sliders, by the values in Update and by the low fuel warning. Objects are held through Refs
 * and tested at each use, since they can go before this component does.
 */
#include "presentation/HUDForSkarvers2.h"

#include "campaign/CampaignRules.h"
#include "campaign/Galaxy.h"
#include "campaign/GalaxySector.h"
#include "campaign/SectorController.h"
#include "campaign/SkarversGameController.h"
#include "campaign/Warpgate.h"
#include "game/GameEvents.h"
#include "game/STATE.h"
#include "presentation/CampaignArt.h"
#include "presentation/FormatN0.h"
#include "presentation/HUDForZunn.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "presentation/UIColor.h"
#include "presentation/LabelledSlider.h"
#include "presentation/UIBuilder.h"
#include "settings/ProductConfiguration.h"
#include "varpod/VPM.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace {

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
const glm::vec4 kCyan{0.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kDark{0.2f, 0.2f, 0.25f, 1.0f};
const glm::vec4 kWarning{1.0f, 0.85f, 0.75f, 1.0f};

// The Varpod is held as a function to call, not as a pointer, so this static table is filled
// without touching any Varpod; each use looks it up afresh and most uses test it for null.
struct Bar {
    std::shared_ptr<Varpod> (*value)();
    glm::vec4   fill;
    const char* label;
    glm::vec4   text;
};
// Fuel has to stay first: WarnLowFuel takes Sliders.front() and kBars[0] for the fuel bar. A new
// row also needs a value at the same index in Update.
const Bar kBars[] = {
    {VPM::HUDForSkarvers2::FuelPercent, kRed, "JUMP FUEL", kYellow},
    {VPM::HUDForSkarvers2::ShieldsPercent, kYellow, "SHIELDS", kDark},
    {VPM::HUDForSkarvers2::GunenergyPercent, kCyan, "PLAZ-BAM!", kDark},
};

constexpr float kMargin = 12.0f;
constexpr float kBarSpacing = 4.0f;
const char* const kBarsName = "Bars";
// Degrees in a radian, 180 / pi, for turning the result of atan2 into localRotation.
constexpr float kDegrees = 57.29578f;

// The sector's panel at the top right, the gate pointer and the victory panel (canvas units).
const glm::vec2 kSectorPanelSize{200.0f, 60.0f};
const glm::vec4 kSectorText{0.7f, 1.0f, 1.0f, 1.0f};
constexpr float kPointerSide = 44.0f;
constexpr float kPointerInset = 40.0f;  // from the screen's edge to the pointer's middle
const glm::vec4 kPointerColor{1.0f, 0.25f, 1.0f, 1.0f};
const glm::vec2 kVictorySize{420.0f, 220.0f};
const glm::vec4 kVictoryVeil{0.0f, 0.03f, 0.08f, 0.8f};
const glm::vec4 kVictoryTitle{1.0f, 0.92f, 0.3f, 1.0f};

// Column letter, then row counted from one: (0, 0) is "A1" and (2, 4) is "C5". Letters hold for x
// from 0 to 25.
std::string SectorName(int x, int y) { return std::string(1, static_cast<char>('A' + x)) + std::to_string(y + 1); }

// Where a point of the world lies on the screen (pixels, top-left origin), and whether it is in front.
bool ScreenPosition(const glm::vec3& world, glm::vec2& screen) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    // The camera counts y from the bottom, the display from the top, hence the flip. A point
    // behind the camera projects to the opposite side, so it is mirrored through the middle: on an
    // 800 by 600 screen (200, 100) becomes (600, 500). Without a camera, screen keeps the caller's
    // value.
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    screen = {p.x, MR::ScreenHeight() - p.y};
    if (p.z < 0.0f) screen = glm::vec2(MR::ScreenWidth(), MR::ScreenHeight()) - screen;  // behind: mirrored
    return p.z >= 0.0f;
}

}  // namespace

void HUDForSkarvers2::Load() { engine::SceneManager::LoadScene(s_HUDForSkarvers2, engine::LoadMode::Additive); }

// The canvas holds the bars' column at the top left, under the top strip, and the scanner button at
// the top right; the display's script object starts with the template bar in the column.
void HUDForSkarvers2::BuildScene() {
    engine::Object* canvas = UIBuilder::Canvas(s_HUDForSkarvers2, ShortSide, 1);
    engine::Object* bars = UIBuilder::Node(canvas, kBarsName);
    // Room for three bars, each with its spacing: 3 * (42 + 4) = 138 units high.
    UIBuilder::Place(bars, {0.0f, 0.0f}, {kMargin, kMargin}, {LabelledSlider::Width, 3.0f * (LabelledSlider::Height + kBarSpacing)},
                     {0.0f, 0.0f});
    auto* column = bars->AddComponent<engine::ui::VerticalLayoutGroup>();
    column->spacing = kBarSpacing;
    LabelledSlider* exemplar = LabelledSlider::Build(bars, s_ExemplarName);

    auto* hud = canvas->AddComponent<HUDForSkarvers2>();
    hud->LabelledSliderExemplar = exemplar;
    hud->BuildCampaignParts(canvas);
    // Comes last, so that the template reference and the campaign parts are in place before the
    // canvas is activated.
    UIBuilder::Activate(canvas);
}

// The template supplies only the parent, which is the column that stacks the bars; the looks come
// from the arguments. Once the template is gone, a new bar lands directly under this component's
// own object, outside the column.
LabelledSlider* HUDForSkarvers2::CreateSlider(const std::shared_ptr<Varpod>& value, const glm::vec4& fillColor,
                                              const std::string& label, const glm::vec4& textColor) {
    const LabelledSlider* exemplar = LabelledSliderExemplar.Get();
    engine::Object* parent = exemplar ? exemplar->GetObject()->parent() : GetObject();
    LabelledSlider* slider = LabelledSlider::Build(parent, std::string("LabelledSlider:") + label);
    slider->SetFillColor(fillColor);
    slider->SetTextLabel(label);
    slider->SetTextColor(textColor);
    slider->SetFillVarpod(value);
    return slider;
}

void HUDForSkarvers2::Start() {
    // The bars must be made before the template is destroyed, because CreateSlider finds the
    // column through it.
    for (const Bar& bar : kBars) Sliders.push_back(CreateSlider(bar.value(), bar.fill, bar.label, bar.text));
    if (LabelledSlider* exemplar = LabelledSliderExemplar.Get()) engine::Destroy(exemplar->GetObject());
    for (const Bar& bar : kBars)
        if (auto v = bar.value()) v->SetfValue(0.0f);
    if (auto selector = VPM::HUDForSkarvers2::OreSelector()) selector->SetiValue(0);
    // From here on Update and LateUpdate do their work.
    built_ = true;
}

void HUDForSkarvers2::Update() {
    if (!built_) return;
    // Listed in the order of kBars, whose size drives the loop. Only fuel is scaled here, 30 of
    // 120 giving 0.25; shields and gun energy are passed on as they stand.
    const float values[] = {STATE::Fuel / STATE::MaxFuel, STATE::Shields, STATE::Gunenergy};
    for (size_t i = 0; i < std::size(kBars); ++i)
        if (auto v = kBars[i].value()) v->SetfValueIfDifferent(values[i]);
    WarnLowFuel();
}

void HUDForSkarvers2::LateUpdate() {
    if (!built_) return;
    ShowSector();
    PointAtGate();
    ShowVictory();
}

// The campaign's own parts of the display: where the player is and what is left (top right), the
// pointer to an open gate that is off the screen, and the victory panel. No scanner button: the map
// between sectors is the galaxy's only view.
void HUDForSkarvers2::BuildCampaignParts(engine::Object* canvas) {
    engine::ui::Text* sector = UIBuilder::Label(canvas, s_SectorTextName, "", 14, engine::TextAnchor::UpperRight, kSectorText);
    UIBuilder::Place(sector->GetObject(), {1.0f, 0.0f}, {-kMargin, kMargin}, kSectorPanelSize, {1.0f, 0.0f});
    sectorText_ = sector;

    engine::Object* pointer = UIBuilder::Node(canvas, s_GatePointerName);
    UIBuilder::Place(pointer, {0.0f, 0.0f}, {0.0f, 0.0f}, glm::vec2(kPointerSide));
    auto* arrow = UIBuilder::Node(pointer, "Arrow")->AddComponent<engine::ui::Image>();
    arrow->SetSprite(engine::ui::Sprite::Whole(CampaignArt::ArrowHalf()));
    arrow->SetColor(kPointerColor);
    arrow->raycastTarget = false;
    UIBuilder::Fill(arrow->GetObject());
    engine::ui::Text* label = UIBuilder::Label(canvas, "Text_GatePointer", "GATE", 12, engine::TextAnchor::MiddleCenter, kPointerColor);
    UIBuilder::Place(label->GetObject(), {0.0f, 0.0f}, {0.0f, 0.0f}, {60.0f, 18.0f});
    // The word becomes a sibling of the arrow, not its child, so it hides with the pointer but
    // stays upright when the arrow turns. Passing false keeps its placement relative to the new
    // parent.
    label->GetObject()->SetParent(pointer, false);
    gatePointer_ = pointer->ref();
    gateArrow_ = arrow;
    gateLabel_ = label;
    // Hidden until PointAtGate finds a gate off the screen.
    pointer->SetActive(false);

    engine::Object* victory = UIBuilder::Node(canvas, s_VictoryName);
    UIBuilder::Place(victory, glm::vec2(0.5f), glm::vec2(0.0f), kVictorySize);
    auto* veil = victory->AddComponent<engine::ui::Image>();
    veil->SetColor(kVictoryVeil);
    veil->raycastTarget = false;
    engine::ui::Text* title = UIBuilder::Label(victory, "Title", "VICTORY!", 40, engine::TextAnchor::MiddleCenter, kVictoryTitle);
    UIBuilder::Place(title->GetObject(), {0.5f, 0.0f}, {0.0f, 20.0f}, {400.0f, 56.0f}, {0.5f, 0.0f});
    engine::ui::Text* body = UIBuilder::Label(victory, "Text_Victory", "", 16, engine::TextAnchor::UpperCenter);
    UIBuilder::Place(body->GetObject(), {0.5f, 0.0f}, {0.0f, 90.0f}, {400.0f, 120.0f}, {0.5f, 0.0f});
    victoryText_ = body;
    victory->SetActive(false);
    victory_ = victory->ref();
}

// Composes the whole text anew on each call. Column 1, row 2 with two ships reads "SECTOR B3",
// "SHIPS LEFT 2", then the saucers while this sector still has a force, otherwise the count for
// the whole galaxy.
void HUDForSkarvers2::ShowSector() {
    engine::ui::Text* text = sectorText_.Get();
    const SkarversGameController* rgc = STATE::RGC().Get();
    if (!text || !rgc) return;
    std::string s = "SECTOR " + SectorName(rgc->PlayerSectorX(), rgc->PlayerSectorY());
    s += "\nSHIPS LEFT " + std::to_string(STATE::ships);
    if (const SectorController* sc = rgc->SC.Get(); sc && sc->ForceLeft() > 0)
        s += "\nSAUCERS LEFT " + std::to_string(sc->ForceLeft());
    else s += "\nFORCES LEFT " + std::to_string(rgc->ForcesLeft()) + " OF " + std::to_string(Galaxy::EnemyForces);
    // Comparing first keeps the text element untouched in the many frames where nothing changed.
    if (s != text->text()) text->SetText(s);
}

// The open gate off the screen: an arrow on the screen's edge, pointing at it, with "GATE".
void HUDForSkarvers2::PointAtGate() {
    engine::Object* pointer = gatePointer_.Get();
    if (!pointer) return;  // the pointer went with its canvas (scene unloading)
    const Warpgate* gate = engine::FindComponent<Warpgate>();
    glm::vec2 at{0.0f};
    const glm::vec2 screen{MR::ScreenWidth(), MR::ScreenHeight()};
    const engine::ui::Canvas* canvas = GetObject()->GetComponent<engine::ui::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The inset is given in canvas units but the geometry below is in pixels: at a scale of 2 it
    // is 80 pixels.
    const float inset = kPointerInset * scale;
    bool offScreen = false;
    // The size test keeps room positive further down; on a screen no larger than two insets the
    // arrow would have nowhere to go and stays hidden.
    if (gate && !gate->GetObject()->IsDestroyed() && screen.x > 2.0f * inset && screen.y > 2.0f * inset) {
        const bool inFront = ScreenPosition(gate->transform().position(), at);
        offScreen = !inFront || at.x < 0.0f || at.y < 0.0f || at.x > screen.x || at.y > screen.y;
    }
    pointer->SetActive(offScreen);
    GateOffScreen = offScreen;
    if (!offScreen) return;
    // From the middle of the screen toward the gate, as far as the inset edge.
    const glm::vec2 middle = screen * 0.5f;
    glm::vec2 d = at - middle;
    // A gate behind the camera can project onto the very middle, which gives no direction; the
    // arrow then points up, as y grows downwards.
    if (glm::length(d) < 1e-3f) d = {0.0f, -1.0f};
    const glm::vec2 room = middle - glm::vec2(inset);
    // The factor that brings d to the nearer inset edge. At 800 by 600, scale 1 and a gate at
    // (1000, 300), d is (600, 0) and room (360, 260), so t is 0.6 and edge (760, 300). For a gate
    // behind the camera t can exceed 1 and push the point outwards. The lower bounds avoid
    // dividing by zero.
    const float t = std::min(room.x / std::max(std::fabs(d.x), 1e-3f), room.y / std::max(std::fabs(d.y), 1e-3f));
    const glm::vec2 edge = middle + d * t;
    engine::ui::RectTransform& rt = engine::ui::RectTransform::Of(*pointer);
    // Back from pixels to canvas units, counted from the top left anchor.
    rt.anchoredPosition = edge / scale;
    // The angle is 0 for a gate straight up, 90 to the right and -90 to the left.
    if (engine::ui::Image* arrow = gateArrow_.Get())
        engine::ui::RectTransform::Of(*arrow->GetObject()).localRotation = -std::atan2(-d.x, -d.y) * kDegrees;
    // The word sits on the inner side of the arrow.
    if (engine::ui::Text* label = gateLabel_.Get())
        engine::ui::RectTransform::Of(*label->GetObject()).anchoredPosition =
            glm::vec2(kPointerSide * 0.5f) - glm::normalize(d) * (kPointerSide * 0.9f);
    // Written only while the pointer shows; otherwise it keeps the last position, so read it
    // together with GateOffScreen.
    GatePointerAt = edge;
}

void HUDForSkarvers2::ShowVictory() {
    engine::Object* victory = victory_.Get();
    const SkarversGameController* rgc = STATE::RGC().Get();
    const bool won = rgc && rgc->Won();
    // Acts only when the outcome and the panel disagree, so the text is filled once, as the panel
    // opens, with the score of that moment. Without a controller the panel is hidden.
    if (!victory || won == victory->activeSelf()) return;
    victory->SetActive(won);
    if (engine::ui::Text* body = victoryText_.Get(); body && won)
        body->SetText("ALL TWELVE ENEMY FORCES DESTROYED\n\nVICTORY BONUS " + FormatN0(CampaignRules::VictoryBonus) +
                      "\nSCORE " + FormatN0(STATE::score));
}

// The pause area of touch screens and the hint of how to pause, as the arcade display has them, at
// the top in the middle (the bars are on the left, the sector on the right).
void HUDForSkarvers2::OnGui() {
    const std::string hint = STATE::s_PauseButtonTextString();
    if (ProductConfiguration::EnableMovieTakingMode || engine::Time::TimeScale() <= 0.0f || hint.empty()) return;
    engine::Rect r = HUDForZunn::PauseHintRect();
    // Size and height on the screen follow the arcade hint; only x is replaced, to centre it.
    r.x = (MR::ScreenWidth() - r.width) * 0.5f;
    engine::Gui::SetColor(GameEvents::ReplayDrives ? glm::vec4(0.0f) : UIColor::PauseButton);  // a replay: marked, unseen
    engine::Gui::Button(r, hint, &OurStyles::BUTTONFINE(HUDForZunn::FontSizeHint));  // the touch sensor acts on the area
    engine::Gui::SetColor(glm::vec4(1.0f));
    STATE::SetPauseAreaRectangle({r.x, r.y, r.width, r.height});
}

void HUDForSkarvers2::WarnLowFuel() {
    if (Sliders.empty()) return;
    LabelledSlider* fuel = Sliders.front().Get();
    if (!fuel || fuel->ColorableImages.empty()) return;
    engine::ui::Image* frame = fuel->ColorableImages.front().Get();
    if (!frame) return;
    const bool low = STATE::Fuel < LowFuelShare * STATE::MaxFuel;
    // The flag is never cleared here, so refuelling and running low again blinks the bar without a
    // second message.
    if (low && !toldLowFuel_ && STATE::RGC) {
        toldLowFuel_ = true;
        GameEvents::Message.Raise("LOW FUEL: COAST MORE", CampaignRules::LineForWarning);
    }
    // Lit for the first half of each blink: at 0.1 s the phase is 0.3, lit; at 0.2 s it is 0.6,
    // plain. Unscaled time keeps the rhythm independent of the game's time scale.
    const bool lit = low && std::fmod(engine::Time::UnscaledTimeSinceStart() * LowFuelBlinkRate, 1.0) < 0.5;
    // Set whether low or not, which also restores the plain colours after refuelling.
    frame->SetColor(lit ? kWarning : kBars[0].fill);
    fuel->SetTextColor(lit ? kWarning : kBars[0].text);
}

// An index that matches no bar, such as -1, hides every arrow.
void HUDForSkarvers2::ShowArrow(int selected) {
    for (size_t i = 0; i < Sliders.size(); ++i)
        if (LabelledSlider* s = Sliders[i].Get()) s->SetArrowEnabled(static_cast<int>(i) == selected);
}

// Both listeners are registered under this, the key by which OnDisable removes them. The first one
// captures this as well, so it must not outlive the component.
void HUDForSkarvers2::OnEnable() {
    if (auto selector = VPM::HUDForSkarvers2::OreSelector())
        selector->OnChanged.Add(this, [this](Varpod& v) { ShowArrow(v.iValue()); });
    if (auto intent = VPM::UserIntent())
        intent->OnChanged.Add(this, [](Varpod& v) {
            if (v.Value() == s_ScannerIntent) engine::Log::Info("campaign", "HUDForSkarvers2: the galaxy scanner has nothing to show yet");
        });
}

void HUDForSkarvers2::OnDisable() {
    if (auto selector = VPM::HUDForSkarvers2::OreSelector()) selector->OnChanged.Remove(this);
    if (auto intent = VPM::UserIntent()) intent->OnChanged.Remove(this);
}
