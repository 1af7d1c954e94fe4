/*
 * Shows the campaign's galaxy as a grid of cells where the player picks the next sector and warps
 * to it, or ends the campaign. BuildScene makes the canvas under fixed names, and SetUp finds
 * those objects again, lays them out and fills the grid from the running campaign; until it sets
 * ready_, Update does nothing. Clicks, keys, pad, replay and autopilot all move one cursor and
 * enter through EnterSector. A cursor move or a new layout drops the two mark references, which
 * makes the next UpdateArrows lay the arrows again. Once a sector is entered or the campaign
 * ended, entered_ blocks a second exit.
 */
#include "menus/galaxy_overlay.h"

#include "audio/uisounds.h"
#include "campaign/Galaxy.h"
#include "campaign/SkarversGameController.h"
#include "game/Autopilot.h"
#include "game/STATE.h"
#include "input/Escape.h"
#include "input/MyInput.h"
#include "replay/ReplayHooks.h"
#include "input/OrientationChangeSensor.h"
#include "menus/SectorDisplayElement.h"
#include "menus/mainmenu.h"
#include "menus/playing_micro.h"
#include "presentation/CameraControllerThirdPerson.h"
#include "presentation/CampaignArt.h"
#include "presentation/MR.h"
#include "presentation/UIBuilder.h"
#include "settings/configure.h"
#include "varpod/VPM.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using engine::ui::RectTransform;

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kMargin = 16.0f;
constexpr float kTitleHeight = 44.0f;
constexpr float kPanelWidth = 250.0f;    // beside the grid in landscape
constexpr float kPanelHeight = 310.0f;   // under it in portrait
constexpr float kArrowTemplateSide = 260.0f;  // scaled by ArrowSize
const char* const kCanvasName = "GalaxyCanvas";
const char* const kAreaName = "GridArea";
const char* const kArrowsName = "Arrows";
const char* const kPanelName = "SidePanel";
const glm::vec4 kTitleColor{0.7f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kInfoColor{1.0f, 1.0f, 0.6f, 1.0f};
const glm::vec4 kVeil{0.0f, 0.02f, 0.06f, 0.55f};

// The picture is a function, called when a row is built, so this static table makes no texture
// while the program is still starting.
struct LegendEntry {
    std::shared_ptr<engine::Texture> (*picture)();
    glm::vec4   tint;
    const char* text;
};
const LegendEntry kLegend[] = {
    {CampaignArt::EnemyPatrol, glm::vec4(1.0f), "ENEMY PATROL"},
    {CampaignArt::EnemyTaskforce, glm::vec4(1.0f), "ENEMY TASK FORCE"},
    {CampaignArt::Starbase, glm::vec4(1.0f), "STARBASE"},
    {CampaignArt::Cursor, {0.0f, 1.0f, 1.0f, 1.0f}, "YOU ARE HERE"},
    {CampaignArt::Cursor, glm::vec4(1.0f), "NEXT SECTOR"},
};

// Callbacks look the map up when they run instead of holding a pointer, so one that outlasts the
// map finds null and does nothing.
galaxy_overlay* TheMap() { return engine::FindComponent<galaxy_overlay>(); }

// Columns are letters and rows count from 1: (0, 0) is A1 and (2, 4) is C5. The letters suffice
// for 26 columns.
std::string SectorName(int x, int y) { return std::string(1, static_cast<char>('A' + x)) + std::to_string(y + 1); }

std::string Contents(const GalaxySector& s, bool cleared) {
    // A cleared sector can still have its enemy count, so this test must come before the two that
    // read the count. A force also hides a starbase from the text: STARBASE appears only where the
    // count is 0.
    if (s.EnemyCount > 0 && cleared) return "CLEARED";
    if (s.EnemyCount == 3) return "ENEMY TASK FORCE";
    if (s.EnemyCount > 0) return "ENEMY PATROL";
    if (s.StarbaseCount > 0) return "STARBASE";
    return "EMPTY SPACE";
}

std::string Hint() {
    const configure& c = configure::Instance();
    if (c.TV) return "D-PAD: CHOOSE   A: WARP   B: END CAMPAIGN";
    if (c.hasTouch() && !c.hasKB()) return "TAP A SECTOR, TAP IT AGAIN TO WARP";
    return "CLICK A SECTOR, CLICK IT AGAIN OR WARP\nARROWS AND RETURN   ESC: END CAMPAIGN";
}

// The sky of the player's sector behind the map, as the chase view would show it.
void BuildSky() {
    engine::Object* cameraObject = engine::CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::Skybox;
    // Sky 0 stands in when there is no campaign or no current sector. The remainder keeps any
    // sector's number within the skies there are.
    int index = 0;
    if (const SkarversGameController* rgc = STATE::RGC().Get())
        if (const GalaxySector* s = rgc->GetCurrentSector()) index = s->SkyboxNo % CameraControllerThirdPerson::SkyboxCount;
    const std::string sky = CameraControllerThirdPerson::s_SkyboxPrefix + std::to_string(index);
    if (auto material = engine::Resources::Load<engine::Material>(sky)) engine::RenderSettings::skybox = material;
    if (auto dome = engine::Resources::Load<engine::Prefab>(sky + CameraControllerThirdPerson::s_SkyDomeSuffix))
        if (engine::Object* d = dome->Instantiate()) d->transform().SetPosition(cameraObject->transform().position());
}

void BuildLegendRow(engine::Object* panel, const LegendEntry& entry) {
    engine::Object* row = UIBuilder::Node(panel, std::string("Legend ") + entry.text);
    UIBuilder::Place(row, {0.0f, 0.0f}, {0.0f, 0.0f}, {kPanelWidth, 24.0f}, {0.0f, 0.0f});
    auto* icon = UIBuilder::Node(row, "Icon")->AddComponent<engine::ui::Image>();
    icon->SetSprite(engine::ui::Sprite::Whole(entry.picture()));
    icon->SetColor(entry.tint);
    icon->raycastTarget = false;
    UIBuilder::Place(icon->GetObject(), {0.0f, 0.5f}, {0.0f, 0.0f}, {24.0f, 24.0f}, {0.0f, 0.5f});
    engine::ui::Text* text = UIBuilder::Label(row, "Text", entry.text, 12, engine::TextAnchor::MiddleLeft);
    // The text begins at 32, which leaves 8 units after the 24 wide icon.
    UIBuilder::Fill(text->GetObject()).SetOffsets({32.0f, 0.0f}, {0.0f, 0.0f});
}

}  // namespace

