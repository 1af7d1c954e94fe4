#include "menus/mainmenu_tv_ControlsExplanation.h"

#include "game/STATE.h"
#include "game/SceneHelper.h"
#include "settings/SETTINGS.h"
#include "varpod/VPM.h"

#include "presentation/CTRLR.h"
#include "presentation/TelevisionSkin.h"
#include "varpod/VPActivation.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <vector>

namespace {

struct Row {
    int         glyph;
    const char* what;
};

// What the pad does in play, per scheme (relative, directional).
const std::vector<Row> kRows[] = {
    {{CTRLR::LEFTRIGHT, "turn"}, {CTRLR::UP, "thrust"}, {CTRLR::A, "fire"}, {CTRLR::B, "thrust"},
     {CTRLR::X, "phase out"}, {CTRLR::BACK, "pause"}},
    {{CTRLR::DPAD, "point the ship"}, {CTRLR::A, "fire"}, {CTRLR::B, "thrust"}, {CTRLR::X, "phase out"},
     {CTRLR::BACK, "pause"}},
};
const char* const kTitles[] = {"CONTROLS: REL", "CONTROLS: DIR"};

constexpr glm::vec2 kPanelSize{540.0f, 600.0f};
constexpr float     kRowTop    = 120.0f;
constexpr float     kRowPitch  = 76.0f;
constexpr float     kGlyphSize = 64.0f;

engine::Object* BuildPanel(engine::Object* parent, int scheme) {
    using Skin = TelevisionSkin;
    const float     inset = Skin::SafeMargin * Skin::ReferenceResolution.x;
    engine::Object* panel = Skin::Place(parent, mainmenu_tv_ControlsExplanation::s_PanelNames[scheme], {1.0f, 0.5f},
                                        {-inset, 0.0f}, kPanelSize);
    Skin::AddPanel(panel, false, Skin::PanelChosen);
    Skin::AddText(Skin::Place(panel, "Title", {0.5f, 0.0f}, {0.0f, 30.0f}, {kPanelSize.x, 60.0f}), kTitles[scheme],
                  Skin::CaptionSize, Skin::Caption);
    float top = kRowTop;
    for (const Row& row : kRows[scheme]) {
        Skin::AddGlyph(Skin::Place(panel, "Glyph", {0.0f, 0.0f}, {50.0f, top}, {kGlyphSize, kGlyphSize}), row.glyph);
        engine::ui::Text* label = Skin::AddText(Skin::Place(panel, "What", {0.0f, 0.0f}, {140.0f, top},
                                                            {kPanelSize.x - 170.0f, kGlyphSize}),
                                                row.what, Skin::DetailSize, glm::vec4(1.0f));
        label->alignment = engine::TextAnchor::MiddleLeft;
        top += kRowPitch;
    }
    return panel;
}

}  // namespace

void mainmenu_tv_ControlsExplanation::BuildScene() {
    engine::Object* canvas = TelevisionSkin::MakeCanvas("Canvas", 1);
    // Configured while inactive, as bound components expect; the panel of the current value shows
    // from the start, since the binding acts on changes only.
    engine::Object* panels = TelevisionSkin::Place(canvas, "Panels", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    engine::ui::RectTransform::Of(*panels).Stretch();
    panels->SetActive(false);
    const std::shared_ptr<Varpod> shown   = VPM::Settings::CurrentlyDisplayedControlScheme();
    auto*                         binding = panels->AddComponent<VPObjectControl>();
    binding->varpod                       = shown;
    for (int scheme : {RelativeScheme, DirectionalScheme}) {
        engine::Object* panel = BuildPanel(panels, scheme);
        panel->SetActive(shown ? shown->iValue() == scheme : scheme == RelativeScheme);
        binding->IndexArray.emplace_back(panel);
    }
    panels->SetActive(true);
    engine::CreateObject(s_SceneName)->AddComponent<mainmenu_tv_ControlsExplanation>();
}

void mainmenu_tv_ControlsExplanation::CoActivateDuringPauseMenu() {
    if (engine::SceneManager::IsRegistered(s_SceneName)) SceneHelper::LoadScene(s_SceneName, true);
}

void mainmenu_tv_ControlsExplanation::Dismiss() {
    if (engine::SceneManager::GetSceneByName(s_SceneName).IsValid()) SceneHelper::UnloadScene(s_SceneName);
}

int mainmenu_tv_ControlsExplanation::SchemeShown() {
    const std::shared_ptr<Varpod> directional = VPM::Settings::EnableDPADDirectional();
    const bool basic = !SETTINGS::IsThirdPersonCameraMode();
    return basic && directional && directional->bValue() ? DirectionalScheme : RelativeScheme;
}

void mainmenu_tv_ControlsExplanation::Update() {
    if (STATE::IsRunning()) Dismiss();
    if (const std::shared_ptr<Varpod> shown = VPM::Settings::CurrentlyDisplayedControlScheme())
        shown->SetiValueIfDifferent(SchemeShown());
}
