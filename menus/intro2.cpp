/*
 * Drives the intro from one clock, age. In each frame Update turns the clock into a character
 * count, reacts to a press and then builds the string that OnGui draws. A press does not change
 * the count itself: it pushes the clock far ahead, and the next frame's typing catches up. Whether
 * the count has reached the story's length decides what a press does and which title and prompt
 * appear.
 */
#include "menus/intro2.h"

#include "audio/AUDIO.h"
#include "audio/Music.h"
#include "presentation/AttractMode.h"
#include "presentation/CTRLR.h"
#include "input/MyInput.h"
#include "settings/configure.h"
#include "game/CallAfterDelay.h"
#include "menus/mainmenu.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "presentation/UIEffects.h"

#include "engine/core/Object.h"
#include "engine/gui/Gui.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr glm::vec3 kTextColor{0.7f, 1.0f, 1.0f};
// The title and the story's backing reach full alpha after 2 seconds, just as TypingDelay lets the
// typing begin.
constexpr float kTitleFadeRate = 0.5f;  // alpha per second

}  // namespace

// Counts bytes, which equal characters here because the story is plain ASCII; BuildShownText cuts
// the string by the same count.
int intro2::StoryLength() { return static_cast<int>(std::string_view(the_story_so_far).size()); }

void intro2::DoProceed() { mainmenu::ActivateMainMenu(); }

void intro2::Start() {
    age = 0.0f;
    GetObject()->AddComponent<AttractMode>();
    Music::Play(Music::IntroTrack);
}

void intro2::Update() {
    age += engine::Time::DeltaTime();
    TypeText();
    HandlePress();
    BuildShownText();
}

void intro2::TypeText() {
    // Zero or negative until typing begins, which BuildShownText shows as nothing. At an age of 3
    // seconds this gives (3 - 2) * 22 = 22 characters.
    characters = static_cast<int>(std::floor((age - TypingDelay) * textRate));
    if (characters < StoryLength()) return;
    // Clamped to the exact length, because TextComplete tests for equality and BuildShownText must
    // not copy past the story's end.
    characters = StoryLength();
    // Each frame after completion gets this far, so the reference keeps a second timer from being
    // created.
    if (cadToContinue) return;
    // On the intro's own object, so leaving the scene by a press cancels it.
    cadToContinue = CallAfterDelay::Create(ProceedDelay, &intro2::DoProceed);
    cadToContinue->GetObject()->SetParent(GetObject());
}

void intro2::HandlePress() {
    const MyInput& in = MyInput::Instance();
    if (!in.EscapeButtonDown() && !in.AcceptButtonDown() && !mainmenu::PrimaryPointerWentDown()) return;
    AUDIO::PlayAccept();
    // Uses the count TypeText set earlier in this frame, so a press in the very frame the text
    // completes already proceeds.
    const bool wasComplete = TextComplete();
    age = SkipToEndAge;  // the whole text shows from the next frame
    if (wasComplete) DoProceed();
}

void intro2::BuildShownText() {
    if (characters <= 0) {
        s.clear();
        return;
    }
    s.assign(the_story_so_far, static_cast<size_t>(characters));
    const float blink = age * cursorBlinkRate;
    // At 4 blinks a second a cycle lasts 0.25 seconds, and the cursor shows for the first 0.175 of
    // it.
    if (blink - std::floor(blink) < cursorDutyCycle) s += s_Cursor;
}

void intro2::OnGui() {
    r_top  = MR::SR(0.05f, 0.0f, 0.9f, 0.15f);
    r_main = MR::SR(0.05f, 0.15f, 0.9f, 0.8f);
    const bool complete = TextComplete();
    engine::Gui::SetColor({kTextColor, std::min(age * kTitleFadeRate, 1.0f)});
    if (complete) engine::Gui::Label(r_top, "SKARVERS", &OurStyles::LABELCJ(TitleSizeDone));
    else engine::Gui::Label(r_top, "SPACE", &OurStyles::LABELCJ(TitleSize));
    // The story's whole block is backed from the start, so the box does not grow as the text types.
    const engine::GuiStyle& body = OurStyles::LABELULX(TextSize);
    const float pad = 0.02f * r_main.width;
    const float storyHeight = std::min(engine::Gui::CalcHeight(the_story_so_far, body, r_main.width), r_main.height);
    UIEffects::TextBacking({r_main.x - pad, r_main.y - pad, r_main.width + 2.0f * pad, storyHeight + 2.0f * pad},
                           std::min(age * kTitleFadeRate, 1.0f));
    engine::Gui::SetColor({kTextColor, 1.0f});
    engine::Gui::Label(r_main, s, &body);
    const configure& device = configure::Instance();
    if (device.TV) CTRLR::GuiControllerButton({0.5f * MR::ScreenWidth(), 0.95f * MR::ScreenHeight()}, CTRLR::A);
    if (complete && !device.TV) {
        const bool keyboard = configure::IsRunningInEditor() || device.PC;
        engine::Gui::Label(MR::FR(0.05f, 0.95f, 0.95f, 0.05f),
                           keyboard ? "Press RETURN to continue..." : "Tap screen to continue...",
                           &OurStyles::LABELCJ(TextSize));
    }
    // The GUI colour outlasts this method, so it is set back to white for whatever is drawn next.
    engine::Gui::SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}