void galaxy_overlay::Activate() { engine::SceneManager::LoadScene(s_SceneName); }

void galaxy_overlay::BuildScene() {
    BuildSky();
    engine::Object* canvas = UIBuilder::Canvas(kCanvasName, ShortSide);
    auto* veil = UIBuilder::Node(canvas, "Veil")->AddComponent<engine::ui::Image>();
    veil->SetColor(kVeil);
    veil->raycastTarget = false;
    UIBuilder::Fill(veil->GetObject());
    engine::ui::Text* title = UIBuilder::Label(canvas, "Title", "GALAXY MAP", 24, engine::TextAnchor::MiddleCenter, kTitleColor);
    RectTransform& titleRect = UIBuilder::Fill(title->GetObject());
    // With y running down, an upper anchor of 0 pins the title to the top edge, and the offsets
    // make it a strip from 8 to 52.
    titleRect.anchorMax = {1.0f, 0.0f};
    titleRect.SetOffsets({0.0f, 8.0f}, {0.0f, 8.0f + kTitleHeight});

    engine::Object* area = UIBuilder::Node(canvas, kAreaName);
    engine::Object* grid = UIBuilder::Node(area, s_GridName);
    UIBuilder::Fill(grid);
    auto* layout = grid->AddComponent<engine::ui::GridLayoutGroup>();
    layout->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = SkarversGameController::GalaxyAcross;
    // This cell is only a template. SetUp hides it, builds the real cells beside it and then
    // destroys it.
    SectorDisplayElement::Build(grid, SectorDisplayElement::s_TemplateName);

    // The arrows' layer fills the same area as the grid, so a cell's position in the grid can be
    // used unchanged for a mark.
    engine::Object* arrows = UIBuilder::Node(area, kArrowsName);
    UIBuilder::Fill(arrows);
    auto* arrow = UIBuilder::Node(arrows, s_ArrowTemplateName)->AddComponent<engine::ui::Image>();
    arrow->SetSprite(engine::ui::Sprite::Whole(CampaignArt::ArrowHalf()));
    arrow->raycastTarget = false;
    arrow->SetColor({1.0f, 1.0f, 0.6f, 1.0f});
    UIBuilder::Place(arrow->GetObject(), {0.0f, 0.0f}, {0.0f, 0.0f}, glm::vec2(kArrowTemplateSide));

    engine::Object* panel = UIBuilder::Node(canvas, kPanelName);
    auto* column = panel->AddComponent<engine::ui::VerticalLayoutGroup>();
    column->spacing = 6.0f;
    engine::ui::Text* info = UIBuilder::Label(panel, "Text_SectorInfo", "", 16, engine::TextAnchor::UpperLeft, kInfoColor);
    UIBuilder::Place(info->GetObject(), {0.0f, 0.0f}, {0.0f, 0.0f}, {kPanelWidth, 44.0f}, {0.0f, 0.0f});
    for (const LegendEntry& entry : kLegend) BuildLegendRow(panel, entry);
    engine::Object* warp = UIBuilder::IntentButton(panel, s_WarpIntent, "WARP", 18, UIBuilder::Skin::Menu);
    UIBuilder::Place(warp, {0.0f, 0.0f}, {0.0f, 0.0f}, {kPanelWidth, 52.0f}, {0.0f, 0.0f});
    engine::ui::Text* hint = UIBuilder::Label(panel, "Text_Hint", Hint(), 10, engine::TextAnchor::UpperLeft);
    UIBuilder::Place(hint->GetObject(), {0.0f, 0.0f}, {0.0f, 0.0f}, {kPanelWidth, 30.0f}, {0.0f, 0.0f});

    engine::Object* script = engine::CreateObject(s_SceneName);
    auto* map = script->AddComponent<galaxy_overlay>();
    map->UI_Sounds = script->AddComponent<uisounds>();
    map->info_ = info;
    UIBuilder::Activate(canvas);
}

