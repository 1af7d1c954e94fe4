/*
 * Picks an image's sprite from a table or sets its fill amount from one value and up to two
 * divisors.
 */
#include "varpod/VPImage.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

void VPImageSelectInt::Apply() {
    auto* image = GetComponent<engine::ui::Image>();
    if (!image || !varpod) return;
    if (const auto* entry = VPTableEntry(SpriteTable, varpod->iValue(), *this, "VPImageSelectInt")) image->SetSprite(*entry);
}

float VPImageSetFilled::FillFor() const {
    float f = varpod->fValue();
    // The divisors stack: fValue 30 with Full 10 gives 3, and a varpodFull of 6 then gives 0.5. A
    // divisor of zero or less is skipped, which also avoids dividing by zero.
    if (Full > 0.0f) f /= Full;
    if (varpodFull) {
        const float full = varpodFull->fValue();
        if (full > 0.0f) f /= full;
    }
    return f;
}

void VPImageSetFilled::Apply() {
    if (auto* image = GetComponent<engine::ui::Image>(); image && varpod) image->SetFillAmount(FillFor());
}
