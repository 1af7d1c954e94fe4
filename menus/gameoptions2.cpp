#include "menus/gameoptions2.h"

#include "audio/AUDIO.h"
#include "game/CallAfterDelay.h"
#include "game/SceneHelper.h"
#include "input/Escape.h"
#include "input/MyInput.h"
#include "input/OrientationChangeSensor.h"
#include "menus/mainmenu.h"
#include "presentation/AttractMode.h"
#include "presentation/CTRLR.h"
#include "presentation/MR.h"
#include "presentation/MenuStage.h"
#include "presentation/UIBuilder.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"
#include "settings/configure.h"
#include "varpod/VPActivation.h"
#include "varpod/VPColorize.h"
#include "varpod/VPM.h"
#include "varpod/VPTextDisplay.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// What each button name does: the view mode first, then the game mode; INVALID leaves a mode alone.
struct IntentAction {
    std::string_view name;
    ZunnViewMode     view;
    ZunnGameMode     game;
};
// The digits in a name are view, then game, with 0 for a mode left alone: "2x1_Button" sets THIRD
// and ARCADE, "2x0_Button_Mosh" sets THIRD and keeps the game mode. The names must match those
// given to the buttons in BuildCanvas and kCellIntents, as OnUserIntent ignores a name it can't
// find here.
constexpr std::array<IntentAction, 8> kIntents = {{
    {"1x0_Button_Basic", ZunnViewMode::BASIC, ZunnGameMode::INVALID},
    {"2x0_Button_Mosh", ZunnViewMode::THIRD, ZunnGameMode::INVALID},
    {"0x1_Button_Arcade", ZunnViewMode::INVALID, ZunnGameMode::ARCADE},
    {"0x2_Button_Skarvers", ZunnViewMode::INVALID, ZunnGameMode::SKARVERS},
    {"1x1_Button", ZunnViewMode::BASIC, ZunnGameMode::ARCADE},
    {"2x1_Button", ZunnViewMode::THIRD, ZunnGameMode::ARCADE},
    {"1x2_Button", ZunnViewMode::BASIC, ZunnGameMode::SKARVERS},
    {"2x2_Button", ZunnViewMode::THIRD, ZunnGameMode::SKARVERS},
}};
constexpr std::string_view kPlayIntent = "ButtonPlay";

bool OnTelevision() { return configure::Instance().TV; }

// The screen's layout, in canvas units on a square panel of ReferenceShortSide centred on the screen.
constexpr glm::vec2 kPanelSize{600.0f, 600.0f};
// These sizes depend on each other. Across, 135 + 220 + 12 + 220 reaches 587 of the panel's 600
// units. Down, the grid ends at 118 + 150 + 12 + 150 = 430, the description runs from 440 to 512
// and PLAY from 522 to 586, so a taller cell needs the lower items moved too.
constexpr glm::vec2 kCellSize{220.0f, 150.0f};
constexpr glm::vec2 kCellSpacing{12.0f, 12.0f};
constexpr float     kHeaderWidth  = 110.0f;  // the row headers, left of the grid
constexpr float     kHeaderHeight = 40.0f;   // the column headers, above it
constexpr float     kGridTop      = 118.0f;
constexpr float     kGridLeft     = 135.0f;
constexpr float     kCaptionHeight = 30.0f;
constexpr float     kCursorOutset  = 7.0f;
constexpr glm::vec2 kPlaySize{260.0f, 64.0f};
constexpr float     kPlayTop        = 522.0f;
constexpr float     kDescriptionTop = 440.0f;
constexpr glm::vec4 kUnchosenPicture{0.62f, 0.62f, 0.68f, 1.0f};  // the chosen mode's picture stands out

constexpr int kTitleSize = 34, kHeaderSize = 18, kCaptionSize = 16, kDescriptionSize = 18, kPlaySizeFont = 30;