void galaxy_overlay::Start() { StartRoutine(SetUp()); }

// Runs as a routine from Start. The order matters: the cursor is put on the player's sector and
// the layout settled before the cells are built, and the cells exist before the highlight and the
// focus go looking for them.
engine::Routine galaxy_overlay::SetUp() {
    SkarversGameController* rgc = STATE::RGC().Get();
    // Without a campaign the routine ends here with ready_ unset, so Update stays idle until the
    // main menu takes over.
    if (!rgc || !rgc->TheGalaxy()) {
        engine::Log::Warning("campaign", "galaxy_overlay: no campaign to show; back to the main menu");
        mainmenu::ActivateMainMenu();
        co_return;
    }
    if (engine::Object* arrow = engine::Find(s_ArrowTemplateName)) {
        Arrow_Half_Template = arrow;
        arrow->SetActive(false);
    }
    engine::Object* gridObject = engine::Find(s_GridName);
    if (gridObject) {
        GridLG = gridObject->GetComponent<engine::ui::GridLayoutGroup>();
        rtGrid = &RectTransform::Of(*gridObject);
    }
    cursorX = rgc->PlayerSectorX();
    cursorY = rgc->PlayerSectorY();
    engine::Object* cellTemplate = engine::Find(SectorDisplayElement::s_TemplateName);
    if (cellTemplate) cellTemplate->SetActive(false);  // laid out no more than the marks' template
    FitLayout();
    SetCellSizes();

    OrientationChangeSensor::Create(GetObject(), [] {
        if (galaxy_overlay* map = TheMap()) {
            map->FitLayout();
            map->SetCellSizes();
        }
    });

    const Galaxy& galaxy = *rgc->TheGalaxy();
    columns_ = galaxy.xSectors();
    rows_ = galaxy.ySectors();
    DisplayCells.assign(static_cast<size_t>(columns_ * rows_), {});
    // The real cells go where the template sits, or straight into the grid if there is no
    // template.
    engine::Object* cellParent = cellTemplate ? cellTemplate->parent() : gridObject;
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < columns_; ++x) {
            SectorDisplayElement* cell = SectorDisplayElement::Build(cellParent, SectorDisplayElement::s_TemplateName + std::string(" ") + SectorName(x, y));
            cell->SetGalaxySector(rgc->GetSector(x, y));
            cell->SetCleared(rgc->IsCleared(x, y));
            cell->SetEnabled(true);
            cell->SetOnClick([](GalaxySector* sector) {
                if (galaxy_overlay* map = TheMap()) map->OnClickedSectorDisplayElement(sector);
            });
            // Cells are stored row by row, as Cell reads them: with 8 columns, sector (3, 2) has
            // index 2 * 8 + 3 = 19.
            DisplayCells[static_cast<size_t>(y * columns_ + x)] = cell;
        }
    if (cellTemplate) engine::Destroy(cellTemplate);
    // From here on Update, EnterSector and RequestEnd act.
    ready_ = true;
    UpdateCursorHighlight();
    FocusOnPlayersSector();

    co_await engine::NextFrame();
    STATE::MasterSetRunning(false);
}

