/*
 * Both components route their life events into one Write, and created_ lets the first OnEnable
 * double as the creation moment, so a first activation with the creation and enable flags both set
 * writes, and notifies listeners, twice.
 */
#include "varpod/VPSetValue.h"

void VPSetValue::Write() {
    if (targetVarpod) targetVarpod->SetValue(sourceVarpod ? sourceVarpod->Value() : valueToSet);
}

void VPSetValue::OnEnable() {
    if (!created_) {
        created_ = true;
        if (SetDuringCreation) Write();
    }
    if (SetDuringEnable) Write();
}

void VPSetValue::Start() {
    if (SetDuringStart) Write();
}

void VPSetValue::OnDisable() {
    if (SetDuringDisable) Write();
}

void VPSetValueOnStart::Write() {
    if (varpod) varpod->SetValue(valueToSet);
}

void VPSetValueOnStart::OnEnable() {
    if (!created_) {
        created_ = true;
        if (SetAtCreation) Write();
    }
    if (SetWhenEnabled) Write();
}

void VPSetValueOnStart::Start() {
    if (!SetAtCreation) Write();
}
