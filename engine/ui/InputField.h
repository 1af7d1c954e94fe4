#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace engine::ui {

class Graphic;
class Text;

// One line of text the player types. A click or tap on it, or Submit while it is selected, starts
// editing (and the platform's text input: an on-screen keyboard where there is one). While editing,
// the field takes the keyboard:
//   typed text          replaces the selection, or goes in at the caret (up to characterLimit
//                       code points; 0: no limit); '\n' and other control characters are dropped
//   Left/Right          move the caret one code point; with Shift, extend the selection
//   Home/End            to the start/end; with Shift, extend the selection
//   Backspace/Delete    delete the selection, else the code point before/after the caret
//   Return/KeypadEnter  end editing (onEndEdit)
//   Escape              end editing, back to the text it had when editing began
//   a press outside it  end editing
// The keys repeat while held (after repeatDelay, every repeatInterval, in unscaled time).
// textComponent shows the text, and the caret and selection while editing (give it
// HorizontalWrapMode::Overflow and a RectMask2D on the field for long text: the field does not
// scroll its text); placeholder shows while the text is empty (through its tint's alpha).
class InputField : public Selectable {
public:
    static constexpr float repeatDelay    = 0.45f;
    static constexpr float repeatInterval = 0.05f;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Ref<Text>                 textComponent;
    Ref<Graphic>              placeholder;
    int                       characterLimit = 0;
    glm::vec4                 caretColor{1.0f};
    glm::vec4                 selectionColor{0.35f, 0.55f, 1.0f, 0.5f};

    const std::string& text() const { return text_; }
    void               SetText(const std::string& text);  // notifies onValueChanged only when it changes
    void               SetTextWithoutNotify(const std::string& text);

    bool isFocused() const { return focused_; }
    void ActivateInputField();    // starts editing, the caret at the end, all selected
    void DeactivateInputField();  // ends editing (onEndEdit)
    int  caretPosition() const { return caret_; }      // code points
    int  selectionAnchor() const { return anchor_; }   // == caretPosition(): nothing selected
    void SetCaret(int caret, int anchor);              // clamped to the text

    bool capturesKeyboard() const override;  // also in the frame editing ended, so its Return submits nothing
    void OnSubmit() override { ActivateInputField(); }
    void OnPointerClick(const PointerEvent& event) override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // the editing keys and typed text

private:
    void Edit(const std::string& replacement);  // replaces the selection
    void Store(const std::string& text, bool notify);
    void Show();
    bool Repeats(int key);

    std::string text_;
    std::string textAtStart_;
    bool        focused_ = false;
    int         caret_   = 0;
    int         anchor_  = 0;
    int         heldKey_ = -1;
    float       heldFor_ = 0.0f;
    float       nextRepeat_ = 0.0f;
    long        endedFrame_ = -1;
};

}  // namespace engine::ui