// The grid is the largest square the screen leaves beside (landscape) or above (portrait) the panel.
void galaxy_overlay::FitLayout() {
    engine::Object* canvasObject = engine::Find(kCanvasName);
    engine::ui::Canvas* canvas = canvasObject ? canvasObject->GetComponent<engine::ui::Canvas>() : nullptr;
    engine::Object* area = engine::Find(kCanvasName + std::string("/") + kAreaName);
    engine::Object* panel = engine::Find(kCanvasName + std::string("/") + kPanelName);
    if (!canvas || !area || !panel) return;
    const glm::vec2 size = canvas->size();
    // Noted so that UpdateArrows can tell when the canvas has changed size and lay it out again.
    laidOutFor_ = size;
    const bool landscape = size.x >= size.y;
    // Clear of the back button in the top left corner: beside it in landscape, below it in portrait.
    const float scale = canvas->scaleFactor();
    const float button = Escape::ButtonSideOfAxis * MR::MINAXIS();
    // The back button is measured in screen pixels and the layout in canvas units, hence the
    // division by the scale.
    const float backRight = (Escape::ButtonInset * MR::ScreenWidth() + button) / scale + kMargin * 0.5f;
    const float backBottom = (Escape::ButtonInset * MR::ScreenHeight() + button) / scale + kMargin * 0.5f;
    if (landscape) {
        const float top = kTitleHeight + kMargin;
        const float room = size.x - backRight - kPanelWidth - 2.0f * kMargin;
        // On a 1000 x 600 canvas with backRight 80, room is 1000 - 80 - 250 - 32 = 638 and the
        // height leaves 600 - 60 - 16 = 524, so the side is 524. The spare 114 is split, which
        // puts the grid at x 137 and the panel at 137 + 524 + 16 = 677. The side never goes under
        // 100, even where less is left.
        const float side = std::max(100.0f, std::min(size.y - top - kMargin, room));
        const float left = backRight + std::max(0.0f, (room - side) * 0.5f);
        UIBuilder::Place(area, {0.0f, 0.0f}, {left, top}, glm::vec2(side), {0.0f, 0.0f});
        UIBuilder::Place(panel, {0.0f, 0.0f}, {left + side + kMargin, top}, {kPanelWidth, side}, {0.0f, 0.0f});
    } else {
        const float top = std::max(kTitleHeight + kMargin, backBottom);
        // On a 600 x 1000 canvas with backBottom 80, the width leaves 568 and the height 1000 - 80
        // - 310 - 32 = 578, so the side is 568. The panel follows at y 80 + 568 + 16 = 664,
        // centred and no wider than the grid.
        const float side = std::max(100.0f, std::min(size.x - 2.0f * kMargin, size.y - top - kPanelHeight - 2.0f * kMargin));
        const float left = (size.x - side) * 0.5f;
        UIBuilder::Place(area, {0.0f, 0.0f}, {left, top}, glm::vec2(side), {0.0f, 0.0f});
        const float width = std::min(side, kPanelWidth);
        UIBuilder::Place(panel, {0.0f, 0.0f}, {(size.x - width) * 0.5f, top + side + kMargin}, {width, kPanelHeight},
                         {0.0f, 0.0f});
    }
    // Brings the rectangles up to date at once, because each caller goes on to SetCellSizes, which
    // reads the grid's new size.
    canvas->ForceUpdate();
}

