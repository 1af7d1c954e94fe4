/*
 * Lays out and draws the best-scores box of the television menu. Labels turns the local table, the
 * last game's rank and the shared global best into positioned text, and OnGui only draws that
 * list, so what is shown can be examined without a GUI pass. Update keeps the pulse clock and the
 * global best current, even while the box is hidden.
 */
#include "highscores/highscore_tv.h"

#include "highscores/HighScoreLocal.h"
#include "highscores/highscores.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/time/Time.h"

#include <utility>

namespace {

const glm::vec4 kTitleColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const glm::vec4 kScoreColor{1.0f};
const glm::vec4 kGlobalColor{0.0f, 1.0f, 1.0f, 1.0f};

constexpr int kTitleSize  = 24;
constexpr int kScoreSize  = 16;
constexpr int kGlobalSize = 10;
constexpr int kRankSize   = kScoreSize;  // read from the sofa as the scores are
constexpr int kLocalLines = 5;

// Shrinks the line about its own centre: x 100 and width 200 with a share of 0.6 become x 140 and
// width 120.
engine::Rect Narrowed(engine::Rect line, float share) {
    const float centre = line.center().x;
    line.width *= share;
    line.x = centre - 0.5f * line.width;
    return line;
}

const engine::GuiStyle& StyleFor(const highscore_tv::Label& label) {
    switch (label.align) {
    case highscore_tv::Label::Left: return OurStyles::LABELLJ(label.fontSize);
    case highscore_tv::Label::Centre: return OurStyles::LABELCJ(label.fontSize);
    case highscore_tv::Label::Right: break;
    }
    return OurStyles::LABELRJ(label.fontSize);
}

}  // namespace

highscore_tv* highscore_tv::Create(std::function<bool()> shouldShow) {
    auto* box       = engine::CreateObject(s_ObjectName)->AddComponent<highscore_tv>();
    box->ShouldShow = std::move(shouldShow);
    return box;
}

// ShouldShow is tested before it is called, because calling an empty std::function throws.
bool highscore_tv::Showing() const { return ShouldShow && ShouldShow() && HighScoreLocal::GetScore(0) > 0; }

std::vector<highscore_tv::Label> highscore_tv::Labels() const {
    std::vector<Label> labels;
    if (!Showing()) return labels;
    engine::Rect base = MR::FR(0.0f, TopY, WidthX, HeightY);
    // AlignRight places the centre, not the right edge: on a screen 1000 wide, a box 320 wide
    // starts at 650 - 160 = 490.
    base.x            = AlignRight * MR::ScreenWidth() - 0.5f * base.width;
    const float pitch = base.height / NumLines;
    const auto  line  = [&](int i) { return engine::Rect{base.x, base.y + i * pitch, base.width, pitch}; };

    labels.push_back({line(0), s_Title, kTitleColor, kTitleSize, Label::Centre});
    for (int i = 1; i <= kLocalLines; ++i) {
        const int score = HighScoreLocal::GetScore(i - 1);
        if (score <= 0) continue;
        const engine::Rect at = Narrowed(line(i), ScoreWidth);
        // Ranks count from 0 and score lines from 1, hence the offset.
        if (i - 1 != HighScoreLocal::NewEntryRank()) {
            labels.push_back({at, std::to_string(score), kScoreColor, kScoreSize, Label::Right});
            continue;
        }
        // One colour serves both labels, so the rank and its score pulse together.
        const glm::vec4 mark = highscores::NewEntryColor(shownFor);
        labels.push_back({at, highscores::RankText(i - 1), mark, kRankSize, Label::Left});
        labels.push_back({at, std::to_string(score), mark, kScoreSize, Label::Right});
    }
    if (highscores::ghse) {
        const engine::Rect last = Narrowed(line(NumLines - 1), ScoreWidth);
        labels.push_back({last, s_GlobalBest, kGlobalColor, kGlobalSize, Label::Left});
        labels.push_back({last, std::to_string(highscores::ghse->Score), kGlobalColor, kScoreSize, Label::Right});
    }
    return labels;
}

void highscore_tv::Update() {
    // Unscaled time keeps the pulse running at its own speed when game time is slowed or stopped.
    shownFor += engine::Time::UnscaledDeltaTime();
    if (HighScoreLocal::GetScore(0) > 0) highscores::UpdateCheckGlobalHighScoreTable();
}

void highscore_tv::OnGui() {
    for (const Label& label : Labels()) {
        engine::Gui::SetColor(label.color);
        engine::Gui::Label(label.rect, label.text, &StyleFor(label));
    }
    // The GUI colour outlasts this call, so it is set back to white for whatever draws next.
    engine::Gui::SetColor(kScoreColor);
}
