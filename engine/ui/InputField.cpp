/*
 * Edits one line of UTF-8 text. The caret and the anchor, the selection's other end, count code
 * points and become byte offsets only where the string is cut. While the field is focused, Update
 * reads the keyboard and changes text through Edit, which replaces the selection, or Store, which
 * replaces the whole text. Both refresh the display through Show before they notify listeners.
 * ActivateInputField and DeactivateInputField bracket an editing session and switch the platform's
 * text input on and off.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

namespace {

// Code point boundaries of UTF-8 text: byte offsets of each code point, and the end.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CodePointCount(const std::string& text) {
    int count = 0;
    for (const char c : text) count += IsContinuation(c) ? 0 : 1;
    return count;
}

// An index at or past the end gives the size, so the caret's last position works too. In "aéb"
// code point 2 is at byte 3, since é takes two bytes.
size_t ByteOffset(const std::string& text, int codePoint) {
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        if (seen == codePoint) return i;
        ++seen;
    }
    return text.size();
}

// Typed text without control characters (a pasted newline, a tab): a field holds one line.
std::string Printable(const std::string& typed) {
    std::string out;
    for (const char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return out;
}

// The editing keys, in the order they are looked at; repeats follow the last one that went down.
constexpr KeyCode editingKeys[] = {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Home,  KeyCode::End,
                                   KeyCode::Backspace, KeyCode::Delete};

}  // namespace

void InputField::SetText(const std::string& text) { Store(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Store(text, false); }

void InputField::Store(const std::string& text, bool notify) {
    std::string stored = Printable(text);
    // Control characters are already gone and do not count against the limit. Cutting at a code
    // point boundary never leaves half a character.
    if (characterLimit > 0 && CodePointCount(stored) > characterLimit) stored.resize(ByteOffset(stored, characterLimit));
    if (stored == text_) return;
    text_ = stored;
    const int length = CodePointCount(text_);
    caret_  = std::min(caret_, length);
    anchor_ = std::min(anchor_, length);
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaret(int caret, int anchor) {
    const int length = CodePointCount(text_);
    caret_           = std::clamp(caret, 0, length);
    anchor_          = std::clamp(anchor, 0, length);
    Show();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (!IsSelected()) Select();
    // Activating a field already being edited must not take a new textAtStart_, or Escape would go
    // back to a half-edited text.
    if (focused_) return;
    focused_     = true;
    textAtStart_ = text_;
    anchor_      = 0;
    caret_       = CodePointCount(text_);
    // A key held since before editing began does not repeat until it is pressed again.
    heldKey_     = -1;
    Input::SetTextInputActive(true);
    Show();
}

bool InputField::capturesKeyboard() const { return focused_ || endedFrame_ == Time::FrameCount(); }

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that ends editing again returns at once and
    // onEndEdit fires once per session.
    focused_    = false;
    endedFrame_ = Time::FrameCount();
    Input::SetTextInputActive(false);
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::Edit(const std::string& replacement) {
    const int    from  = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    const size_t begin = ByteOffset(text_, from), end = ByteOffset(text_, to);
    std::string  insert = Printable(replacement);
    if (characterLimit > 0) {
        // The selected code points are about to go, so they make room: with a limit of 5, a full
        // text and 2 selected, 2 may be typed.
        const int room = characterLimit - (CodePointCount(text_) - (to - from));
        if (room <= 0) insert.clear();
        else if (CodePointCount(insert) > room) insert.resize(ByteOffset(insert, room));
    }
    if (insert.empty() && from == to) return;
    std::string edited = text_.substr(0, begin) + insert + text_.substr(end);
    caret_ = anchor_ = from + CodePointCount(insert);
    // Typing the same text over a selection still moves the caret, but is not a change to notify.
    if (edited == text_) return Show();
    text_ = edited;
    Show();
    onValueChanged.Invoke(text_);
}

// A key counts in the frame it goes down, and again while held after repeatDelay, every repeatInterval.
bool InputField::Repeats(int key) {
    const auto code = static_cast<KeyCode>(key);
    if (Input::GetKeyDown(code)) {
        heldKey_    = key;
        heldFor_    = 0.0f;
        nextRepeat_ = repeatDelay;
        return true;
    }
    if (heldKey_ != key || !Input::GetKey(code)) return false;
    heldFor_ += Time::UnscaledDeltaTime();
    if (heldFor_ < nextRepeat_) return false;
    // Advancing from the planned time, not from heldFor_, keeps the pace even when frames are
    // late: repeats fall due at 0.45, 0.50 and 0.55 seconds. One call gives at most one repeat.
    nextRepeat_ += repeatInterval;
    return true;
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) return DeactivateInputField();
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) return DeactivateInputField();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Restored before editing ends, so onEndEdit receives the old text.
        Store(textAtStart_, true);
        return DeactivateInputField();
    }
    // Typed text goes in first, so the length taken below already includes it.
    if (!Input::inputString().empty()) Edit(Input::inputString());
    const bool shift  = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    const int  length = CodePointCount(text_);
    const auto moveTo = [&](int caret) {
        caret_ = std::clamp(caret, 0, length);
        if (!shift) anchor_ = caret_;
        Show();
    };
    if (heldKey_ >= 0 && !Input::GetKey(static_cast<KeyCode>(heldKey_))) heldKey_ = -1;
    for (const KeyCode key : editingKeys) {
        if (!Repeats(static_cast<int>(key))) continue;
        const bool selection = caret_ != anchor_;
        switch (key) {
        // Without Shift an arrow collapses a selection to its near end instead of stepping: caret
        // 5 and anchor 2 go to 2 on Left, to 5 on Right.
        case KeyCode::LeftArrow: moveTo(selection && !shift ? std::min(caret_, anchor_) : caret_ - 1); break;
        case KeyCode::RightArrow: moveTo(selection && !shift ? std::max(caret_, anchor_) : caret_ + 1); break;
        case KeyCode::Home: moveTo(0); break;
        case KeyCode::End: moveTo(length); break;
        case KeyCode::Backspace:
            // With nothing selected, the code point before the caret is selected first, so Edit
            // deletes it like any selection. At the start Edit finds nothing to do.
            if (!selection && caret_ > 0) anchor_ = caret_ - 1;
            Edit("");
            break;
        case KeyCode::Delete:
            if (!selection && caret_ < length) anchor_ = caret_ + 1;
            Edit("");
            break;
        default: break;
        }
    }
}

void InputField::OnPointerClick(const PointerEvent& event) {
    if (!IsInteractable()) return;
    // Starting to edit selects the whole text, so the caret is set from the click afterwards; the
    // other order would lose the clicked place.
    ActivateInputField();
    if (Text* shown = textComponent.Get()) {
        const int at = shown->IndexAt(shown->rectTransform().ScreenToLocal(event.position));
        SetCaret(at, at);
    }
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::Show() {
    if (Text* shown = textComponent.Get()) {
        shown->SetText(text_);
        if (focused_) shown->SetCaret(caret_, anchor_, caretColor, selectionColor);
        else shown->SetCaret(-1, -1, caretColor, selectionColor);
    }
    if (Graphic* hint = placeholder.Get()) {
        glm::vec4 tint = hint->tint();
        // Only alpha changes, so the tint's colour is kept for when the hint shows again.
        tint.a         = text_.empty() ? 1.0f : 0.0f;
        hint->SetTint(tint);
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    // Ends a running edit first, so the platform's text input does not stay on for a disabled
    // field; onEndEdit still fires.
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace engine::ui