void galaxy_overlay::SetCellSizes() {
    engine::ui::GridLayoutGroup* grid = GridLG.Get();
    const RectTransform* rect = rtGrid.Get();
    const SkarversGameController* rgc = STATE::RGC().Get();
    if (!grid || !rect || !rgc || !rgc->TheGalaxy()) return;
    const Galaxy& galaxy = *rgc->TheGalaxy();
    // The cells share out the grid's rectangle: a side of 524 with 8 columns gives 65.5 each. The
    // counts come from the galaxy and not from columns_ and rows_, which SetUp fills only after
    // its first call here.
    grid->cellSize = {rect->rect().width / static_cast<float>(galaxy.xSectors()), rect->rect().height / static_cast<float>(galaxy.ySectors())};
    rtPlayer = {};  // the cells move: the marks are laid again
    rtCursor = {};
}

SectorDisplayElement* galaxy_overlay::Cell(int x, int y) const {
    // Off the map gives null, so callers may pass any coordinates but must check the result.
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return nullptr;
    return DisplayCells[static_cast<size_t>(y * columns_ + x)].Get();
}

// To be called after the cursor moves. It states every cell's cursor state anew, so the cell left
// behind loses its frame, and it empties both mark references so that the arrows are laid again to
// the new target.
void galaxy_overlay::UpdateCursorHighlight() {
    rtCursor = {};
    rtPlayer = {};
    const SkarversGameController* rgc = STATE::RGC().Get();
    if (!rgc) return;  // no campaign running: an empty map
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < columns_; ++x)
            if (SectorDisplayElement* cell = Cell(x, y))
                cell->SetCursorState(x == rgc->PlayerSectorX() && y == rgc->PlayerSectorY(), x == cursorX && y == cursorY);
    ShowSectorInfo();
}

void galaxy_overlay::ShowSectorInfo() {
    engine::ui::Text* info = info_.Get();
    const SkarversGameController* rgc = STATE::RGC().Get();
    if (!info || !rgc) return;
    const GalaxySector* s = rgc->GetSector(cursorX, cursorY);
    if (!s) return;
    std::string text = "SECTOR " + SectorName(cursorX, cursorY) + "\n" + Contents(*s, rgc->IsCleared(cursorX, cursorY));
    if (cursorX == rgc->PlayerSectorX() && cursorY == rgc->PlayerSectorY()) text += " - YOU ARE HERE";
    // While the question about ending stands, it replaces the whole text, so moving the cursor
    // meanwhile does not wipe it out.
    if (engine::Time::UnscaledTimeSinceStart() < confirmEndUntil_) text = "PRESS BACK AGAIN TO\nEND THE CAMPAIGN";
    info->SetText(text);
}

void galaxy_overlay::OnClickedSectorDisplayElement(GalaxySector* sector) {
    if (!sector) return;
    engine::Log::Info("campaign", "Clicked on " + sector->ToString());
    // The first click on a sector selects it and the second enters. From C2, a click on C4 passes
    // this test, since the column is the same, and moves the row from 1 to 3; the next click finds
    // the row unchanged and enters. A click in another column only selects.
    if (sector->x != cursorX) {
        cursorX = sector->x;
        cursorY = sector->y;
        UpdateCursorHighlight();
        return;
    }
    const int before = cursorY;
    cursorY = sector->y;
    UpdateCursorHighlight();
    if (cursorY == before) EnterSector();
}

void galaxy_overlay::EnterSector() {
    SkarversGameController* rgc = STATE::RGC().Get();
    // Clicks, the WARP button, keys, replay and autopilot can ask more than once, so the first
    // success sets entered_ and later calls return here. A call before SetUp is done is dropped
    // too.
    if (entered_ || !ready_ || !rgc) return;
    GalaxySector* sector = rgc->GetSector(cursorX, cursorY);
    if (!sector) return;
    // Set before the hook and the controller are called, so a call that comes back here through
    // them does nothing.
    entered_ = true;
    ReplayHooks::SectorEntered.Raise(cursorX, cursorY);
    if (uisounds* sounds = UI_Sounds.Get()) sounds->PlayAccept();
    rgc->EnterSector(sector);
    playing_micro::Activate();
}

