/*
 * Answers input queries from two snapshots, the current frame's and the previous one's, kept in
 * the current Context. BeginFrame polls the backend into the current snapshot and EndFrame copies
 * it to the previous one; down and up queries compare the two, so they depend on that order of
 * calls. Axis and button queries first look up the definitions sharing a name, then evaluate them
 * against a snapshot.
 */
#include "engine/input/Input.h"
#include "engine/context/Context.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_map>

namespace engine {

namespace {

const Touch noTouch{-1, TouchPhase::Canceled, glm::vec2(0.0f)};

struct InputData {
    InputBackend* backend   = nullptr;
    bool          frameOpen = false;
    bool          textInput = false;
    InputState    current;
    InputState    previous;
    std::unordered_map<std::string, std::vector<InputAxis>> axes;
    std::set<std::string> warnedAxes;
    std::vector<std::pair<KeyCode, KeyCode>> aliases;
};

InputData& Data() {
    struct Slot {
        InputData data;
    };
    return Context::Current().Get<Slot>().data;
}

const std::vector<InputAxis>* FindAxis(const std::string& name) {
    InputData& data  = Data();
    const auto found = data.axes.find(name);
    if (found != data.axes.end()) return &found->second;
    // insert reports true only for a new name, so a query repeated every frame logs once, until
    // Reset empties the set.
    if (data.warnedAxes.insert(name).second) Log::Warning("Input", "axis '" + name + "' is not defined");
    return nullptr;
}

bool ButtonHeld(const std::string& name, const InputState& state) {
    const std::vector<InputAxis>* axes = FindAxis(name);
    if (axes == nullptr) return false;  // not defined (a rule run without the default axes): never held
    return std::any_of(axes->begin(), axes->end(), [&state](const InputAxis& axis) { return axis.ButtonHeld(state); });
}

}  // namespace

void Input::SetBackend(InputBackend* backend) {
    Data().backend = backend;
    // Text entry may have been switched on before this backend was set, so it is told the present
    // mode.
    if (backend != nullptr) backend->SetTextInput(Data().textInput);
}

void Input::BeginFrame(long frame) {
    InputData& data = Data();
    // Closes a frame left open before current is cleared; otherwise previous would stay a frame
    // behind and a key held throughout could report as down again.
    if (data.frameOpen) EndFrame();
    data.current.Clear();
    if (data.backend != nullptr) data.backend->Poll(frame, data.current);
    data.current.Normalize();
    // Runs in list order, so chains work one way: with {Space, Return} before {Return, Tab},
    // holding Space also holds Tab; in the opposite order it adds only Return. This comes after
    // Normalize, so an alias to a d-pad button does not move the pad axes.
    for (const auto& [from, to] : data.aliases)
        if (data.current.Held(from)) data.current.SetHeld(to);
    if (!data.textInput) data.current.text.clear();
    data.frameOpen = true;
}

void Input::EndFrame() {
    InputData& data = Data();
    // A copy, so current stays readable, but no query reports an edge until the next BeginFrame.
    data.previous  = data.current;
    data.frameOpen = false;
}

void Input::Reset() {
    InputData& data = Data();
    data.backend    = nullptr;
    data.frameOpen  = false;
    data.textInput  = false;
    data.current    = InputState{};
    data.previous   = InputState{};
    data.warnedAxes.clear();
    data.aliases.clear();
}

void Input::SetKeyAliases(std::vector<std::pair<KeyCode, KeyCode>> aliases) { Data().aliases = std::move(aliases); }

void Input::DefineAxis(const InputAxis& axis) { Data().axes[axis.name].push_back(axis); }

void Input::ClearAxes() { Data().axes.clear(); }

bool Input::GetKey(KeyCode key) { return Data().current.Held(key); }

bool Input::GetKeyDown(KeyCode key) { return Data().current.Held(key) && !Data().previous.Held(key); }

bool Input::GetKeyUp(KeyCode key) { return !Data().current.Held(key) && Data().previous.Held(key); }

bool Input::anyKey() { return Data().current.keys.any(); }

bool Input::anyKeyDown() { return (Data().current.keys & ~Data().previous.keys).any(); }

float Input::GetAxisRaw(const std::string& axisName) {
    const std::vector<InputAxis>* axes = FindAxis(axisName);
    if (axes == nullptr) return 0.0f;
    float value = 0.0f;
    for (const InputAxis& axis : *axes) {
        const float raw = axis.RawValue(Data().current);
        // Magnitudes are compared but the sign is kept: 0.3 then -0.8 gives -0.8. On a tie the
        // earlier definition wins.
        if (std::fabs(raw) > std::fabs(value)) value = raw;
    }
    return value;
}

float Input::GetAxis(const std::string& axisName) { return GetAxisRaw(axisName); }

bool Input::GetButton(const std::string& axisName) { return ButtonHeld(axisName, Data().current); }

// The edge belongs to the name as a whole: pressing a second key of it while the first is held
// gives no new down.
bool Input::GetButtonDown(const std::string& axisName) {
    return ButtonHeld(axisName, Data().current) && !ButtonHeld(axisName, Data().previous);
}

bool Input::GetButtonUp(const std::string& axisName) {
    return !ButtonHeld(axisName, Data().current) && ButtonHeld(axisName, Data().previous);
}

bool Input::GetMouseButton(int button) { return GetKey(MouseButtonKey(button)); }

bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseButtonKey(button)); }

bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseButtonKey(button)); }

glm::vec2 Input::mousePosition() { return Data().current.mousePosition; }

int Input::touchCount() { return static_cast<int>(Data().current.touches.size()); }

Touch Input::GetTouch(int index) {
    const std::vector<Touch>& all = Data().current.touches;
    return index >= 0 && index < static_cast<int>(all.size()) ? all[index] : noTouch;
}

const std::vector<Touch>& Input::touches() { return Data().current.touches; }

void Input::SetTextInputActive(bool on) {
    InputData& data = Data();
    // Repeating the same value does not reach the backend again. Text already polled stays
    // readable until the next BeginFrame.
    if (data.textInput == on) return;
    data.textInput = on;
    if (data.backend != nullptr) data.backend->SetTextInput(on);
}

bool Input::textInputActive() { return Data().textInput; }

const std::string& Input::inputString() { return Data().current.text; }

// Bypasses FindAxis, which would log a warning.
bool Input::HasAxis(const std::string& axisName) { return Data().axes.count(axisName) > 0; }

int Input::padCount() { return Data().current.padCount; }

const std::vector<std::string>& Input::padNames() { return Data().current.padNames; }

}  // namespace engine
