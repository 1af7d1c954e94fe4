#pragma once

#include "engine/input/InputAxis.h"
#include "engine/input/InputBackend.h"

#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// The current frame's input. A frame runs BeginFrame (poll the backend) ... queries ...
// EndFrame (remember this frame, so the next one can report what went down or up).
class Input {
public:
    static void SetBackend(InputBackend* backend);  // not owned; null means nothing is held
    static void BeginFrame(long frame);             // also ends a frame left open
    static void EndFrame();
    static void Reset();                            // state, backend and warnings; keeps the axes

    // Definitions sharing a name combine: the raw value is the one of largest magnitude,
    // and the button is held when any definition holds it.
    static void DefineAxis(const InputAxis& axis);
    static void ClearAxes();

    // While a key `from` is held, its `to` counts as held too, from the next BeginFrame on: a key the
    // player chose standing in for a fixed one. Replaces the previous list; Reset empties it.
    static void SetKeyAliases(std::vector<std::pair<KeyCode, KeyCode>> aliases);

    static bool  GetKey(KeyCode key);
    static bool  GetKeyDown(KeyCode key);  // held now, not in the previous frame
    static bool  GetKeyUp(KeyCode key);    // held in the previous frame, not now
    static bool  anyKey();                 // any key, mouse button or pad button held
    static bool  anyKeyDown();

    // An axis name that is not defined gives 0 (and false) and is reported once on stderr.
    static float GetAxisRaw(const std::string& axisName);
    static float GetAxis(const std::string& axisName);  // no smoothing: the raw value
    static bool  GetButton(const std::string& axisName);  // see InputAxis::ButtonHeld
    static bool  GetButtonDown(const std::string& axisName);
    static bool  GetButtonUp(const std::string& axisName);

    static bool  GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool  GetMouseButtonDown(int button);
    static bool  GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();         // pixels, origin bottom left, y up

    static int                       touchCount();
    static Touch                     GetTouch(int index);  // out of range: finger -1, Canceled
    static const std::vector<Touch>& touches();

    // Text entry: typed text (UTF-8, in typing order) reaches inputString() only while it is on.
    static void               SetTextInputActive(bool on);
    static bool               textInputActive();
    static const std::string& inputString();  // typed during this frame

    static bool HasAxis(const std::string& axisName);  // defined, so asking for it does not warn

    static int                             padCount();
    static const std::vector<std::string>& padNames();
};

}  // namespace engine
