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
    //   FRAME:KEY    the key is held during FRAME only (so it goes down at FRAME, up at FRAME+1)
    //   FROM-TO:KEY  the key is held during frames FROM..TO
    // KEY is a KeyCode name. An empty list is valid. On failure `out` is unchanged and
    // `error` names the bad item.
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

    static bool ParseItem(const std::string& item, KeySpan& span, std::string& reason);

    std::vector<KeySpan>           keySpans_;
    std::vector<AxisSpan>          axisSpans_;
    std::map<long, glm::vec2>      mouse_;
    std::multimap<long, Touch>     touches_;
    std::vector<std::string>       padNames_;
    std::multimap<long, std::string> typed_;
};

}  // namespace engine