void galaxy_overlay::Update() {
    if (!ready_) return;
    if (ReplayHooks::ReplayedSector) {  // a replay: the recorded player's choice, in its frame
        int x = 0, y = 0;
        // The hook's presence shuts out the local input altogether. Until it answers true the
        // cursor stays put and only the arrows move.
        if (ReplayHooks::ReplayedSector(x, y)) {
            cursorX = x;
            cursorY = y;
            EnterSector();
        }
        UpdateArrows();
        return;
    }
    // The first of these works off television and the other two act on pad input on television, so
    // the two ways of moving the cursor never both run.
    FollowKeyboardFocus();
    MoveCursorByKeys();
    ActOnKeys();
    const MyInput& input = MyInput::Instance();
    // One request a frame: on television the pad's B may count as both.
    if (!entered_ && (input.EscapeButtonDown() || (configure::Instance().TV && input.Button2Down()))) RequestEnd();
    // Once the time for an answer has run out, the sector's text comes back. The flag makes this
    // happen once, not on each later frame.
    if (confirmShown_ && engine::Time::UnscaledTimeSinceStart() >= confirmEndUntil_) {
        confirmShown_ = false;
        ShowSectorInfo();
    }
    UpdateArrows();
    FlyForTheAutopilot();
}

void galaxy_overlay::MoveCursorByKeys() {
    bool moved = false;
    if (configure::Instance().TV) {
        const MyInput& input = MyInput::Instance();
        struct Step { bool fired; int dx, dy; };
        for (const Step s : {Step{input.AxisX1GoLeft(), -1, 0}, Step{input.AxisX1GoRight(), 1, 0},
                             Step{input.AxisY1GoUp(), 0, -1}, Step{input.AxisY1GoDown(), 0, 1}})
            if (s.fired) {
                cursorX += s.dx;
                cursorY += s.dy;
                moved = true;
            }
    }
    // Holds the cursor on the map after a step past the edge. It needs at least one column and one
    // row, or the bounds would cross. At an edge the step still counts as a move, with its sound.
    cursorX = std::clamp(cursorX, 0, columns_ - 1);
    cursorY = std::clamp(cursorY, 0, rows_ - 1);
    if (!moved) return;
    if (uisounds* sounds = UI_Sounds.Get()) sounds->PlayMoveCursor();
    UpdateCursorHighlight();
}

void galaxy_overlay::ActOnKeys() {
    // Off television, entering comes from the canvas instead, as a click on the focused cell.
    if (!configure::Instance().TV) return;
    const MyInput& input = MyInput::Instance();
    if (input.Button1Down()) EnterSector();
}

// Back (the button, Escape, the pad's B) leaves the map for the main menu. The campaign cannot wait
// there for later (the main menu starts games afresh), so it ends as a quit from the pause menu does:
// through the game over, its score in the campaign's table. The first press asks, the second ends.
void galaxy_overlay::RequestEnd() {
    if (entered_ || !ready_) return;
    const double now = engine::Time::UnscaledTimeSinceStart();
    // The first press sets a deadline of now + ConfirmEndSeconds. A second press before it falls
    // through and ends the campaign; one at or after it asks afresh. The deadline is stored before
    // ShowSectorInfo runs, because that is what makes it show the question.
    if (!confirmShown_ || now >= confirmEndUntil_) {
        confirmShown_ = true;
        confirmEndUntil_ = now + ConfirmEndSeconds;
        if (uisounds* sounds = UI_Sounds.Get()) sounds->PlayMoveCursor();
        ShowSectorInfo();
        return;
    }
    // Also stops a warp from starting once the campaign is ending.
    entered_ = true;
    if (uisounds* sounds = UI_Sounds.Get()) sounds->PlayAccept();
    STATE::GameOver();
    STATE::CancelGameOverAudio();  // quitting is not losing
}

// The keyboard's first arrow press lands on the player's own sector.
void galaxy_overlay::FocusOnPlayersSector() {
    const SkarversGameController* rgc = STATE::RGC().Get();
    SectorDisplayElement* here = rgc ? Cell(rgc->PlayerSectorX(), rgc->PlayerSectorY()) : nullptr;
    if (!here) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    events->firstSelectedGameObject = here->GetObject()->ref();
    // The selection is moved only if there is one already; otherwise the cell just stands ready as
    // the first to be selected.
    if (events->currentSelectedGameObject()) events->SetSelectedGameObject(here->GetObject());
    // Recorded as seen, so that FollowKeyboardFocus does not take this placing for a key press.
    focusSeen_ = here->GetObject()->ref();
}

