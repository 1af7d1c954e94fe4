/*
 * Builds three slider bars and feeds them the game's numbers through shared values. BuildScene
 * lays out a canvas with a template bar; Start adds a bar for each kBars entry, binds it to its
 * value and removes the template; Update then refreshes the values. The order of kBars also
 * governs Sliders, the number list in Update and the selector's index, so these must change
 * together.
 */
#include "presentation/HUDForSkarvers2.h"

#include "game/STATE.h"
#include "presentation/LabelledSlider.h"
#include "presentation/UIBuilder.h"
#include "varpod/VPM.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>

namespace {

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
const glm::vec4 kCyan{0.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kDark{0.2f, 0.2f, 0.25f, 1.0f};
const glm::vec4 kWarning{1.0f, 0.85f, 0.75f, 1.0f};

struct Bar {
    std::shared_ptr<Varpod> (*value)();
    glm::vec4   fill;
    const char* label;
    glm::vec4   text;
};
// Holds getters, not values, so nothing is looked up until a bar is built or updated. Fuel must
// stay first, because WarnLowFuel takes the first entry as the fuel bar.
const Bar kBars[] = {
    {VPM::HUDForSkarvers2::FuelPercent, kRed, "JUMP FUEL", kYellow},
    {VPM::HUDForSkarvers2::ShieldsPercent, kYellow, "SHIELDS", kDark},
    {VPM::HUDForSkarvers2::GunenergyPercent, kCyan, "PLAZ-BAM!", kDark},
};

constexpr float kMargin = 12.0f;
constexpr float kBarSpacing = 4.0f;
constexpr float kScannerWidth = 96.0f, kScannerHeight = 32.0f;
const char* const kBarsName = "Bars";

}  // namespace

void HUDForSkarvers2::Load() { engine::SceneManager::LoadScene(s_HUDForSkarvers2, engine::LoadMode::Additive); }

// The canvas holds the bars' column at the top left, under the top strip, and the scanner button at
// the top right; the display's script object starts with the template bar in the column.
void HUDForSkarvers2::BuildScene() {
    engine::Object* canvas = UIBuilder::Canvas(s_HUDForSkarvers2, ShortSide, 1);
    engine::Object* bars = UIBuilder::Node(canvas, kBarsName);
    UIBuilder::Place(bars, {0.0f, 0.0f}, {kMargin, kMargin}, {LabelledSlider::Width, 3.0f * (LabelledSlider::Height + kBarSpacing)},
                     {0.0f, 0.0f});
    auto* column = bars->AddComponent<engine::ui::VerticalLayoutGroup>();
    column->spacing = kBarSpacing;
    LabelledSlider* exemplar = LabelledSlider::Build(bars, s_ExemplarName);

    engine::Object* scanner = UIBuilder::IntentButton(canvas, s_ScannerIntent, "SCANNER", 11, UIBuilder::Skin::Fine);
    UIBuilder::Place(scanner, {1.0f, 0.0f}, {-kMargin, kMargin}, {kScannerWidth, kScannerHeight}, {1.0f, 0.0f});

    auto* hud = canvas->AddComponent<HUDForSkarvers2>();
    // Handed over before the canvas is activated. Without a template, CreateSlider would put the
    // bars directly on the canvas, outside the column that stacks them.
    hud->LabelledSliderExemplar = exemplar;
    UIBuilder::Activate(canvas);
}

// Takes just the parent from the template; the bar is built afresh and then given its colours,
// label and value.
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
    // The bars must be made before the template is destroyed, since they find their parent through
    // it.
    for (const Bar& bar : kBars) Sliders.push_back(CreateSlider(bar.value(), bar.fill, bar.label, bar.text));
    if (LabelledSlider* exemplar = LabelledSliderExemplar.Get()) engine::Destroy(exemplar->GetObject());
    for (const Bar& bar : kBars)
        if (auto v = bar.value()) v->SetfValue(0.0f);
    // Reset after the bars exist, so that ShowArrow has something to act on if the change is
    // signalled.
    if (auto selector = VPM::HUDForSkarvers2::OreSelector()) selector->SetiValue(0);
    built_ = true;
}

void HUDForSkarvers2::Update() {
    if (!built_) return;
    // Must match kBars in order and length. Fuel is divided by the tank size to give a share,
    // while the other two are passed on as they are.
    const float values[] = {STATE::Fuel / STATE::MaxFuel, STATE::Shields, STATE::Gunenergy};
    for (size_t i = 0; i < std::size(kBars); ++i)
        if (auto v = kBars[i].value()) v->SetfValueIfDifferent(values[i]);
    WarnLowFuel();
}

void HUDForSkarvers2::WarnLowFuel() {
    if (Sliders.empty()) return;
    LabelledSlider* fuel = Sliders.front().Get();
    if (!fuel || fuel->ColorableImages.empty()) return;
    engine::ui::Image* frame = fuel->ColorableImages.front().Get();
    if (!frame) return;
    const bool low = STATE::Fuel < LowFuelShare * STATE::MaxFuel;
    // At three blinks a second each cycle is a third of a second, lit for its first half. Unscaled
    // time keeps the blink independent of the game's time scale.
    const bool lit = low && std::fmod(engine::Time::UnscaledTimeSinceStart() * LowFuelBlinkRate, 1.0) < 0.5;
    // Written on each update, lit or not, so the normal colours return by themselves once there is
    // fuel again.
    frame->SetColor(lit ? kWarning : kBars[0].fill);
    fuel->SetTextColor(lit ? kWarning : kBars[0].text);
}

// An index that matches no bar, such as -1 or 3, turns every arrow off.
void HUDForSkarvers2::ShowArrow(int selected) {
    for (size_t i = 0; i < Sliders.size(); ++i)
        if (LabelledSlider* s = Sliders[i].Get()) s->SetArrowEnabled(static_cast<int>(i) == selected);
}

void HUDForSkarvers2::OnEnable() {
    // The handler captures this object and is registered under it as key; OnDisable uses the same
    // key to remove it, so a disabled display is no longer called.
    if (auto selector = VPM::HUDForSkarvers2::OreSelector())
        selector->OnChanged.Add(this, [this](Varpod& v) { ShowArrow(v.iValue()); });
    if (auto intent = VPM::UserIntent())
        intent->OnChanged.Add(this, [](Varpod& v) {
            if (v.Value() == s_ScannerIntent) engine::Log::Info("campaign", "HUDForSkarvers2: the galaxy scanner has nothing to show yet");
        });
}

void HUDForSkarvers2::OnDisable() {
    // Looks the values up again instead of keeping pointers from OnEnable, and skips one that is
    // absent.
    if (auto selector = VPM::HUDForSkarvers2::OreSelector()) selector->OnChanged.Remove(this);
    if (auto intent = VPM::UserIntent()) intent->OnChanged.Remove(this);
}
