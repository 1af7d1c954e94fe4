#pragma once

#include "engine/core/Component.h"

// The device kind, read once from the game's text resource "brelconfig": "tv" for television boxes
// (game pad or remote, no touch), "pc" for desktops, "web" for browser builds (also a desktop). With
// no such resource the device is a touch phone or tablet. The flags never change after creation.
class configure : public engine::Component {
public:
    static constexpr const char* s_ResourceName = "brelconfig";
    static constexpr const char* s_ObjectName   = "configure";

    bool TV    = false;
    bool PC    = false;
    bool WebGL = false;

    // The singleton, made on first use on a persistent object; an engine must be running.
    static configure& Instance();

    bool hasKB() const { return IsRunningInEditor() || PC; }
    bool hasTouch() const { return !TV && !PC; }

    // Our builds never run inside an editor; the rules keep their editor-only paths as written.
    static constexpr bool IsRunningInEditor() { return false; }


    void OnCreate() override;

private:
    void ReadFlags();
};