// The four cells in select-from-4 order: their intents and pictures.
constexpr std::array<const char*, 4> kCellIntents  = {"1x1_Button", "2x1_Button", "1x2_Button", "2x2_Button"};
constexpr std::array<const char*, 4> kCellPictures = {
    "Textures/gameoptions2/mode_arcade_basic", "Textures/gameoptions2/mode_arcade_mosh",
    "Textures/gameoptions2/mode_campaign_basic", "Textures/gameoptions2/mode_campaign_mosh"};

// The remainder picks the column (view) and the quotient the row (game). Index 3 is column 1, row
// 1: x = 135 + 232 = 367, y = 118 + 162 = 280.
glm::vec2 CellTopLeft(int index) {
    return {kGridLeft + static_cast<float>(index % 2) * (kCellSize.x + kCellSpacing.x),
            kGridTop + static_cast<float>(index / 2) * (kCellSize.y + kCellSpacing.y)};
}

// Colours an element's text and image: entry 1 while `varpod` holds `match`, entry 0 otherwise.
void HighlightWhen(engine::Object* object, const std::shared_ptr<Varpod>& varpod, int match, glm::vec4 on) {
    // Matching turns the varpod's number into a yes or no for this one element, so many elements
    // can watch the same varpod. With SelectFrom4 at 2, the cell with match 2 takes entry 1 and
    // the other three take entry 0.
    auto* colorize = object->AddComponent<VPColorizeLookupTable>();
    colorize->varpod            = varpod;
    colorize->ColorTable        = {UIBuilder::White, on};
    colorize->MatchIndexValue   = true;
    colorize->IndexValueToMatch = match;
}

engine::Object* PlaceTopLeft(engine::Object* object, glm::vec2 topLeft, glm::vec2 size) {
    // Anchor and pivot are both the zero corner, so positions count right and down from the
    // parent's top left, the same units as the layout constants.
    UIBuilder::Place(object, {0.0f, 0.0f}, topLeft, size, {0.0f, 0.0f});
    return object;
}

// A header button: its frame turns green and its caption yellow while its mode is the chosen one.
void Header(engine::Object* panel, const char* intent, const char* caption, glm::vec2 topLeft, glm::vec2 size,
            const std::shared_ptr<Varpod>& mode, int match) {
    engine::Object* button = UIBuilder::IntentButton(panel, intent, caption, kHeaderSize, UIBuilder::Skin::Fine);
    PlaceTopLeft(button, topLeft, size);
    HighlightWhen(button, mode, match, UIBuilder::SelectedFrame);
    // The caption is coloured through its own component on the button's child, which is looked up
    // by the name "Text".
    HighlightWhen(button->FindChild("Text"), mode, match, UIBuilder::Selected);
}

void Cell(engine::Object* panel, int index) {
    const std::shared_ptr<Varpod> chosen = VPM::gameoptions2::SelectFrom4();
    // The button gets an empty caption because the cell lays out its own label along the bottom
    // edge, below the picture.
    engine::Object* cell = UIBuilder::IntentButton(panel, kCellIntents[index], "", kCaptionSize, UIBuilder::Skin::Fine);
    PlaceTopLeft(cell, CellTopLeft(index), kCellSize);
    HighlightWhen(cell, chosen, index, UIBuilder::SelectedFrame);

    engine::Object* picture = UIBuilder::Picture(cell, "Picture", kCellPictures[index])->GetObject();
    // Insets of 10 on the left, top and right and 30 at the bottom leave a 200 by 110 picture in a
    // 220 by 150 cell, clear of the caption strip.
    UIBuilder::Fill(picture).SetOffsets({10.0f, 10.0f}, {-10.0f, -kCaptionHeight});
    HighlightWhen(picture, chosen, index, UIBuilder::White);
    // HighlightWhen has to run first, since it adds the component and fills both entries with
    // white. Replacing entry 0 afterwards dims the picture of a mode that isn't chosen.
    picture->GetComponent<VPColorizeLookupTable>()->ColorTable[0] = kUnchosenPicture;
    engine::ui::Text* caption = UIBuilder::Label(cell, "Caption", ProductConfiguration::PlayModeShortDescription(index),
                                                 kCaptionSize);
    engine::ui::RectTransform& captionRect = UIBuilder::Fill(caption->GetObject());
    // Raising the lower anchor to 1 pins the label to the cell's bottom edge, so the vertical
    // offsets of -30 and -4 give it a 26-unit strip there.
    captionRect.anchorMin = {0.0f, 1.0f};
    captionRect.SetOffsets({6.0f, -kCaptionHeight}, {-6.0f, -4.0f});
    HighlightWhen(caption->GetObject(), chosen, index, UIBuilder::Selected);
}

