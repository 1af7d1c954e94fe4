/*
 * Forwards text, colour and sprite writes to whichever UI elements sit on the same object. Nothing
 * is cached: elements are looked up at every call, so one added or removed later is taken into
 * account. The Attach functions give a script its abstraction; text and skin reuse one already on
 * the object through AttachOnce, while colour adds another each time.
 */
#include "varpod/VPAbstractions.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace {
// Needs a live object for its name, which is why the text accessors return quietly before this
// when theirs is gone.
void NotFound(const engine::Component& abstraction, const char* type, const char* what) {
    engine::Log::Error("", abstraction.GetObject()->name() + "." + type + "." + what);
}

template <class T>
T* AttachOnce(engine::Component& script) {
    if (T* existing = script.GetComponent<T>()) return existing;
    return script.GetObject()->AddComponent<T>();
}
}  // namespace

std::string VPTextAbstraction::GetText() {
    if (!GetObject() || GetObject()->IsDestroyed()) return "";
    if (auto* text = GetComponent<engine::ui::Text>()) return text->text();
    NotFound(*this, "VPTextAbstraction", "GetText(): no suitable text object found.");
    return "";
}

void VPTextAbstraction::SetText(const std::string& text) {
    if (!GetObject() || GetObject()->IsDestroyed()) return;
    if (auto* t = GetComponent<engine::ui::Text>()) return t->SetText(text);
    NotFound(*this, "VPTextAbstraction", "SetText(): no suitable text object found.");
}

VPTextAbstraction* VPTextAbstraction::Attach(engine::Component& script) { return AttachOnce<VPTextAbstraction>(script); }

void VPColorableAbstraction::SetColor(const glm::vec4& color) {
    auto* text = GetComponent<engine::ui::Text>();
    auto* image = GetComponent<engine::ui::Image>();
    if (text) text->SetColor(color);
    if (image) image->SetColor(color);
    if (!text && !image) NotFound(*this, "VPColorableAbstraction", "SetColor(): no suitable colorable object found.");
}

// When both elements exist and differ in colour, the image's goes unreported, although SetColor
// writes both.
glm::vec4 VPColorableAbstraction::GetColor() {
    if (auto* text = GetComponent<engine::ui::Text>()) return text->color();
    if (auto* image = GetComponent<engine::ui::Image>()) return image->color();
    NotFound(*this, "VPColorableAbstraction", "GetColor(): no suitable colorable object found.");
    return Magenta;
}

VPColorableAbstraction* VPColorableAbstraction::Attach(engine::Component& script) {
    return script.GetObject()->AddComponent<VPColorableAbstraction>();
}

void VPSkinnableAbstraction::SetSprite(std::shared_ptr<engine::ui::Sprite> sprite) {
    auto* image = GetComponent<engine::ui::Image>();
    if (!image) return NotFound(*this, "VPSkinnableAbstraction", "SetSprite(): no suitable skinnable object found.");
    // The null test has to come before the move, which leaves the pointer empty. Setting a sprite
    // also enables an image that SetEnabled(false) had switched off.
    image->SetEnabled(sprite != nullptr);
    image->SetSprite(std::move(sprite));
}

void VPSkinnableAbstraction::SetTexture2D(std::shared_ptr<engine::Texture> texture) {
    SetSprite(texture ? engine::ui::Sprite::Whole(std::move(texture)) : nullptr);
}

// Without an image this does nothing and, unlike SetSprite, logs nothing.
void VPSkinnableAbstraction::SetEnabled(bool enabled) {
    if (auto* image = GetComponent<engine::ui::Image>()) image->SetEnabled(enabled);
}

VPSkinnableAbstraction* VPSkinnableAbstraction::Attach(engine::Component& script) {
    return AttachOnce<VPSkinnableAbstraction>(script);
}
