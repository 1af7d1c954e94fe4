#pragma once

// Immediate-mode drawing depths; a lower depth draws in front and gets the pointer first.
class MyGUIDepths {
public:
    static constexpr int Escape = -10;  // the back button sits in front of everything
    static constexpr int Backdrop = 10; // a shade over the play field, behind every screen element
};