// The television cursor: one bright frame per place (the four cells, then PLAY), exactly one of them
// shown while "gameoptions2/CursorTV" names it, none off television (-1).
void Cursor(engine::Object* panel, glm::vec2 playTopLeft) {
    engine::Object* cursor = UIBuilder::Node(panel, "CursorTV");
    UIBuilder::Fill(cursor);
    // The frames are created in cursor order, so a child's position equals the value of CursorTV
    // that shows it. Adding or reordering places means changing UpdateCursorNavigation as well.
    for (int place = 0; place <= gameoptions2::CursorPlay; ++place) {
        const bool play = place == gameoptions2::CursorPlay;
        engine::ui::Image* frame = UIBuilder::Frame(cursor, "Cursor_" + std::to_string(place), UIBuilder::Skin::Cursor);
        frame->SetColor(UIBuilder::Selected);
        // The frame lies over a button, so it must not catch pointer hits meant for that button.
        frame->raycastTarget = false;
        const glm::vec2 topLeft = play ? playTopLeft : CellTopLeft(place);
        const glm::vec2 size    = play ? kPlaySize : kCellSize;
        // Moving the corner out by 7 and growing the size by 14 keeps the frame centred on its
        // target: a 220 by 150 cell gets a 234 by 164 frame.
        PlaceTopLeft(frame->GetObject(), topLeft - glm::vec2(kCursorOutset), size + glm::vec2(2.0f * kCursorOutset));
    }
    auto* control = cursor->AddComponent<VPObjectControl>();
    control->varpod            = VPM::gameoptions2::CursorTV();
    control->OperateOnChildren = true;
    control->selectionStrategy = VPObjectControl::SELECT_EXACTLY_ONE;
}

void BuildCanvas() {
    engine::Object* canvas = UIBuilder::Canvas(gameoptions2::s_CanvasName, gameoptions2::ReferenceShortSide);
    // The rounded cards and buttons light up when selected: a square frame around them would only
    // clash with their corners.
    canvas->GetComponent<engine::ui::Canvas>()->selectionFrameWidth = 0.0f;
    engine::Object* panel  = UIBuilder::Node(canvas, "Panel");
    UIBuilder::Place(panel, glm::vec2(0.5f), glm::vec2(0.0f), kPanelSize);

    PlaceTopLeft(UIBuilder::Label(panel, "Title", "MODE SELECT", kTitleSize)->GetObject(), {100.0f, 14.0f},
                 {400.0f, 48.0f});

    const auto view = VPM::gameoptions2::SelectViewMode();
    const auto game = VPM::gameoptions2::SelectGameMode();
    const glm::vec2 columnHeader{kCellSize.x, kHeaderHeight};
    const glm::vec2 rowHeader{kHeaderWidth, kCellSize.y};
    Header(panel, "1x0_Button_Basic", "BASIC VIEW", {CellTopLeft(0).x, kGridTop - kHeaderHeight - 8.0f}, columnHeader, view, 0);
    Header(panel, "2x0_Button_Mosh", "MOSH PIT", {CellTopLeft(1).x, kGridTop - kHeaderHeight - 8.0f}, columnHeader, view, 1);
    Header(panel, "0x1_Button_Arcade", "ARCADE", {kGridLeft - kHeaderWidth - 12.0f, CellTopLeft(0).y}, rowHeader, game, 0);
    Header(panel, "0x2_Button_Skarvers", "SKARVERS", {kGridLeft - kHeaderWidth - 12.0f, CellTopLeft(2).y}, rowHeader, game, 1);
    for (int i = 0; i < 4; ++i) Cell(panel, i);

    engine::ui::Text* description = UIBuilder::Label(panel, "Description", "", kDescriptionSize,
                                                     engine::TextAnchor::MiddleCenter, UIBuilder::Description);
    PlaceTopLeft(description->GetObject(), {40.0f, kDescriptionTop}, {520.0f, 72.0f});
    description->GetObject()->AddComponent<VPTextDisplayString>()->varpod = VPM::gameoptions2::Description();

    const glm::vec2 playTopLeft{(kPanelSize.x - kPlaySize.x) * 0.5f, kPlayTop};
    PlaceTopLeft(UIBuilder::IntentButton(panel, std::string(kPlayIntent), "PLAY", kPlaySizeFont, UIBuilder::Skin::Menu),
                 playTopLeft, kPlaySize);
    Cursor(panel, playTopLeft);
    UIBuilder::Activate(canvas);
}

}  // namespace

