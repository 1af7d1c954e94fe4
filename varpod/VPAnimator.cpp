/*
 * Carries values between Varpods and animators in both directions. A Varpod notification ends in
 * an animator parameter, while a state's entry or exit sets a Varpod's value and a timed event
 * only pokes one.
 */
#include "varpod/VPAnimator.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"

void VPAnimatorControl::Gather() {
    if (!animator) animator = GetComponent<engine::Animator>();
}

void VPAnimatorControl::Changed(Varpod& changed) {
    engine::Animator* a = animator.Get();
    if (!a) return;  // no animator on the object, or it has gone
    // Each known type returns from its own case, so the error below is reached only by a value
    // outside the enum, such as a cast integer 4.
    switch (propertyType) {
    case VPAnimatorPropertyType::FLOAT: a->SetFloat(propertyName, changed.fValue()); return;
    case VPAnimatorPropertyType::INT:   a->SetInteger(propertyName, changed.iValue()); return;
    case VPAnimatorPropertyType::BOOL:  a->SetBool(propertyName, changed.bValue()); return;
    case VPAnimatorPropertyType::TRIGGER:
        if (changed.iValue() != 0) a->SetTrigger(propertyName);
        return;
    }
    engine::Log::Error("", s_UnknownTypeError + std::to_string(static_cast<int>(propertyType)));
}

void VPStateMachineHook::OnStateEnter(engine::Animator&, const std::string&) {
    if (!valueStateEntered.empty()) VPIntentTarget(vpStateEntered)->SetValue(valueStateEntered);
}

void VPStateMachineHook::OnStateExit(engine::Animator&, const std::string&) {
    if (!valueStateExited.empty()) VPIntentTarget(vpStateExited)->SetValue(valueStateExited);
}

void VPAnimationEvent::Poke() {
    if (varpod) varpod->Poke();
}

void VPAnimationEvent::PokeAt(engine::Animator& animator, const std::string& state, float time) {
    // The callback holds a Ref and not a bare pointer because the animator may keep the event
    // longer than this component lives; once it is gone, Get() gives null and the event does
    // nothing.
    animator.AddEvent(state, time, [self = engine::Ref<VPAnimationEvent>(this)] {
        if (VPAnimationEvent* e = self.Get()) e->Poke();
    });
}
