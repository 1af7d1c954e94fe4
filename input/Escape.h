#pragma once

#include "engine/core/Component.h"

#include <functional>

// The back button and escape keys of a screen: the Escape key leaves at once; the Y and Q keys leave
// only while the game is paused, so they never end a running game by accident. Both lead to the main
// menu, or to `back` when the screen sets it (a screen reached from another one, so that the arrow
// and the key agree on the way back).
class Escape : public engine::Component {
public:
    std::function<void()> back;  // empty: the main menu

    static constexpr int   FontSize         = 14;
    static constexpr float ButtonSideOfAxis = 0.15f;  // of the shorter screen side
    static constexpr float ButtonInset      = 0.01f;  // of the screen, from the top left corner

    // In a GUI pass: the back-arrow button in the top left corner; pressing it runs `action`.
    static void GuiDrawButton(const std::function<void()>& action);
    // Unpauses, then returns to the main menu.
    static void DoEscape();
    // Unpauses, then leaves by `back`, else to the main menu.
    void Leave() const;

    void OnCreate() override;
    void Update() override;
    void OnGui() override;
};