void gameoptions2::BuildScene() {
    BuildMenuCameraAndLight();
    BuildCanvas();
    engine::CreateObject(s_SceneName)->AddComponent<gameoptions2>();
}

// Seeds the varpods from the saved settings and fits the canvas once, then leaves later fits to
// the orientation sensor's callback.
void gameoptions2::Start() {
    GetObject()->AddComponent<AttractMode>();
    GetObject()->AddComponent<Escape>();
    DriveUISelections();
    AdjustCanvasForOrientation();
    OrientationChangeSensor::Create(GetObject(), [this] { AdjustCanvasForOrientation(); });
}

// Television boxes move the screen's own cursor, so the canvas's navigation is off while it shows.
void gameoptions2::OnEnable() {
    // The handler is registered under this object's pointer, the key OnDisable uses to remove it.
    VPM::UserIntent()->OnChanged.Add(this, [this](Varpod& ds) { OnUserIntent(ds); });
    if (!OnTelevision()) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    // The previous value is kept so that OnDisable restores what was there instead of assuming
    // navigation was on.
    navigationWas_ = events->sendNavigationEvents;
    events->sendNavigationEvents = false;
}

void gameoptions2::OnDisable() {
    VPM::UserIntent()->OnChanged.Remove(this);
    // With no event system left there is nothing to restore, hence the null test.
    if (OnTelevision())
        if (engine::ui::EventSystem* events = engine::ui::EventSystem::Existing()) events->sendNavigationEvents = navigationWas_;
}

// Call this after each change of mode: it is the one place that copies SETTINGS to the display.
// Third person with Skarvers, for example, gives view 1, game 1 and cell 3.
void gameoptions2::DriveUISelections() {
    // INVALID for both arguments asks for the index of the current modes, with neither overridden.
    const int from4 = SETTINGS::CombineModesToSelectFrom4(ZunnViewMode::INVALID, ZunnGameMode::INVALID);
    VPM::gameoptions2::SelectViewMode()->SetiValue(SETTINGS::IsThirdPersonCameraMode() ? 1 : 0);
    VPM::gameoptions2::SelectGameMode()->SetiValue(SETTINGS::IsZunnGameModeSkarvers() ? 1 : 0);
    VPM::gameoptions2::SelectFrom4()->SetiValue(from4);
    VPM::gameoptions2::Description()->SetValue(ProductConfiguration::GetCurrentGameAndViewModeLongDescriptions());
    // On television this also puts the cursor on the chosen cell, wherever it stood before.
    VPM::gameoptions2::CursorTV()->SetiValue(OnTelevision() ? from4 : CursorOff);
    // The keyboard's first arrow press lands on the chosen mode.
    if (engine::Object* chosen = engine::Find(std::string(s_CanvasName) + "/Panel/" + kCellIntents[from4]))
        engine::ui::EventSystem::Current()->firstSelectedGameObject = chosen->ref();
}

