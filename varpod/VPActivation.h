#pragma once

#include "engine/core/Ref.h"
#include "varpod/VPBound.h"

#include <string>
#include <vector>

// The activation family: objects, scripts and UI elements switched on and off by a Varpod.
// "true" is the Varpod's bValue (its text reads as a nonzero integer).

// Every target active exactly when true XOR Inverted; applied at start and on changes.
class VPActiveGetBool : public VPBound {
public:
    using VPBound::VPBound;
    std::vector<engine::ObjectRef> Targets;
    bool Inverted = false;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;
};

// Objects chosen by the Varpod: ToEnable active when true, ToDisable when false, and the objects of
// IndexArray (the object's children with OperateOnChildren) selected by position or name against it.
// Becoming active re-notifies the Varpod, so every listener of it runs again, not only this one.
class VPObjectControl : public VPBound {
public:
    enum SelectionStrategy {
        SELECT_EXACTLY_ONE        = 0,  // position == iValue
        SELECT_LESS_THAN          = 1,  // position <  iValue
        SELECT_LESS_THAN_OR_EQUAL = 2,  // position <= iValue
        SELECT_BY_OBJECT_NAME     = 3,  // name == Value
    };

    using VPBound::VPBound;
    std::vector<engine::ObjectRef> ToEnable;
    std::vector<engine::ObjectRef> ToDisable;
    std::vector<engine::ObjectRef> IndexArray;
    bool              OperateOnChildren       = false;
    SelectionStrategy selectionStrategy       = SELECT_EXACTLY_ONE;
    bool              InvertSelectionStrategy = false;

protected:
    unsigned appliesAt() const override { return OnEvent; }
    void Listen() override;
    void Apply() override;
};

// Each ToEnable script enabled exactly when true, each ToDisable script exactly when false. Like
// VPObjectControl it re-notifies its Varpod when it becomes active.
class VPScriptControl : public VPBound {
public:
    using VPBound::VPBound;
    std::vector<engine::Ref<engine::Component>> ToEnable;
    std::vector<engine::Ref<engine::Component>> ToDisable;

protected:
    unsigned appliesAt() const override { return OnEvent; }
    void Listen() override;
    void Apply() override;
};

// Destroys its own object when true XOR Inverted.
class VPDestroyOnTrue : public VPBound {
public:
    using VPBound::VPBound;
    bool Inverted = false;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;
};

// Looks once, at start, and deactivates its own object when the Varpod's integer is not TargetValue.
// It never listens.
class VPSelectivelyStayActive : public VPBound {
public:
    using VPBound::VPBound;
    int TargetValue = 1;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    std::vector<std::shared_ptr<Varpod>> Listened() const override { return {}; }
    void Apply() override;
};

// The button, text and image elements on its object enabled exactly when true XOR Inverted; at start
// and on changes. Finding none of them when it becomes active is worth a warning.
class VPUIElementEnabled : public VPBound {
public:
    using VPBound::VPBound;
    bool Inverted = false;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Gather() override;
    void Apply() override;
};

// The button on its object interactable exactly when true XOR Inverted; at start and on changes.
class VPButtonSetInteractable : public VPBound {
public:
    using VPBound::VPBound;
    bool Inverted = false;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;
};
