/*
 * Checks two accessibility settings in real play: reduced flashes and captions for voice lines.
 * The flash test plays the same ten-second script with the setting off and on, turns each frame's
 * background colour into a luminance, and counts the flashes in that trace. The caption test
 * starts a voice line and looks for text in the last GUI draw list. The flash counter has a test
 * of its own on made-up traces, since the other results depend on it.
 */
#include "menus/OptionScreensFixture.h"

#include "game/GameEvents.h"
#include "game/InteractionManager.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "menus/initgame.h"
#include "menus/options.h"
#include "menus/playing_micro.h"
#include "audio/VoiceLine.h"
#include "presentation/CameraColorController.h"
#include "presentation/Captions.h"
#include "presentation/RegisterPresentation.h"
#include "settings/Accessibility.h"

#include "engine/core/Object.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

using engine::KeyCode;

namespace {

// Relative luminance of a colour given in sRGB values 0..1.
double Luminance(const glm::vec4& c) {
    // The weights add up to 1, so white gives 1 and black 0. Alpha is ignored.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// General flashes after the broadly used rule: a flash is a pair of opposing changes in luminance of
// at least a tenth each. The most flashes in any one second (60 frames) of the trace.
int MostFlashesInASecond(const std::vector<double>& trace) {
    std::vector<int> changeFrames;  // frames where a swing of a tenth against the previous one completed
    int    rising = 0;                // the swing under way: +1 up, -1 down, 0 before the first
    double low = trace.empty() ? 0.0 : trace.front(), high = low;  // the extremes since the last change
    for (int f = 0; f < static_cast<int>(trace.size()); ++f) {
        const double v = trace[static_cast<std::size_t>(f)];
        low            = std::min(low, v);
        high           = std::max(high, v);
        int change     = 0;
        // Directions must alternate: while a rise is under way, going higher just lifts the peak,
        // and only a drop of 0.1 from that peak counts. Before the first change either direction
        // may start. An empty trace skips the loop and gives 0.
        if (rising <= 0 && v >= low + 0.1) change = 1;
        if (rising >= 0 && v <= high - 0.1) change = -1;
        if (change == 0) continue;
        changeFrames.push_back(f);
        rising = change;
        low = high = v;
    }
    int most = 0;
    for (std::size_t i = 0; i < changeFrames.size(); ++i) {
        std::size_t j = i;
        while (j < changeFrames.size() && changeFrames[j] < changeFrames[i] + 60) ++j;
        // Two opposing changes make one flash, and the integer division drops an unpaired one:
        // three changes in a window are one flash.
        most = std::max(most, static_cast<int>(j - i) / 2);
    }
    return most;
}

// Text (font-atlas quads) drawn in the last GUI pass with its centre inside `r`.
bool GuiDrewIn(const engine::Rect& r) {
    const engine::GuiDrawList& list = engine::Gui::drawList();
    for (const engine::GuiDrawCommand& c : list.commands) {
        if (!c.alphaTexture) continue;
        // Goes triangle by triangle and tests each one's centre; a single hit is enough.
        for (uint32_t i = c.indexOffset; i + 2 < c.indexOffset + c.indexCount; i += 3) {
            glm::vec2 centre{0.0f};
            for (uint32_t k = 0; k < 3; ++k) centre += list.vertices[list.indices[i + k]].position / 3.0f;
            if (r.Contains(centre)) return true;
        }
    }
    return false;
}

class AccessibilityTest : public OptionScreensTest {
protected:
    void SetUp() override {
        OptionScreensTest::SetUp();
        RegisterPresentationHooks();
    }

    // Loading the start scene is not enough: the game scene takes over within the three frames.
    void StartGame() {
        SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
        LoadScene(initgame::s_SceneName);
        RunFrames(3);
        ASSERT_EQ(ActiveScene(), playing_micro::s_SceneName);
    }

    static void ClearTheSky() {
        // A list may not exist yet and an entry may already be gone, so both are checked.
        for (auto* list : {&InteractionManager::asteroids(), &InteractionManager::aliens(), &InteractionManager::bombs()})
            if (*list)
                for (const auto& ref : **list)
                    if (ref) engine::Destroy(ref.Get());
    }

    // Ten seconds of play with a phase-out every 2/3 second and a fast ship lost every 1.5 seconds:
    // the full-screen background's luminance in every frame.
    std::vector<double> DeathsAndPhasesTrace() {
        StartGame();
        auto* flashes = engine::FindComponent<CameraColorController>();
        EXPECT_NE(flashes, nullptr);
        std::vector<double> trace;
        if (!flashes) return trace;
        auto* camera = flashes->GetComponent<engine::Camera>();
        for (int f = 0; f < 600; ++f) {
            // Lives are refilled and the sky emptied in every frame, so the scripted deaths cannot
            // use up the ships and rocks add no deaths of their own.
            STATE::ships = 50;
            ClearTheSky();
            if (f % 40 == 0) Press(KeyCode::Tab);
            PlayerController1* ship = STATE::pc1().Get();
            // Deaths fall on frames 45, 135, 225 and so on, never on a multiple of 40, so a death
            // and a phase-out are not started in the same frame. An inactive ship is left alone.
            if (f % 90 == 45 && ship && ship->GetObject()->activeSelf()) {
                ship->velocity = glm::vec3(0.0f, 0.0f, 30.0f);  // a fast death flashes brightest
                ship->YouAreDead("test");
            }
            RunFrames(1);
            trace.push_back(Luminance(camera->backgroundColor));
        }
        return trace;
    }
};

TEST_F(AccessibilityTest, ReducedFlashesKeepEverySecondOfDeathsAndPhasesToThreeFlashesAtMost) {
    const std::vector<double> plain = DeathsAndPhasesTrace();
    const int                 plainMost = MostFlashesInASecond(plain);
    // If the plain run showed no flash, a quiet reduced run would prove nothing.
    EXPECT_GE(plainMost, 1) << "the script flashes the screen at all";

    Accessibility::SetReduceFlashes(true);
    LoadScene(options::s_SceneName);
    const std::vector<double> reduced = DeathsAndPhasesTrace();
    // An empty trace would count as zero flashes and pass, so the length is checked first.
    ASSERT_EQ(reduced.size(), 600u);
    EXPECT_LE(MostFlashesInASecond(reduced), 3);
    EXPECT_EQ(MostFlashesInASecond(reduced), 0) << "soft fades never swing a tenth";
    double biggestStep = 0.0;
    // A small step alone is not proof of a soft fade, as many can add up to a swing of a tenth;
    // the count above covers that.
    for (std::size_t i = 1; i < reduced.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(reduced[i] - reduced[i - 1]));
    EXPECT_LT(biggestStep, 0.01) << "no frame jumps";
    EXPECT_GT(*std::max_element(reduced.begin(), reduced.end()), 0.001) << "the flashes still show, softly";
}

// The caption text is set even with captions off; the setting decides only whether it is drawn.
// Sound level 0 must change neither.
TEST_F(AccessibilityTest, AVoiceLineIsCaptionedWhileItPlaysEvenWithTheSoundOff) {
    Captions::Instance();
    struct Case {
        bool captions;
        int  sfxLevel;
        bool drawn;
    };
    for (const Case c : {Case{false, 3, false}, Case{true, 3, true}, Case{true, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.captions) + " at level " + std::to_string(c.sfxLevel));
        Accessibility::SetCaptions(c.captions);
        SETTINGS::SetSFXValue(c.sfxLevel);
        StartGame();
        STATE::AwardShotPowerup();  // the powerup's voice line: "double shots"
        RunFrames(1);
        EXPECT_EQ(Captions::Current(), "DOUBLE SHOTS");
        EXPECT_EQ(GuiDrewIn(Captions::Area()), c.drawn);
        // Outlasting the line also leaves no caption behind to be mistaken for the next case's.
        RunSeconds(VoiceLine::MinimumSeconds + 3.0f);
        EXPECT_EQ(Captions::Current(), "") << "gone once the line is over";
        EXPECT_FALSE(GuiDrewIn(Captions::Area()));
    }
    EXPECT_EQ(VoiceLine::CaptionOf("terminated1"), "TERMINATED");
    EXPECT_EQ(VoiceLine::CaptionOf("keep_it_up"), "KEEP IT UP");
}

TEST(FlashCountTest, CountsPairsOfOpposingSwingsOfATenth) {
    struct Case {
        const char*         what;
        std::vector<double> trace;
        int                 most;
    };
    std::vector<double> fourQuick, slowRamp;
    // Blocks of seven frames alternate between 0 and 0.3, so changes fall on frames 7, 14 and so
    // on to 56: eight changes, four flashes.
    for (int f = 0; f < 60; ++f) fourQuick.push_back((f / 7) % 2 == 1 ? 0.3 : 0.0);
    // Rises by less than 0.05 over all 120 frames, too little for even one change.
    for (int f = 0; f < 120; ++f) slowRamp.push_back(0.05 + 0.0004 * f);
    const Case cases[] = {
        {"dark", std::vector<double>(60, 0.0), 0},
        {"one flash up and down", {0.0, 0.2, 0.2, 0.0, 0.0}, 1},
        {"a swing too small", {0.0, 0.08, 0.0, 0.08, 0.0}, 0},
        {"four quick flashes in a second", fourQuick, 4},
        {"a slow brightening", slowRamp, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MostFlashesInASecond(c.trace), c.most) << c.what;
}

}  // namespace
