/*
 * Builds a panel of button pictures and captions for each control scheme and keeps the matching
 * one showing beside the pause menu. BuildScene ties both panels to one observable; from then on
 * Update works out the scheme and writes it there, leaving the binding to swap the panels. The
 * scheme number also indexes the rows, the titles, the panel names and the binding's list, so all
 * four must keep the same order.
 */
#include "menus/mainmenu_tv_ControlsExplanation.h"

#include "game/STATE.h"
#include "game/SceneHelper.h"
#include "settings/SETTINGS.h"
#include "varpod/VPM.h"

#include "presentation/CTRLR.h"
#include "presentation/TelevisionSkin.h"
#include "presentation/UIBuilder.h"
#include "varpod/VPActivation.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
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
// Six rows are the most that fit: the sixth starts at 120 + 5 * 76 = 500 and its glyph ends at
// 564, within the height of 600. A seventh would end at 640.
constexpr float     kRowTop    = 120.0f;
constexpr float     kRowPitch  = 76.0f;
constexpr float     kGlyphSize = 64.0f;

engine::Object* BuildPanel(engine::Object* parent, int scheme) {
    using Skin = TelevisionSkin;
    using UI   = UIBuilder;
    engine::ui::Image* frame = UI::Frame(parent, mainmenu_tv_ControlsExplanation::s_PanelNames[scheme], UI::Skin::Menu);
    frame->raycastTarget     = false;
    engine::Object* panel    = frame->GetObject();
    UI::Place(panel, {1.0f, 0.5f}, {-Skin::SafeMargin * Skin::Reference.x, 0.0f}, kPanelSize, {1.0f, 0.5f});
    engine::ui::Text* title = UI::Label(panel, "Title", kTitles[scheme], Skin::CaptionSize,
                                        engine::TextAnchor::MiddleCenter, UI::Description);
    UI::Place(title->GetObject(), {0.5f, 0.0f}, {0.0f, 30.0f}, {kPanelSize.x, 60.0f}, {0.5f, 0.0f});
    float top = kRowTop;
    for (const Row& row : kRows[scheme]) {
        engine::ui::Image* glyph =
            UI::Picture(panel, "Glyph", std::string(CTRLR::s_Folder) + CTRLR::s_Files[static_cast<size_t>(row.glyph)]);
        UI::Place(glyph->GetObject(), {0.0f, 0.0f}, {50.0f, top}, {kGlyphSize, kGlyphSize}, {0.0f, 0.0f});
        engine::ui::Text* what = UI::Label(panel, "What", row.what, Skin::DetailSize, engine::TextAnchor::MiddleLeft);
        // The caption starts 26 past the glyph's right edge (50 + 64 = 114) and, 370 wide, ends at
        // 510, 30 short of the panel's edge.
        UI::Place(what->GetObject(), {0.0f, 0.0f}, {140.0f, top}, {kPanelSize.x - 170.0f, kGlyphSize}, {0.0f, 0.0f});
        top += kRowPitch;
    }
    return panel;
}

}  // namespace

void mainmenu_tv_ControlsExplanation::BuildScene() {
    // The canvas stays inactive until built, as bound components expect; the panel of the current
    // value shows from the start, since the binding acts on changes only.
    engine::Object* canvas = UIBuilder::Canvas("Canvas", TelevisionSkin::ShortSide, 1);
    engine::Object* panels = UIBuilder::Node(canvas, "Panels");
    UIBuilder::Fill(panels);
    const std::shared_ptr<Varpod> shown   = VPM::Settings::CurrentlyDisplayedControlScheme();
    auto*                         binding = panels->AddComponent<VPObjectControl>();
    binding->varpod                       = shown;
    // Pushing relative first gives it index 0 and directional index 1, equal to the scheme values.
    // With no observable the relative panel shows, the same fallback SchemeShown uses.
    for (int scheme : {RelativeScheme, DirectionalScheme}) {
        engine::Object* panel = BuildPanel(panels, scheme);
        panel->SetActive(shown ? shown->iValue() == scheme : scheme == RelativeScheme);
        binding->IndexArray.emplace_back(panel);
    }
    UIBuilder::Activate(canvas);
    engine::CreateObject(s_SceneName)->AddComponent<mainmenu_tv_ControlsExplanation>();
}

void mainmenu_tv_ControlsExplanation::CoActivateDuringPauseMenu() {
    // Does nothing where the scene was not registered, so callers need no check of their own.
    if (engine::SceneManager::IsRegistered(s_SceneName)) SceneHelper::LoadScene(s_SceneName, true);
}

void mainmenu_tv_ControlsExplanation::Dismiss() {
    if (engine::SceneManager::GetSceneByName(s_SceneName).IsValid()) SceneHelper::UnloadScene(s_SceneName);
}

int mainmenu_tv_ControlsExplanation::SchemeShown() {
    const std::shared_ptr<Varpod> directional = VPM::Settings::EnableDPADDirectional();
    const bool basic = !SETTINGS::IsThirdPersonCameraMode();
    // Directional needs the setting on and the third-person camera off; a missing setting counts
    // as relative.
    return basic && directional && directional->bValue() ? DirectionalScheme : RelativeScheme;
}

void mainmenu_tv_ControlsExplanation::Update() {
    if (STATE::IsRunning()) Dismiss();
    // Runs even on the frame that dismisses the scene. Writing only a changed value leaves the
    // bound panels alone while the scheme holds.
    if (const std::shared_ptr<Varpod> shown = VPM::Settings::CurrentlyDisplayedControlScheme())
        shown->SetiValueIfDifferent(SchemeShown());
}
