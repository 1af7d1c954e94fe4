/*
 * Turns a Varpod's reading into active, enabled or interactable states, or into the destruction of
 * an object. Where a class has an Inverted flag, comparing it with bValue by != acts as exclusive
 * or: true with Inverted set gives false. VPObjectControl and VPScriptControl do not apply at
 * start but get their first state by poking the Varpod in Listen, which leads to Apply.
 */
#include "varpod/VPActivation.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
void SetActiveAll(const std::vector<engine::ObjectRef>& objects, bool active) {
    for (const engine::ObjectRef& ref : objects)
        if (engine::Object* o = ref.Get()) o->SetActive(active);
}

void SetEnabledAll(const std::vector<engine::Ref<engine::Component>>& scripts, bool enabled) {
    for (const engine::Ref<engine::Component>& ref : scripts)
        if (engine::Component* c = ref.Get()) c->SetEnabled(enabled);
}
}  // namespace

void VPActiveGetBool::Apply() {
    if (varpod) SetActiveAll(Targets, varpod->bValue() != Inverted);
}

void VPObjectControl::Listen() {
    if (varpod) varpod->Poke();
}

void VPObjectControl::Apply() {
    if (!varpod) return;
    const int i = varpod->iValue();
    const bool b = varpod->bValue();
    // Later steps win: an object in both lists ends up as ToDisable says, and IndexArray below
    // overrides either.
    SetActiveAll(ToEnable, b);
    SetActiveAll(ToDisable, !b);
    if (OperateOnChildren) {
        const std::vector<engine::Object*>& children = GetObject()->children();
        IndexArray.assign(children.begin(), children.end());
    }
    // Activating a target can run other listeners that change the Varpod; the name is read once.
    const std::string name = selectionStrategy == SELECT_BY_OBJECT_NAME ? varpod->Value() : std::string();
    // Goes by index because SetActive can lead back into Apply, which may reassign IndexArray and
    // would invalidate iterators. Entries whose object is gone are skipped but keep their
    // position.
    for (size_t k = 0; k < IndexArray.size(); ++k) {
        engine::Object* o = IndexArray[k].Get();
        if (!o) continue;
        const int position = static_cast<int>(k);
        bool selected = false;
        // With iValue 2 and four entries, the first three strategies select position 2, positions
        // 0 and 1, and positions 0 to 2. Inverting the first activates 0, 1 and 3.
        switch (selectionStrategy) {
        case SELECT_EXACTLY_ONE:        selected = position == i; break;
        case SELECT_LESS_THAN:          selected = position < i; break;
        case SELECT_LESS_THAN_OR_EQUAL: selected = position <= i; break;
        case SELECT_BY_OBJECT_NAME:     selected = o->name() == name; break;
        }
        o->SetActive(selected != InvertSelectionStrategy);
    }
}

void VPScriptControl::Listen() {
    if (varpod) varpod->Poke();
}

void VPScriptControl::Apply() {
    if (!varpod) return;
    const bool b = varpod->bValue();
    SetEnabledAll(ToEnable, b);
    SetEnabledAll(ToDisable, !b);
}

void VPDestroyOnTrue::Apply() {
    if (varpod && varpod->bValue() != Inverted) engine::Destroy(GetObject());
}

// Only deactivates, never activates. Unreadable text counts as 0, which differs from the default
// target 1.
void VPSelectivelyStayActive::Apply() {
    if (varpod && varpod->iValue() != TargetValue) GetObject()->SetActive(false);
}

namespace {
std::vector<engine::Component*> UIElements(const engine::Object& o) {
    std::vector<engine::Component*> found;
    if (auto* b = o.GetComponent<engine::ui::Button>()) found.push_back(b);
    if (auto* t = o.GetComponent<engine::ui::Text>()) found.push_back(t);
    if (auto* i = o.GetComponent<engine::ui::Image>()) found.push_back(i);
    return found;
}
}  // namespace

// Keeps nothing: Apply looks the elements up again, so one added later is still switched.
void VPUIElementEnabled::Gather() {
    if (UIElements(*GetObject()).empty())
        engine::Log::Warning("varpod", "VPUIElementEnabled: no button, text or image element on '" + GetObject()->name() + "'");
}

void VPUIElementEnabled::Apply() {
    if (!varpod) return;
    const bool enabled = varpod->bValue() != Inverted;
    for (engine::Component* element : UIElements(*GetObject())) element->SetEnabled(enabled);
}

void VPButtonSetInteractable::Apply() {
    if (auto* button = GetComponent<engine::ui::Button>(); button && varpod) button->SetInteractable(varpod->bValue() != Inverted);
}
