#pragma once

#include "engine/input/InputBackend.h"

#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// Input played from a script, for tests and the command line's key list.
// Frames count from 0; every span is inclusive at both ends.
class ScriptedInput : public InputBackend {
public:
    // Adds the comma-separated items of `list` to `out`:
    //   FRAME:WHAT    during FRAME only (a key goes down at FRAME, up at FRAME+1)
    //   FROM-TO:WHAT  during frames FROM..TO
    // WHAT is one of
    //   a KeyCode name          Space, Return, JoystickButton0 ...
    //   a pad button name       PadA, PadB, PadX, PadY, PadBack, PadStart, PadDPadUp, PadDPadDown,
    //                           PadDPadLeft, PadDPadRight, ... (PadButton.h: "Pad" + its name)
    //   a stick or trigger      LeftStickUp, LeftStickDown, LeftStickLeft, LeftStickRight, the same
    //                           for RightStick, LeftTrigger, RightTrigger; fully pushed, or by
    //                           NAME=V with V in (0, 1] (LeftStickUp=0.3)
    //   Pads=N                  N pads are connected (0..8); outside every such span, the count
    //                           given to SetPadCount (0 by default)
    // An empty list is valid. On failure `out` is unchanged and `error` names the bad item.
    static bool Parse(const std::string& list, ScriptedInput& out, std::string& error);

    void Press(long frame, KeyCode key);
    void Hold(long from, long to, KeyCode key);
    void SetMouse(long frame, glm::vec2 position);                 // from that frame on
    void SetPadAxis(long from, long to, int axis, float value);    // a later span wins where spans overlap
    void AddTouch(long frame, const Touch& touch);                 // present in that frame only
    void Tap(long frame, int fingerId, glm::vec2 position);        // Began at frame, Ended at frame+1
    // Began at `from` on `start`, Moved along the straight line, Ended at `to` on `end`.
    void Drag(long from, long to, int fingerId, glm::vec2 start, glm::vec2 end);
    void Type(long frame, const std::string& text);                // typed during that frame (UTF-8)
    void SetPadCount(int count);                                   // with generic pad names
    void SetPadCount(long from, long to, int count);               // during those frames only
    void SetPadNames(const std::vector<std::string>& names);       // one pad per name

    void Poll(long frame, InputState& out) override;

private:
    struct KeySpan {
        long    from;
        long    to;
        KeyCode key;
    };
    struct AxisSpan {
        long  from;
        long  to;
        int   axis;
        float value;
    };
    struct PadCountSpan {
        long from;
        long to;
        int  count;
    };
    struct Item {
        long    from  = 0;
        long    to    = 0;
        KeyCode key   = KeyCode::None;
        int     axis  = -1;
        float   value = 0.0f;
        int     pads  = -1;
    };

    static bool ParseItem(const std::string& item, Item& out, std::string& reason);
    static bool ParseWhat(const std::string& what, Item& out, std::string& reason);
    void        Add(const Item& item);

    std::vector<KeySpan>           keySpans_;
    std::vector<AxisSpan>          axisSpans_;
    std::vector<PadCountSpan>      padCountSpans_;
    std::map<long, glm::vec2>      mouse_;
    std::multimap<long, Touch>     touches_;
    std::vector<std::string>       padNames_;
    std::multimap<long, std::string> typed_;
};

}  // namespace engine
