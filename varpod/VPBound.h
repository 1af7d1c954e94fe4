#pragma once

#include "engine/core/Component.h"
#include "varpod/Varpod.h"

#include <memory>
#include <string>
#include <vector>

// The life cycle every bound component shares, written once:
//
//   becomes active   Gather() what it acts on, listen to each of its Varpods, Listen() to its
//                    elements, then Apply() the current value when it applies "on enable"
//   first start      Apply() when it applies "on start"
//   a notification   Changed(): Apply() unless the member overrides it ("event" members act only here)
//   becomes inactive stop listening to the Varpods and elements it listened to
//
// Members are configured before their object becomes active, as a scene builder does: fill the fields
// on an inactive object, then activate it. A member made with its Varpod (the one code path that
// adds one to a live object) is bound at once.
class VPLifeCycle : public engine::Component {
public:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

protected:
    enum Moment : unsigned { OnEvent = 0, OnEnableApply = 1u << 0, OnStartApply = 1u << 1 };

    virtual unsigned appliesAt() const = 0;
    virtual void Gather() {}
    virtual void Apply() {}
    virtual void Changed(Varpod& /*changed*/) { Apply(); }
    // The Varpods it listens to; missing ones are skipped.
    virtual std::vector<std::shared_ptr<Varpod>> Listened() const = 0;
    // Subscriptions to the member's own elements (buttons, toggles...), after the Varpod listeners.
    virtual void Listen() {}
    virtual void Unlisten() {}
    // Apply() before listening, so that setting an element from the Varpod cannot write it back.
    virtual bool appliesBeforeListening() const { return false; }

private:
    std::vector<std::shared_ptr<Varpod>> listening_;  // what OnDisable takes its listener off, even if a field changed
};

// The common case: one Varpod, `varpod`, listened to. It may be unset (a scene member whose key the
// definitions lack, or a test with no definitions loaded): the members' Apply() then does nothing.
class VPBound : public VPLifeCycle {
public:
    std::shared_ptr<Varpod> varpod;

    VPBound() = default;
    explicit VPBound(std::shared_ptr<Varpod> bound) : varpod(std::move(bound)) {}

protected:
    std::vector<std::shared_ptr<Varpod>> Listened() const override { return {varpod}; }
};

// The entry of a member's table (colours, sprites, materials) at a Varpod's integer, or null outside
// the table. Every table lookup goes through here, so an index outside never reads past the table:
// the member leaves its target as it is and logs the index.
template <class Table>
const typename Table::value_type* VPTableEntry(const Table& table, int index, const engine::Component& member,
                                               const char* typeName);

void VPReportOutsideTable(const engine::Component& member, const char* typeName, int index, size_t size);

template <class Table>
const typename Table::value_type* VPTableEntry(const Table& table, int index, const engine::Component& member,
                                               const char* typeName) {
    if (index >= 0 && static_cast<size_t>(index) < table.size()) return &table[static_cast<size_t>(index)];
    VPReportOutsideTable(member, typeName, index, table.size());
    return nullptr;
}

// The user-intent signal: sets the Value of `target`, or of VPM.UserIntent when no target is set, to
// `valueToSet` when it is non-empty, else to the name of `object`. It goes through the Value setter,
// so every signal notifies, also the same text twice in a row.
void VPSignal(const std::shared_ptr<Varpod>& target, const std::string& valueToSet, const engine::Object& object);
// The target itself, or VPM.UserIntent when none is set.
std::shared_ptr<Varpod> VPIntentTarget(const std::shared_ptr<Varpod>& target);
