#pragma once

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <string>

// Captions of the voice lines: while a line sounds and the player asked for captions, its words sit
// low in the middle of the screen, on every scene, in front of the rest of the interface.
class Captions : public engine::Component {
public:
    static constexpr const char* s_ObjectName = "Captions";
    static constexpr int         FontSize     = 14;
    static constexpr int         Depth        = -100;  // in front of the screens' own elements

    static Captions& Instance();  // made on first use on a persistent object

    // The newest line still sounding, "" when none (whether or not captions are shown).
    static std::string Current();
    static engine::Rect Area();

    void OnGui() override;
};
