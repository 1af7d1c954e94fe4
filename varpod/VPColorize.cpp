/*
 * Turns a Varpod's value into a colour and puts it on the member's object. For the VPColorize
 * members, the shared Apply checks its inputs, asks the subclass's ColorFor for a colour and hands
 * the result to the colorable. The two VPImageColorGet members skip that path and write to the
 * image themselves.
 */
#include "varpod/VPColorize.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "varpod/VPAbstractions.h"

#include <algorithm>

int VPSiblingIndex(const engine::Object& object) {
    const engine::Object* parent = object.parent();
    if (!parent) return 0;
    const auto& siblings = parent->children();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), &object) - siblings.begin());
}

VPColorableAbstraction* VPColorizeBound::colorable() { return colorable_.Get(); }

void VPColorizeBound::Gather() {
    // Attach always adds one: keep the first, or every activation would add another.
    if (!colorable_) colorable_ = VPColorableAbstraction::Attach(*this);
}

void VPColorizeBound::Apply() {
    // The ColorFor overrides dereference varpod and colorable() without checks, so they rely on
    // this guard having run first.
    VPColorableAbstraction* target = colorable();
    if (!varpod || !target) return;
    glm::vec4 color(0.0f);
    if (ColorFor(color)) target->SetColor(color);
}

bool VPColorizeSetColor::ColorFor(glm::vec4& color) {
    color = varpod->colorValue();
    return true;
}

bool VPColorizeSetAlpha::ColorFor(glm::vec4& color) {
    // Starts from the colour now shown, so that only alpha changes.
    color = colorable()->GetColor();
    color.a = varpod->fValue();
    return true;
}

bool VPColorizeLookupGradient::ColorFor(glm::vec4& color) {
    color = ColorLookup.Evaluate(varpod->fValue());
    return true;
}

bool VPColorizeLookupTable::ColorFor(glm::vec4& color) {
    int i = varpod->iValue();
    // Matching reduces the index to 0 or 1: with IndexValueToMatch 3, a value of 3 picks entry 1
    // and a value of 2 picks entry 0. The table then needs two entries.
    if (MatchIndexValue) i = i == (UseSiblingIndex ? VPSiblingIndex(*GetObject()) : IndexValueToMatch) ? 1 : 0;
    const glm::vec4* entry = VPTableEntry(ColorTable, i, *this, "VPColorizeLookupTable");
    if (entry) color = *entry;
    return entry != nullptr;
}

void VPImageColorGetFloat::Apply() {
    if (auto* image = GetComponent<engine::ui::Image>(); image && varpod) image->SetColor(ColorLookup.Evaluate(varpod->fValue()));
}

void VPImageColorGetInt::Apply() {
    auto* image = GetComponent<engine::ui::Image>();
    if (!image || !varpod) return;
    if (const glm::vec4* entry = VPTableEntry(ColorTable, varpod->iValue(), *this, "VPImageColorGetInt")) image->SetColor(*entry);
}