// The canvas object of a cell or of PLAY, by its intent.
engine::Object* gameoptions2::PanelButton(std::string_view intent) {
    return engine::Find(std::string(s_CanvasName) + "/Panel/" + std::string(intent));
}

void gameoptions2::OnUserIntent(Varpod& ds) {
    if (GoingToPlay || !ds.TheData) return;
    const std::string& intent = ds.Value();
    if (intent == kPlayIntent) {
        DoPlay();
        return;
    }
    // Return on the focused cell, which the focus has already chosen: on to PLAY, as on television.
    const int from4 = SETTINGS::CombineModesToSelectFrom4(ZunnViewMode::INVALID, ZunnGameMode::INVALID);
    if (engine::ui::EventSystem* events = engine::ui::EventSystem::Existing();
        events && !OnTelevision() && intent == kCellIntents[from4] && events->currentSelectedGameObject() &&
        events->currentSelectedGameObject() == PanelButton(intent)) {
        if (engine::Object* play = PanelButton(kPlayIntent)) events->SetSelectedGameObject(play);
        return;
    }
    const auto action = std::find_if(kIntents.begin(), kIntents.end(),
                                      [&](const IntentAction& a) { return a.name == intent; });
    if (action == kIntents.end()) return;
    if (action->view != ZunnViewMode::INVALID) SETTINGS::SetzunnViewMode(action->view);
    if (action->game != ZunnGameMode::INVALID) SETTINGS::SetzunnGameMode(action->game);
    DriveUISelections();
}

void gameoptions2::DoPlay() {
    // Set before the delay begins: OnUserIntent and Update return early from now on, so a second
    // press can't schedule another load. The callback captures nothing and so doesn't depend on
    // this component.
    GoingToPlay = true;
    CallAfterDelay::Create(PlayDelay, [] { SceneHelper::LoadScene(SceneNames::Initgame); });
}

// The canvas keeps ReferenceShortSide units along the shorter side of the screen, so the layout keeps
// its proportions while the longer side shows more or less around it.
void gameoptions2::AdjustCanvasForOrientation() {
    engine::Object* canvas = engine::Find(s_CanvasName);
    if (!canvas) return;
    auto* scaler = canvas->GetComponent<engine::ui::CanvasScaler>();
    if (!scaler) return;
    const int width  = static_cast<int>(MR::ScreenWidth());
    const int height = static_cast<int>(MR::ScreenHeight());
    // Both sizes are used as divisors below, so a screen without a size leaves the scaler
    // unchanged.
    if (width <= 0 || height <= 0) return;
    // The scaler matches whichever side is shorter. With 600 units on the short side, 1600 by 800
    // pixels gives a 1200 by 600 reference matched on height, and 800 by 1600 gives 600 by 1200
    // matched on width.
    if (MR::LS()) {
        scaler->matchWidthOrHeight = 1.0f;
        scaler->referenceResolution = {static_cast<float>(width * ReferenceShortSide / height),
                                       static_cast<float>(ReferenceShortSide)};
    } else {
        scaler->matchWidthOrHeight = 0.0f;
        scaler->referenceResolution = {static_cast<float>(ReferenceShortSide),
                                       static_cast<float>(height * ReferenceShortSide / width)};
    }
}

// Off television the canvas's focus (arrow keys, Tab) moves over the cells: the chosen mode goes with it,
// so the focus frame and the chosen card never part, and PLAY starts what is shown.
void gameoptions2::FollowFocus() {
    const engine::ui::EventSystem* events = engine::ui::EventSystem::Existing();
    engine::Object* focus = events ? events->currentSelectedGameObject() : nullptr;
    if (!focus) return;
    const int from4 = SETTINGS::CombineModesToSelectFrom4(ZunnViewMode::INVALID, ZunnGameMode::INVALID);
    for (int i = 0; i < static_cast<int>(kCellIntents.size()); ++i)
        if (i != from4 && focus == PanelButton(kCellIntents[static_cast<size_t>(i)])) {
            SETTINGS::DriveViewAndGameViaSelectFrom4(i);
            DriveUISelections();
            return;
        }
}

