/*
 * Checks the galaxy map against the campaign it displays: a grid of 7 by 7 cells, one per sector,
 * with a cursor and a line of route marks from the player's sector to it. Tests that need
 * particular sectors or a player position set them on the campaign first and open the map
 * afterwards, because the map takes its markers and its starting cursor from there. Clicks, keys,
 * pad buttons, the warp intent and the autopilot then move the cursor or enter a sector, and an
 * entry shows as a sector controller, read through SC(), that holds the chosen sector. Other tests
 * cover the layout on several screen shapes and the two-press way out of the campaign.
 */
#include "MapFixture.h"

#include "game/Autopilot.h"
#include "highscores/HighScoreLocal.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/input/PadButton.h"

#include <cmath>

namespace {

using engine::ui::RectTransform;

class GalaxyOverlayTest : public MapTest {
protected:
    // The anchored position places the pivot, so the centre lies (0.5 - pivot) of the size away
    // from it: a cell 100 wide with its pivot at 0 has its centre 50 further on, and with a pivot
    // of 0.5 nothing is added. Results can be compared between cells laid out alike in the same
    // grid.
    static glm::vec2 Centre(const SectorDisplayElement& cell) {
        const RectTransform& rt = RectTransform::Of(*cell.GetObject());
        return rt.anchoredPosition + rt.sizeDelta * (0.5f - rt.pivot);
    }
    // Presses the cell's button directly, without a pointer position or a hit test, and runs no
    // frame; whatever the map updates per frame needs a RunFrames afterwards.
    static void Click(galaxy_overlay& map, int x, int y) { map.Cell(x, y)->button->Press(); }
};

TEST_F(GalaxyOverlayTest, OneCellPerSectorShowsWhatTheSectorHolds) {
    SkarversGameController* rgc = SkarversGameController::Create();
    struct Case { int x, y, enemies, starbases; bool fog, patrol, taskforce, starbase; };
    // Exactly one marker is expected for each pair of counts: nothing at all gives fog, 1 or 2
    // enemies a patrol, 3 a task force, and a starbase alone its own marker.
    const Case cases[] = {
        {0, 0, 0, 0, true, false, false, false}, {1, 0, 1, 0, false, true, false, false},
        {2, 0, 2, 0, false, true, false, false}, {3, 0, 3, 0, false, false, true, false},
        {4, 0, 0, 1, false, false, false, true}, {5, 0, 5, 0, false, true, false, false},  // any other size: a patrol
    };
    for (const Case& c : cases) {
        rgc->GetSector(c.x, c.y)->EnemyCount = c.enemies;
        rgc->GetSector(c.x, c.y)->StarbaseCount = c.starbases;
    }
    galaxy_overlay* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->ready());
    // Seven by seven sectors. The next count searches for the components themselves, so a template
    // left beside its copies would make it 50.
    EXPECT_EQ(map->DisplayCells.size(), 49u);
    EXPECT_EQ(engine::FindComponents<SectorDisplayElement>().size(), 49u) << "the template is gone";
    for (const Case& c : cases) {
        const SectorDisplayElement* cell = map->Cell(c.x, c.y);
        ASSERT_NE(cell, nullptr);
        // Compares pointers: the cell has to refer to the campaign's own sector, not to one that
        // merely holds equal counts.
        EXPECT_EQ(cell->sector, rgc->GetSector(c.x, c.y));
        // The cases all lie in row 0, so the column alone names the failed one.
        EXPECT_EQ(Shown(cell->FogOfWar), c.fog) << c.x;
        EXPECT_EQ(Shown(cell->EnemyPatrol), c.patrol) << c.x;
        EXPECT_EQ(Shown(cell->EnemyTaskforce), c.taskforce) << c.x;
        EXPECT_EQ(Shown(cell->Starbase), c.starbase) << c.x;
        EXPECT_FALSE(Shown(cell->EnemyFleet)) << "no rule shows the fleet marker";
    }
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the game waits while the map shows";
}

