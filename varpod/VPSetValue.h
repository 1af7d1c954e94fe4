#pragma once

#include "engine/core/Component.h"
#include "varpod/Varpod.h"

#include <memory>
#include <string>

// Components that write a fixed value into a Varpod at moments of their life. "Creation" is the
// first time the component is active (its object may be built inactive and configured first), just
// before its first activation.

// Writes sourceVarpod's Value when that is set, else valueToSet, to targetVarpod at each moment whose
// flag is set.
class VPSetValue : public engine::Component {
public:
    std::shared_ptr<Varpod> targetVarpod;
    std::string             valueToSet;
    std::shared_ptr<Varpod> sourceVarpod;
    bool SetDuringCreation = false;
    bool SetDuringStart    = true;
    bool SetDuringEnable   = false;
    bool SetDuringDisable  = false;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Write();
    bool created_ = false;
};

// Writes valueToSet to varpod at creation when SetAtCreation, otherwise at start; and also at every
// activation when SetWhenEnabled.
class VPSetValueOnStart : public engine::Component {
public:
    std::shared_ptr<Varpod> varpod;
    std::string             valueToSet;
    bool SetAtCreation  = false;
    bool SetWhenEnabled = false;

    void OnEnable() override;
    void Start() override;

private:
    void Write();
    bool created_ = false;
};