void gameoptions2::Update() {
    if (!OnTelevision() && !GoingToPlay) FollowFocus();
    if (!OnTelevision() || GoingToPlay) return;
    UpdateCursorNavigation();
    if (MyInput::Instance().Button2Down()) {
        AUDIO::PlayAccept();
        mainmenu::ActivateMainMenu();
    }
}

// The cursor numbers the grid like the select-from-4 index: 0 and 1 on the arcade row, 2 and 3 on the
// campaign row, and CursorPlay below them. Each direction is tried in turn within one frame.
void gameoptions2::UpdateCursorNavigation() {
    const MyInput& in = MyInput::Instance();
    Varpod& cursor = *VPM::gameoptions2::CursorTV();
    // Each rule maps the current place to the next, or to -1 when there is no neighbour, which
    // plays the invalid sound and leaves the cursor. The place is read afresh for each direction,
    // so right and down in one frame go from 0 to 1 and then to 3.
    auto move = [&](bool pressed, auto next) {
        if (!pressed) return;
        const int to = next(cursor.iValue());
        if (to < 0) AUDIO::PlayInvalid();
        else cursor.SetiValue(to);
    };
    move(in.AxisX1GoRight(), [](int c) { return c == 0 ? 1 : c == 2 ? 3 : -1; });
    move(in.AxisX1GoLeft(), [](int c) { return c == 1 ? 0 : c == 3 ? 2 : -1; });
    move(in.AxisY1GoDown(), [](int c) { return c == 0 ? 2 : c == 1 ? 3 : (c == 2 || c == 3) ? CursorPlay : -1; });
    move(in.AxisY1GoUp(), [](int c) {
        if (c == 2) return 0;
        if (c == 3) return 1;
        // PLAY spans both columns, so Up returns to the column of the view mode in the settings,
        // not the cell the cursor came from. Leaving cell 2 downwards and going back up lands on 3
        // when third person is set.
        if (c == CursorPlay) return SETTINGS::IsThirdPersonCameraMode() ? 3 : 2;
        return -1;
    });
    if (!in.AcceptButtonDown()) return;
    const int c = cursor.iValue();
    // Values outside the four cells start the game: PLAY itself, and also the negative "off"
    // value. On a cell, the first accept chooses it, a second moves the cursor to PLAY and a third
    // starts.
    if (c < 0 || c >= CursorPlay) DoPlay();
    else if (c == VPM::gameoptions2::SelectFrom4()->iValue()) cursor.SetiValue(CursorPlay);
    else {
        SETTINGS::DriveViewAndGameViaSelectFrom4(c);
        // The refresh sets the cursor from the new settings, which is the cell just accepted, so
        // it stays in place.
        DriveUISelections();
    }
}

void gameoptions2::OnGui() {
    if (OnTelevision()) GuiDisplayControllerButtons();
}

// Below the centred square of the shorter side: the A glyph in the strip to its right, the D-pad glyph
// in the strip to its left, both along the bottom edge.
void gameoptions2::GuiDisplayControllerButtons() {
    // On a 1600 by 800 screen the square is 800 wide and each strip 400, so the glyph centres fall
    // at x = 1400 and x = 200. The height of 120 serves only to place them, at y = 800 - 60 = 740.
    const float side   = MR::MINAXIS();
    const float strip  = (MR::ScreenWidth() - side) * 0.5f;
    const float height = 0.15f * side;
    const float y      = MR::ScreenHeight() - height * 0.5f;
    CTRLR::GuiControllerButton({strip + side + strip * 0.5f, y}, CTRLR::A);
    CTRLR::GuiControllerButton({strip * 0.5f, y}, CTRLR::DPAD);
}