TEST_F(GalaxyOverlayTest, ThePlayersSectorIsCyanAndTheCursorPulsesWhite) {
    SkarversGameController* rgc = SkarversGameController::Create();
    rgc->SetPlayerSectorX(2);
    rgc->SetPlayerSectorY(2);
    galaxy_overlay* map = OpenMap();
    EXPECT_EQ(map->cursorX, 2);
    EXPECT_EQ(map->cursorY, 2);
    // Moves the cursor off the player's sector, where it starts, so that the two kinds of frame
    // can be told apart.
    Click(*map, 5, 1);
    RunFrames(3);
    const SectorDisplayElement* player = map->Cell(2, 2);
    const SectorDisplayElement* cursor = map->Cell(5, 1);
    EXPECT_TRUE(Shown(player->CursorGO));
    EXPECT_FALSE(player->pulse);
    EXPECT_EQ(player->CursorImage->color(), glm::vec4(0.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(Shown(cursor->CursorGO));
    EXPECT_TRUE(cursor->pulse);
    EXPECT_EQ(cursor->CursorImage->color(), glm::vec4(1.0f));
    const float scale = RectTransform::Of(*cursor->CursorGO.Get()).localScale.x;
    // The test does not fix the point of the pulse it looks at, so it only bounds the scale:
    // within PulseAmount of 1, with a little room for rounding.
    EXPECT_LE(std::abs(scale - 1.0f), SectorDisplayElement::PulseAmount + 1e-5f);
    // Only the player's cell and the cursor's may be framed; a frame left behind on a cell the
    // cursor has passed would make three.
    int framed = 0;
    for (const auto& cell : map->DisplayCells) framed += Shown(cell->CursorGO) ? 1 : 0;
    EXPECT_EQ(framed, 2);
}

TEST_F(GalaxyOverlayTest, TheFirstClickSelectsAndASecondClickEnters) {
    SkarversGameController* rgc = SkarversGameController::Create();
    rgc->SetPlayerSectorX(0);
    rgc->SetPlayerSectorY(0);
    galaxy_overlay* map = OpenMap();
    struct Step { int x, y; int cursorX, cursorY; bool enters; };
    // Each step starts from the cursor the one before left. From 0,0 a click on 4,3 only moves it;
    // 4,6 shares the column but not the row, so it moves again; the repeated 4,6 matches in both
    // and enters. A test of the column alone would enter one step too early.
    const Step steps[] = {
        {4, 3, 4, 3, false},  // another column
        {4, 6, 4, 6, false},  // the same column, another row
        {4, 6, 4, 6, true},   // the cursor's own cell
    };
    for (const Step& s : steps) {
        Click(*map, s.x, s.y);
        EXPECT_EQ(map->cursorX, s.cursorX);
        EXPECT_EQ(map->cursorY, s.cursorY);
        EXPECT_EQ(SC() != nullptr, s.enters);
    }
    Click(*map, 4, 6);  // once entered, more clicks in the same frame change nothing
    RunFrames(1);
    // A second entry from the extra click would have left two controllers.
    EXPECT_EQ(LiveSectorControllers(), 1);
    EXPECT_EQ(rgc->PlayerSectorX(), 4);
    EXPECT_EQ(rgc->PlayerSectorY(), 6);
    EXPECT_EQ(ActiveScene(), "playing_micro");
}

TEST_F(GalaxyOverlayTest, TheWarpIntentEntersTheSectorUnderTheCursor) {
    galaxy_overlay* map = OpenMap();
    Click(*map, 6, 6);
    // Another value of the intent must be ignored. No frame is run before either check, so the map
    // has to act on the change within SetValue itself.
    VPM::UserIntent()->SetValue("SomethingElse");
    EXPECT_EQ(SC(), nullptr);
    VPM::UserIntent()->SetValue(galaxy_overlay::s_WarpIntent);
    ASSERT_NE(SC(), nullptr);
    EXPECT_EQ(SC()->sector, RGC()->GetSector(6, 6));
}

TEST_F(GalaxyOverlayTest, RouteMarksOneForEveryFiftyUnitsPointingAtTheCursor) {
    SkarversGameController* rgc = SkarversGameController::Create();
    rgc->SetPlayerSectorX(3);
    rgc->SetPlayerSectorY(3);
    galaxy_overlay* map = OpenMap();
    EXPECT_TRUE(map->ArrowPieces.empty()) << "no marks on the player's own sector";
    struct Case { int x, y; float angle; };
    // The angles are clockwise degrees from straight up, and row 0 is the top row: seen from 3,3
    // the cell 6,3 is to the right at 90, 3,6 is below at 180, and 4,2 is up and to the right at
    // 45.
    for (const Case c : {Case{6, 3, 90.0f}, Case{3, 6, 180.0f}, Case{0, 3, -90.0f}, Case{3, 0, 0.0f}, Case{4, 2, 45.0f}}) {
        Click(*map, c.x, c.y);
        RunFrames(2);
        const float length = glm::length(Centre(*map->Cell(c.x, c.y)) - Centre(*map->Cell(3, 3)));
        // The division drops its fraction and one mark is added, so even a route shorter than the
        // spacing has a mark. With a spacing of 50, a length of 120 gives 2 + 1 = 3.
        const size_t n = static_cast<size_t>(length / galaxy_overlay::OneArrowDistance) + 1;
        ASSERT_EQ(map->ArrowPieces.size(), n) << c.x << "," << c.y << " at " << length;
        for (const auto& piece : map->ArrowPieces) {
            // Folds the difference into -180 to 180 degrees, so equal directions match however
            // they are written: a rotation of 270 against the expected -90 differs by 360, which
            // folds to 0.
            EXPECT_NEAR(std::remainder(piece->localRotation - c.angle, 360.0f), 0.0f, 0.01f) << c.x << "," << c.y;
            EXPECT_FLOAT_EQ(piece->localScale.x, galaxy_overlay::ArrowSize);
            // Each mark lies on the way from the player's cell to the cursor's.
            const glm::vec2 from = Centre(*map->Cell(3, 3)), to = Centre(*map->Cell(c.x, c.y));
            const glm::vec2 along = piece->anchoredPosition - from;
            // The cross product is zero for a mark exactly on the line between the two centres. It
            // grows with the route's length, so for a route of 300 the tolerance of 1 allows a
            // sideways error of only 1/300 of a unit.
            EXPECT_NEAR(along.x * (to - from).y - along.y * (to - from).x, 0.0f, 1.0f);
            // Keeps the marks from running on past the cursor's cell.
            EXPECT_LE(glm::length(along), length + 0.01f);
        }
    }
    // The last case left the cursor on 4,2. Going to 3,0 first brings it into the player's column,
    // so that the next click changes the row alone.
    Click(*map, 3, 0);
    Click(*map, 3, 3);  // back to the player's own sector (another row of the cursor's column)
    RunFrames(2);
    EXPECT_TRUE(map->ArrowPieces.empty());
}

TEST_F(GalaxyOverlayTest, OnTelevisionThePadMovesTheCursorWithinTheGrid) {
    UseDevice("tv");
    SkarversGameController* rgc = SkarversGameController::Create();
    rgc->SetPlayerSectorX(0);
    rgc->SetPlayerSectorY(1);
    galaxy_overlay* map = OpenMap();
    struct Step { engine::KeyCode key; int x, y; };
    // The steps build on each other, starting from 0,1. The second Up is pressed in row 0 already
    // and must leave the cursor there instead of wrapping or running off the grid.
    const Step steps[] = {
        {engine::KeyCode::LeftArrow, 0, 1},  // at the edge: stays
        {engine::KeyCode::RightArrow, 1, 1},
        {engine::KeyCode::UpArrow, 1, 0},
        {engine::KeyCode::UpArrow, 1, 0},
        {engine::KeyCode::DownArrow, 1, 1},
    };
    for (const Step& s : steps) {
        Press(s.key);
        RunFrames(2);
        EXPECT_EQ(map->cursorX, s.x);
        EXPECT_EQ(map->cursorY, s.y);
    }
    EXPECT_EQ(engine::ui::EventSystem::Current()->currentSelectedGameObject(), nullptr) << "no second cursor";
    // A enters the sector under the cursor.
    Press(engine::PadButtonKey(engine::PadButton::A));
    RunFrames(2);
    ASSERT_NE(SC(), nullptr);
    EXPECT_EQ(SC()->sector, rgc->GetSector(1, 1));
    RunFrames(1);
    // Navigation has to be on again once the map is closed, or the menus that follow could not be
    // walked with keys or pad.
    EXPECT_TRUE(engine::ui::EventSystem::Current()->sendNavigationEvents) << "given back when the map goes";
}

TEST_F(GalaxyOverlayTest, WithTheAutopilotTheMapChoosesTheCampaignsPickAndEntersIt) {
    SkarversGameController* rgc = SkarversGameController::Create();
    // Empties the whole galaxy first, so that the two sectors filled below are the only ones with
    // anything in them and the choice does not depend on how the campaign was generated.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            rgc->GetSector(x, y)->EnemyCount = 0;
            rgc->GetSector(x, y)->StarbaseCount = 0;
        }
    rgc->GetSector(5, 5)->EnemyCount = 2;
    rgc->GetSector(1, 3)->StarbaseCount = 1;  // the one ship left: the starbase first
    STATE::ships = 1;
    rgc->SetPlayerSectorX(2);
    rgc->SetPlayerSectorY(2);
    Autopilot::Create();
    galaxy_overlay* map = OpenMap();
    // The autopilot takes two dwells: after the first the cursor is on its pick but nothing is
    // entered, and after the second it enters. The extra 0.1 s keeps both checks clear of the
    // exact moment, since it carries over into the second wait.
    RunSeconds(galaxy_overlay::AutopilotDwell + 0.1f);
    EXPECT_EQ(map->cursorX, 1);
    EXPECT_EQ(map->cursorY, 3);
    EXPECT_EQ(SC(), nullptr);
    RunSeconds(galaxy_overlay::AutopilotDwell);
    ASSERT_NE(SC(), nullptr);
    EXPECT_EQ(SC()->sector, rgc->GetSector(1, 3));
}

TEST_F(GalaxyOverlayTest, TheGridFitsTheScreenEitherWayUp) {
    struct Case { int width, height; };
    // A wide screen, the same one upright, and a 4:3 one, so that both the width and the height
    // get to be the side that limits the grid.
    for (const Case c : {Case{1280, 720}, Case{720, 1280}, Case{1024, 768}}) {
        SetScreen(c.width, c.height);
        galaxy_overlay* map = OpenMap();
        RunFrames(2);
        const engine::Rect grid = map->rtGrid->screenRect();
        EXPECT_NEAR(grid.width, grid.height, 1.0f) << c.width << "x" << c.height << ": square";
        EXPECT_GE(grid.x, 0.0f);
        EXPECT_LE(grid.xMax(), static_cast<float>(c.width) + 0.5f);
        EXPECT_LE(grid.yMax(), static_cast<float>(c.height) + 0.5f);
        // The grid must take more than half of the shorter side, which is over 360 on a screen of
        // 1280 by 720.
        EXPECT_GT(std::min(grid.width, grid.height), 0.5f * std::min(c.width, c.height)) << "large enough to read";
        // The cell in the last column and row: when its far edges meet the grid's, the cells fill
        // the grid up to that corner.
        const engine::Rect cell = RectTransform::Of(*map->Cell(6, 6)->GetObject()).screenRect();
        EXPECT_NEAR(cell.xMax(), grid.xMax(), 1.0f) << "the cells share the grid";
        EXPECT_NEAR(cell.yMax(), grid.yMax(), 1.0f);
        // Ends this campaign before the next screen size opens its own map.
        SkarversGameController::DestroyThyself();
    }
}

TEST_F(GalaxyOverlayTest, BackAsksOnceThenEndsTheCampaignWithItsScore) {
    // Both scenes the campaign may end in are stood in for, as the test only asks which one
    // becomes active.
    StandIn(STATE::s_HighscoresScene);
    StandIn(SceneNames::MainmenuTV);
    struct Case { const char* device; engine::KeyCode back; const char* next; };
    const Case cases[] = {
        {"pc", engine::KeyCode::Escape, STATE::s_HighscoresScene},
        {"tv", engine::PadButtonKey(engine::PadButton::B), SceneNames::MainmenuTV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        UseDevice(c.device);
        // The count runs on from case to case, so each case compares against its own starting
        // value.
        const int gamesBefore = STATE::gamesOver;
        SkarversGameController::Create();
        galaxy_overlay* map = OpenMap();
        ASSERT_NE(map, nullptr);
        STATE::score = 4321;
        Press(c.back);
        RunFrames(2);
        EXPECT_EQ(ActiveScene(), galaxy_overlay::s_SceneName) << "the first press only asks";
        EXPECT_EQ(SC(), nullptr) << "and enters nothing";
        // Only two frames after the first press, so the question is still open and this press
        // answers it.
        Press(c.back);
        RunFrames(2);
        EXPECT_EQ(STATE::gamesOver - gamesBefore, 1) << "the campaign ended";
        EXPECT_FALSE(STATE::RGC);
        EXPECT_EQ(LiveSectorControllers(), 0);
        EXPECT_EQ(ActiveScene(), c.next) << "on the way to the main menu";
        EXPECT_EQ(HighScoreLocal::GetScore(0), 4321) << "its score is in the campaign's table";
    }
}

TEST_F(GalaxyOverlayTest, ABackPressLongAfterTheFirstAsksAgain) {
    galaxy_overlay* map = OpenMap();
    ASSERT_NE(map, nullptr);
    Press(engine::KeyCode::Escape);
    RunFrames(2);
    // At 60 frames a second this outlasts ConfirmEndSeconds by five frames, in addition to the two
    // just run, so the next press counts as a first one again.
    RunFrames(static_cast<int>(galaxy_overlay::ConfirmEndSeconds * 60) + 5);
    Press(engine::KeyCode::Escape);
    RunFrames(2);
    EXPECT_TRUE(STATE::RGC) << "the question had lapsed";
    EXPECT_EQ(ActiveScene(), galaxy_overlay::s_SceneName);
}

TEST_F(GalaxyOverlayTest, TheKeyboardFocusStartsOnThePlayersSectorAndTheCursorFollowsIt) {
    SkarversGameController* rgc = SkarversGameController::Create();
    rgc->SetPlayerSectorX(3);
    rgc->SetPlayerSectorY(4);
    galaxy_overlay* map = OpenMap();
    ASSERT_NE(map, nullptr);
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    // Before any key nothing needs to be selected yet; this is the cell the first navigation press
    // will give the focus to.
    EXPECT_EQ(events->firstSelectedGameObject.Get(), map->Cell(3, 4)->GetObject());
    Press(engine::KeyCode::DownArrow);  // the first press takes the focus, on the player's sector
    RunFrames(2);
    EXPECT_EQ(events->currentSelectedGameObject(), map->Cell(3, 4)->GetObject());
    EXPECT_EQ(map->cursorX, 3);
    EXPECT_EQ(map->cursorY, 4);
    // Now that a cell has the focus, an arrow moves it: from 3,4 to 4,4, with the map's cursor
    // following but nothing entered.
    Press(engine::KeyCode::RightArrow);
    RunFrames(2);
    EXPECT_EQ(events->currentSelectedGameObject(), map->Cell(4, 4)->GetObject());
    EXPECT_EQ(map->cursorX, 4) << "the cursor goes with the focus";
    EXPECT_EQ(map->cursorY, 4);
    EXPECT_EQ(SC(), nullptr);
    // One Return is enough, because following the focus has already put the cursor on this cell.
    Press(engine::KeyCode::Return);
    RunFrames(2);
    ASSERT_NE(SC(), nullptr) << "Return enters the focused sector";
    EXPECT_EQ(SC()->sector, rgc->GetSector(4, 4));
}

TEST_F(GalaxyOverlayTest, AClearedSectorShowsAsCleared) {
    SkarversGameController* rgc = SkarversGameController::Create();
    GalaxySector* enemy = nullptr;
    // Takes the first sector with enemies from the campaign as generated; testing enemy in both
    // conditions ends the two loops together once one is found.
    for (int y = 0; y < 7 && !enemy; ++y)
        for (int x = 0; x < 7 && !enemy; ++x)
            if (rgc->GetSector(x, y)->EnemyCount > 0) enemy = rgc->GetSector(x, y);
    ASSERT_NE(enemy, nullptr);
    // Cleared before the map is opened, so the cells are built from the changed sector.
    rgc->ClearSector(enemy);
    galaxy_overlay* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // Goes through all 49 cells, so a label on a wrong cell fails as well as one missing from the
    // cleared sector.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const SectorDisplayElement* cell = map->Cell(x, y);
            EXPECT_EQ(Shown(cell->ClearedLabel), cell->sector == enemy) << x << "," << y;
        }
}

}  // namespace
