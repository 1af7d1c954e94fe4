/*
 * Drives a bound member through its active life by calling the hooks it overrides. OnEnable
 * records in listening_ each Varpod it subscribes to, and OnDisable works from that record, not
 * from the member's fields. The free functions below serve the members' table lookups and signals.
 */
#include "varpod/VPBound.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "varpod/VPM.h"

void VPLifeCycle::OnEnable() {
    // Gathering comes first because both Apply and a notification act on what it collects.
    Gather();
    const bool applyNow = (appliesAt() & OnEnableApply) != 0;
    if (applyNow && appliesBeforeListening()) Apply();
    listening_.clear();
    for (std::shared_ptr<Varpod>& v : Listened()) {
        if (!v) continue;
        v->OnChanged.Add(this, [this](Varpod& changed) { Changed(changed); });
        listening_.push_back(std::move(v));
    }
    Listen();
    if (applyNow && !appliesBeforeListening()) Apply();
}

// A member with both OnEnableApply and OnStartApply, such as VPImageSetFilled, applies in OnEnable
// and again here.
void VPLifeCycle::Start() {
    if (appliesAt() & OnStartApply) Apply();
}

void VPLifeCycle::OnDisable() {
    Unlisten();
    for (const std::shared_ptr<Varpod>& v : listening_) v->OnChanged.Remove(this);
    listening_.clear();
}

void VPReportOutsideTable(const engine::Component& member, const char* typeName, int index, size_t size) {
    engine::Log::Error("varpod", (member.GetObject() ? member.GetObject()->name() : std::string()) + "." + typeName +
                                     ": index " + std::to_string(index) + " is outside its table of " +
                                     std::to_string(size) + " entries");
}

std::shared_ptr<Varpod> VPIntentTarget(const std::shared_ptr<Varpod>& target) { return target ? target : VPM::UserIntent(); }

void VPSignal(const std::shared_ptr<Varpod>& target, const std::string& valueToSet, const engine::Object& object) {
    VPIntentTarget(target)->SetValue(valueToSet.empty() ? object.name() : valueToSet);
}
