#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "varpod/VPBound.h"

#include <string>

// Animators and Varpods, both ways: a Varpod sets an animator parameter (VPAnimatorControl); a
// state's entry and exit, or an event in a state, write or notify a Varpod (VPStateMachineHook,
// VPAnimationEvent).

enum class VPAnimatorPropertyType { FLOAT = 0, INT = 1, BOOL = 2, TRIGGER = 3 };

// On each notification: FLOAT sets the float parameter propertyName to fValue, INT the int parameter
// to iValue, BOOL the bool parameter to bValue, TRIGGER fires the trigger when iValue is nonzero.
class VPAnimatorControl : public VPBound {
public:
    using VPBound::VPBound;
    engine::Ref<engine::Animator> animator;  // the animator on its object when not set
    VPAnimatorPropertyType propertyType = VPAnimatorPropertyType::BOOL;
    std::string            propertyName = "<Property Name>";

    static constexpr const char* s_UnknownTypeError = "VPAnimatorControl: unknown propertyType:";

protected:
    unsigned appliesAt() const override { return OnEvent; }
    void Gather() override;
    void Changed(Varpod& changed) override;
};

// A hook on a state of an animator (Animator::AddBehaviour<VPStateMachineHook>(state)): entering the
// state sets vpStateEntered (VPM.UserIntent when not set) to valueStateEntered, leaving it sets
// vpStateExited to valueStateExited; an empty value does nothing.
class VPStateMachineHook : public engine::StateMachineBehaviour {
public:
    static constexpr const char* s_ExitedSuffix = ".Exited";

    std::shared_ptr<Varpod> vpStateEntered;
    std::string             valueStateEntered;
    std::shared_ptr<Varpod> vpStateExited;
    std::string             valueStateExited;  // the hook's name + s_ExitedSuffix once attached

    void OnAttached() override { valueStateExited = name + s_ExitedSuffix; }
    void OnStateEnter(engine::Animator& animator, const std::string& state) override;
    void OnStateExit(engine::Animator& animator, const std::string& state) override;
};

// Notifies its Varpod without changing it when an animation event calls Poke(); PokeAt makes the
// animator call it at a time of one of its states.
class VPAnimationEvent : public engine::Component {
public:
    std::shared_ptr<Varpod> varpod;

    void Poke();
    void PokeAt(engine::Animator& animator, const std::string& state, float time);
};