// Keys move the canvas's focus from cell to cell; the cursor goes with it, so that Return (a click on
// the focused cell, which is the cursor's) enters it. A focus that a pointer moved (by pressing a
// cell) is left to the click, which selects first and enters on the second.
void galaxy_overlay::FollowKeyboardFocus() {
    if (configure::Instance().TV) return;
    const engine::ui::EventSystem* events = engine::ui::EventSystem::Existing();
    engine::Object* focus = events ? events->currentSelectedGameObject() : nullptr;
    if (focus == focusSeen_.Get()) return;
    // Recorded before the pointer test on the next line, so a focus change made by a pointer is
    // used up here and not taken for a key press once the pointer is released.
    focusSeen_ = focus ? focus->ref() : engine::ObjectRef{};
    if (!focus || engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0) return;
    const SectorDisplayElement* cell = focus->GetComponent<SectorDisplayElement>();
    // A focus on something other than a cell, such as the WARP button, leaves the cursor where it
    // is.
    if (!cell || !cell->sector || (cell->sector->x == cursorX && cell->sector->y == cursorY)) return;
    cursorX = cell->sector->x;
    cursorY = cell->sector->y;
    if (uisounds* sounds = UI_Sounds.Get()) sounds->PlayMoveCursor();
    UpdateCursorHighlight();
}

// A cell's middle in the marks' layer, which shares the grid's rect (y down from its top left); the
// grid anchors its cells at its top left.
static glm::vec2 CellCentre(const RectTransform& cell) { return cell.anchoredPosition + cell.sizeDelta * (0.5f - cell.pivot); }

void galaxy_overlay::RebuildArrows() {
    const SkarversGameController* rgc = STATE::RGC().Get();
    SectorDisplayElement* player = rgc ? Cell(rgc->PlayerSectorX(), rgc->PlayerSectorY()) : nullptr;
    SectorDisplayElement* cursor = Cell(cursorX, cursorY);
    if (!player || !cursor) return;
    // Both references are set before the pieces are made, which keeps UpdateArrows from rebuilding
    // on each frame.
    rtPlayer = &RectTransform::Of(*player->GetObject());
    rtCursor = &RectTransform::Of(*cursor->GetObject());
    for (const auto& piece : ArrowPieces)
        if (RectTransform* rt = piece.Get()) engine::Destroy(rt->GetObject());
    ArrowPieces.clear();
    engine::Object* arrowTemplate = Arrow_Half_Template.Get();
    if (!arrowTemplate) return;

    const glm::vec2 d = CellCentre(*rtPlayer.Get()) - CellCentre(*rtCursor.Get());
    const float length = glm::length(d);
    // Pointing from the player's sector toward the cursor: the marks' picture points up, and the UI
    // turns clockwise with y down.
    const float angle = -std::atan2(d.x, d.y) * kDegrees;
    // A way 2.5 times OneArrowDistance long gets 3 marks. With the cursor on the player's own
    // sector the length is 0 and there are none.
    const int n = length > 0.1f ? static_cast<int>(length / OneArrowDistance) + 1 : 0;
    const RectTransform& model = RectTransform::Of(*arrowTemplate);
    for (int i = 0; i < n; ++i) {
        engine::Object* mark = UIBuilder::Node(arrowTemplate->parent(), std::string(s_ArrowTemplateName) + " " + std::to_string(i));
        auto* image = mark->AddComponent<engine::ui::Image>();
        const auto* source = arrowTemplate->GetComponent<engine::ui::Image>();
        image->SetSprite(source->sprite());
        image->SetColor(source->color());
        image->raycastTarget = false;
        RectTransform& rt = RectTransform::Of(*mark);
        // Anchored at the layer's top left, the marks use the same coordinates as CellCentre.
        // Their positions are left to UpdateArrows.
        rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
        rt.pivot = glm::vec2(0.5f);
        rt.sizeDelta = model.sizeDelta;
        rt.localScale = glm::vec2(ArrowSize);
        rt.localRotation = angle;
        ArrowPieces.push_back(&rt);
    }
}

