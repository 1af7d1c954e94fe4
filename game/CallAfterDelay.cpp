#include "game/CallAfterDelay.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace {

engine::Routine WaitThenCall(CallAfterDelay* self) {
    co_await engine::WaitSeconds(self->delay);
    if (self->action) self->action();
    // Removal waits for the end of the frame, so the component outlives its own action.
    engine::Destroy(self->GetObject());
}

}  // namespace

CallAfterDelay* CallAfterDelay::Create(float delay, std::function<void()> action) {
    engine::Object* object = engine::CreateObject("CallAfterDelay");
    CallAfterDelay* call = object->AddComponent<CallAfterDelay>();
    call->delay = delay;
    call->action = std::move(action);
    return call;
}

void CallAfterDelay::Start() { StartRoutine(WaitThenCall(this)); }
