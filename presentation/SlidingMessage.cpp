/*
 * Creates, moves, draws and removes announcements, each on an object of its own. Create stores the
 * text and line number, Start turns the line into a rectangle and launches the timeline, and from
 * then on the timeline changes only r.x while OnGui draws whatever r holds. The line number is
 * read once, in Start, so changing it later does not move the message.
 */
#include "presentation/SlidingMessage.h"

#include "presentation/MR.h"
#include "presentation/OurStyles.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace {

engine::Routine SlideTimeline(SlidingMessage* self) {
    // Slide in: starts one screen width to the right and decelerates to rest at x = 0.
    float age = 0.0f;
    while (age < SlidingMessage::introTime) {
        age += engine::Time::DeltaTime();
        // Halfway through, at 0.25 s of 0.5, left is 0.5 and its square puts the text a quarter of
        // a screen width from rest. The max matters on the last frame: a negative left would
        // square to a positive offset and push the text right again.
        const float left = std::max(0.0f, SlidingMessage::introTime - age) / SlidingMessage::introTime;
        self->r.x = left * left * MR::ScreenWidth();
        co_await engine::NextFrame();
    }
    age = 0.0f;
    while (age < SlidingMessage::hangTime) {
        age += engine::Time::DeltaTime();
        self->r.x = 0.0f;
        co_await engine::NextFrame();
    }
    // Slide out: accelerates off to the left.
    age = 0.0f;
    while (age < SlidingMessage::extroTime) {
        age += engine::Time::DeltaTime();
        const float gone = age / SlidingMessage::extroTime;
        self->r.x = -(gone * gone * MR::ScreenWidth());
        co_await engine::NextFrame();
    }
    // Ends the message together with its object, so this has to stay the last use of self.
    engine::Destroy(self->GetObject());
}

}  // namespace

SlidingMessage* SlidingMessage::Create(const std::string& s, int lineNo) {
    engine::Object* object = engine::CreateObject("SlidingMessage");
    SlidingMessage* message = object->AddComponent<SlidingMessage>();
    message->s = s;
    message->lineNo = lineNo;
    return message;
}

void SlidingMessage::Reset() {
    for (SlidingMessage* message : engine::FindComponents<SlidingMessage>()) {
        message->SetEnabled(false);  // gone from this frame's drawing already
        engine::Destroy(message->GetObject());
    }
}

void SlidingMessage::Start() {
    const float top = lineNo < 0 ? MR::Y() + MR::H() * NegativeLineTop + MR::H() * LineSpacing * lineNo
                                 : MR::Y() + MR::H() * LineSpacing * lineNo;
    r = {0.0f, top, MR::ScreenWidth(), MR::H() * LineHeight};
    StartRoutine(SlideTimeline(this));
}

void SlidingMessage::OnGui() {
    if (engine::Time::TimeScale() <= 0.0f) return;
    engine::Gui::Label(r, s, &OurStyles::LABELCJ(FontSize));
}
