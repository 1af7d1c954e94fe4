/*
 * Draws the arcade display in immediate mode, afresh at each OnGui call from the values in STATE.
 * One slot size, derived from the panel width, sets the scale of the ship icons and the score
 * column, while the pause hint and the game over panel take their rectangles from the screen
 * through MR. The static helpers for rectangles, slots and text hold no state, so other displays
 * can use them too.
 */
#include "presentation/HUDForZunn.h"

#include "game/GameEvents.h"

#include "presentation/FormatN0.h"
#include "presentation/LAZY.h"
#include "settings/configure.h"

#include "engine/gui/Gui.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "game/STATE.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "presentation/UIColor.h"
#include "presentation/UIEffects.h"
#include "settings/ProductConfiguration.h"

#include <cstdlib>

namespace {
constexpr glm::vec4 kScoreGrey{0.9f, 0.9f, 0.9f, 1.0f};
constexpr float     kRightEdge = 0.99f;  // of the screen width
constexpr float     kScoreSlots = 4.0f;  // width of the score column in slots
constexpr glm::vec4 kGameOverBacking{0.0f, 0.0f, 0.0f, 0.7f};
constexpr glm::vec4 kGameOverTitle{1.0f, 0.35f, 0.3f, 1.0f};
constexpr glm::vec4 kGameOverScore{0.6f, 1.0f, 0.6f, 1.0f};  // as the score list's "Last Score"
}  // namespace

// With four ships, slots 0 to 3 all show a ship; with five, slots 0 to 2 show ships and slot 3 the
// plus. Slots beyond that stay empty however many ships there are.
HUDForZunn::Slot HUDForZunn::ShipSlot(int i, int ships) {
    if (i < 0 || i >= ships) return Slot::Empty;
    if (i > MostShipIcons) return Slot::Empty;
    if (i == MostShipIcons && ships > MostShipIcons + 1) return Slot::Plus;
    return Slot::Ship;
}

engine::Rect HUDForZunn::PauseHintRect() {
    engine::Rect r = MR::FR(0.0f, 0.08f, 0.3f, 0.08f);
    // Replaces the width asked for above, so the shape is 4:1 on any screen: a height of 600 gives
    // 192 by 48.
    r.width        = 4.0f * r.height;
    return r;
}

engine::Rect HUDForZunn::GameOverRect() { return MR::SR(0.1f, 0.36f, 0.8f, 0.22f); }

bool HUDForZunn::ShowsGameOver() {
    return STATE::IsInActualGame && STATE::ships < 1 && !STATE::pc1 && !configure::Instance().TV;
}

std::string HUDForZunn::FormatScore(int score) { return FormatN0(score); }

std::string HUDForZunn::FormatMultiplier(int multiplier) {
    // Appended rather than "(" + digits: g++ 12 at -O3 reports a false -Wrestrict inside operator+.
    std::string text = "(";
    text += std::to_string(multiplier);
    text += "x)";
    return text;
}

void HUDForZunn::OnCreate() {
    t2d_zunn_ship = engine::Resources::Load<engine::Texture>(s_ShipIcon);
    t2d_zunn_plus = engine::Resources::Load<engine::Texture>(s_PlusMark);
}

void HUDForZunn::OnGui() {
    // A sixteenth of the panel: 50 pixels when it is 800 wide.
    const float s = MR::W() * SlotFraction;
    DrawShips(s);
    DrawPauseHint();
    DrawScore(s);
    if (ShowsGameOver()) DrawGameOver();
}

void HUDForZunn::DrawGameOver() {
    const engine::Rect r = GameOverRect();
    engine::Gui::SetColor(kGameOverBacking);
    engine::Gui::DrawTexture(r, LAZY::t2d_white32x32());
    const float line = r.height / 2.0f;
    engine::Gui::SetColor(kGameOverTitle);
    engine::Gui::Label({r.x, r.y + 0.05f * r.height, r.width, line}, "GAME OVER", &OurStyles::LABELCJ(OurStyles::FontSize0));
    engine::Gui::SetColor(kGameOverScore);
    engine::Gui::Label({r.x, r.y + line, r.width, 0.9f * line}, "FINAL SCORE: " + FormatScore(STATE::score),
                       &OurStyles::LABELCJ(OurStyles::FontSize1));
    // The tint is shared by later drawing, so it goes back to white.
    engine::Gui::SetColor(glm::vec4(1.0f));
}

void HUDForZunn::DrawShips(float s) const {
    engine::Gui::SetColor(glm::vec4(1.0f));
    for (int i = 0; i < STATE::ships; ++i) {
        const Slot slot = ShipSlot(i, STATE::ships);
        // Every slot after an empty one is empty too, so the loop ends early even with many ships.
        if (slot == Slot::Empty) break;
        engine::Gui::DrawTexture({SlotOverlap * s * static_cast<float>(i), 0.0f, s, s},
                                 slot == Slot::Plus ? t2d_zunn_plus : t2d_zunn_ship);
    }
}

void HUDForZunn::DrawPauseHint() {
    const std::string hint = STATE::s_PauseButtonTextString();
    // Returning here leaves the pause area as it was last set.
    if (ProductConfiguration::EnableMovieTakingMode || engine::Time::TimeScale() <= 0.0f || hint.empty()) return;
    const engine::Rect r = PauseHintRect();
    // A dark fill inside the translucent frame (clear of its rounded corners) keeps the hint
    // readable over whatever drifts behind it.
    const float inset = 0.12f * r.height;
    const bool shown = !GameEvents::ReplayDrives;  // a replay's area is still marked, unseen
    if (shown) UIEffects::TextBacking({r.x + inset, r.y + inset, r.width - 2.0f * inset, r.height - 2.0f * inset});
    engine::Gui::SetColor(shown ? UIColor::PauseButton : glm::vec4(0.0f));
    engine::Gui::Button(r, hint, &OurStyles::BUTTONFINE(FontSizeHint));  // the touch sensor acts on the area
    STATE::SetPauseAreaRectangle({r.x, r.y, r.width, r.height});
}

void HUDForZunn::DrawScore(float s) {
    // The column is four slots wide and ends at the right edge: with 1000 pixels and 50 a slot it
    // runs from 790 to 990.
    const float  x = kRightEdge * MR::ScreenWidth() - kScoreSlots * s;
    engine::Gui::SetColor(kScoreGrey);
    engine::Gui::Label({x, 0.0f, kScoreSlots * s, s}, FormatScore(STATE::score), &OurStyles::LABELRJ(FontSizeScore));
    // A multiplier of 1 changes nothing and is not shown; from 2 on it takes the line below the
    // score.
    if (STATE::multiplier() >= 2)
        engine::Gui::Label({x, s, kScoreSlots * s, s}, FormatMultiplier(STATE::multiplier()), &OurStyles::LABELRJ(FontSizeScore));
}