void galaxy_overlay::UpdateArrows() {
    // Catches a change of canvas size that comes without a change of orientation, such as a
    // resized window. It runs before the marks are placed, since it moves the cells.
    if (engine::Object* canvas = engine::Find(kCanvasName))
        if (auto* c = canvas->GetComponent<engine::ui::Canvas>(); c && c->size() != laidOutFor_) {
            FitLayout();
            SetCellSizes();
        }
    if (!rtPlayer || !rtCursor) RebuildArrows();
    const RectTransform* player = rtPlayer.Get();
    const RectTransform* cursor = rtCursor.Get();
    if (!player || !cursor) return;
    // Each mark moves one slot a second. With 3 marks at f = 0.5 they stand at 0.17, 0.5 and 0.83
    // of the way; when f wraps to 0, each has reached the next one's starting point, so the row
    // seems to flow without a jump. The remainder is taken in double, before the clock's value
    // would lose precision as a float.
    const float f = static_cast<float>(std::fmod(engine::Time::UnscaledTimeSinceStart(), 1.0));
    const glm::vec2 from = CellCentre(*player), to = CellCentre(*cursor);
    const float n = static_cast<float>(ArrowPieces.size());
    for (size_t i = 0; i < ArrowPieces.size(); ++i)
        if (RectTransform* rt = ArrowPieces[i].Get())
            rt->anchoredPosition = from + std::clamp((f + static_cast<float>(i)) / n, 0.0f, 1.0f) * (to - from);
}

void galaxy_overlay::OnGui() {
    Escape::GuiDrawButton([] {
        if (galaxy_overlay* map = TheMap()) map->RequestEnd();
    });
}

void galaxy_overlay::OnEnable() {
    // On television the pad drives the map's own cursor; the canvas's navigation would move a second one.
    if (configure::Instance().TV) {
        engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
        // The earlier setting is kept, and tookPadNavigation_ tells OnDisable that there is one to
        // give back.
        padNavigationWas_ = events->sendNavigationEvents;
        events->sendNavigationEvents = false;
        tookPadNavigation_ = true;
    }
    if (auto intent = VPM::UserIntent())
        intent->OnChanged.Add(this, [this](Varpod& v) {
            if (v.Value() == s_WarpIntent) EnterSector();
        });
}

void galaxy_overlay::OnDisable() {
    // Existing may give null, and then there is nothing to restore. Clearing the flag afterwards
    // keeps a second OnDisable from writing an old value.
    if (tookPadNavigation_)
        if (engine::ui::EventSystem* events = engine::ui::EventSystem::Existing()) events->sendNavigationEvents = padNavigationWas_;
    tookPadNavigation_ = false;
    if (auto intent = VPM::UserIntent()) intent->OnChanged.Remove(this);
}

// The campaign's own choice for its pilot (SkarversGameController::PilotsNextSector).
glm::ivec2 galaxy_overlay::AutopilotChoice() const {
    const SkarversGameController* rgc = STATE::RGC().Get();
    const GalaxySector* s = rgc ? rgc->PilotsNextSector() : nullptr;
    // With no campaign or no choice the cursor's own sector is the answer, so the autopilot still
    // has a place to go.
    if (!s) return {cursorX, cursorY};
    return {s->x, s->y};
}

void galaxy_overlay::FlyForTheAutopilot() {
    if (!engine::FindComponent<Autopilot>() || entered_) return;
    // The count runs in real time and only while an Autopilot is present and no exit has been
    // taken.
    autopilotFor_ += engine::Time::UnscaledDeltaTime();
    // After one AutopilotDwell the cursor moves to the choice, once; after two the sector is
    // entered. The pause between them leaves the choice on view. A single frame longer than both
    // waits does the two steps in order.
    if (!choseForAutopilot_ && autopilotFor_ >= AutopilotDwell) {
        const glm::ivec2 choice = AutopilotChoice();
        cursorX = choice.x;
        cursorY = choice.y;
        choseForAutopilot_ = true;
        if (uisounds* sounds = UI_Sounds.Get()) sounds->PlayMoveCursor();
        UpdateCursorHighlight();
    }
    if (autopilotFor_ >= 2.0f * AutopilotDwell) EnterSector();
}
