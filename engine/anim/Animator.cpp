/*
 * Runs a state machine over named parameters, states, transitions and timed events. Setters write
 * into the parameter table, and Update reads it through Holds to choose a transition. Each state
 * change, whether from Start, Play or Update, passes through Enter, which runs the exit hooks,
 * switches the state, restarts its clock and runs the enter hooks. Hooks and event callbacks run
 * in the middle of this and may call back into the animator, which explains the copied names and
 * the check after the events.
 */
#include "engine/anim/Animator.h"
#include "engine/log/Log.h"

#include "engine/core/Object.h"
#include "engine/time/Time.h"

#include <cmath>

namespace engine {

namespace {
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:   return "float";
    case AnimatorParameterType::Int:     return "int";
    case AnimatorParameterType::Bool:    return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
}  // namespace

// Declaring a name again replaces its type and sets its value back to zero.
void Animator::AddParameter(const std::string& name, AnimatorParameterType type) { parameters_[name] = {type, 0.0f}; }

bool Animator::HasParameter(const std::string& name, AnimatorParameterType type) const {
    return Find(name, type) != nullptr;
}

// The quiet lookup, for getters: a missing name or wrong type gives null, which they turn into 0
// or false. The overload below also logs a warning and serves the setters.
const Animator::Parameter* Animator::Find(const std::string& name, AnimatorParameterType type) const {
    auto it = parameters_.find(name);
    return it != parameters_.end() && it->second.type == type ? &it->second : nullptr;
}

Animator::Parameter* Animator::Find(const std::string& name, AnimatorParameterType type, const char* operation) {
    auto it = parameters_.find(name);
    if (it != parameters_.end() && it->second.type == type) return &it->second;
    engine::Log::Warning("anim", std::string(GetObject() ? GetObject()->name() : "") + ".Animator." + operation +
                                     "(): no " + TypeName(type) + " parameter '" + name + "'");
    return nullptr;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Parameter* p = Find(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Parameter* p = Find(name, AnimatorParameterType::Int, "SetInteger")) p->value = static_cast<float>(value);
}
void Animator::SetBool(const std::string& name, bool value) {
    if (Parameter* p = Find(name, AnimatorParameterType::Bool, "SetBool")) p->value = value ? 1.0f : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
    if (Parameter* p = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Parameter* p = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0.0f;
}

float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Float);
    return p ? p->value : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Int);
    return p ? static_cast<int>(p->value) : 0;
}
bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Bool);
    return p && p->value != 0.0f;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Trigger);
    return p && p->value != 0.0f;
}

// Adding an existing name updates its length and loop flag but keeps its behaviours and events.
// The default stays with the first state added.
void Animator::AddState(const std::string& name, float length, bool loop) {
    State& s = states_[name];
    s.length = length;
    s.loop = loop;
    if (defaultState_.empty()) defaultState_ = name;
}

void Animator::AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

Animator::State* Animator::StateNamed(const std::string& name) {
    auto it = states_.find(name);
    return it != states_.end() ? &it->second : nullptr;
}

void Animator::AddEvent(const std::string& state, float time, std::function<void()> callback) {
    State* s = StateNamed(state);
    ENGINE_ASSERT("anim", s != nullptr);  // events go on states the code declared
    if (s) s->events.push_back({time, std::move(callback)});
}

StateMachineBehaviour* Animator::Attach(const std::string& state, std::unique_ptr<StateMachineBehaviour> behaviour) {
    State* s = StateNamed(state);
    ENGINE_ASSERT("anim", s != nullptr);  // behaviours go on states the code declared
    if (!s) return nullptr;
    if (behaviour->name.empty()) behaviour->name = state;
    behaviour->OnAttached();
    s->behaviours.push_back(std::move(behaviour));
    // The behaviour is held by unique_ptr, so this pointer stays valid when the vector grows.
    return s->behaviours.back().get();
}

// An unknown name is ignored. Playing the current state restarts it, with its exit and enter hooks
// run again.
void Animator::Play(const std::string& state) {
    if (StateNamed(state)) Enter(state);
}

void Animator::Enter(const std::string& state) {
    // Hooks may call Play or set parameters; the names are copied before they run.
    if (State* left = StateNamed(current_)) {
        const std::string leaving = current_;
        for (size_t i = 0; i < left->behaviours.size(); ++i) left->behaviours[i]->OnStateExit(*this, leaving);
    }
    // The name and clock change before the enter hooks run, so a hook that asks for the current
    // state sees the new one at time zero.
    current_ = state;
    time_ = 0.0f;
    if (State* entered = StateNamed(state))
        for (size_t i = 0; i < entered->behaviours.size(); ++i) entered->behaviours[i]->OnStateEnter(*this, state);
}

// Does nothing once a state is current. Update calls it as well, so an animator whose first state
// is added late still enters it.
void Animator::Start() {
    if (current_.empty() && !defaultState_.empty()) Enter(defaultState_);
}

bool Animator::Holds(const AnimatorTransition& t) const {
    // A transition with a named source may lead back to that same state; one from any state may
    // not re-enter its target, or it could restart it every frame.
    if (!t.from.empty() ? t.from != current_ : t.to == current_) return false;
    if (t.exitTime) {
        auto it = states_.find(current_);
        const float length = it != states_.end() ? it->second.length : 0.0f;
        // In a state 2 s long, an exit time of 0.75 is reached at 1.5 s. The clock does not wrap
        // for loops, so an exit time of 1.5 falls in the middle of the second pass. A state of
        // zero length has no wait at all.
        if (length > 0.0f && time_ / length < *t.exitTime) return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        auto it = parameters_.find(c.parameter);
        // An undeclared parameter blocks the transition, whatever the mode, IfNot included. A
        // transition without conditions passes this loop at once.
        if (it == parameters_.end()) return false;
        const float v = it->second.value;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:       ok = v != 0.0f; break;
        case AnimatorConditionMode::IfNot:    ok = v == 0.0f; break;
        case AnimatorConditionMode::Greater:  ok = v > c.threshold; break;
        case AnimatorConditionMode::Less:     ok = v < c.threshold; break;
        case AnimatorConditionMode::Equals:   ok = v == c.threshold; break;
        case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::RunEvents(const State& state, float from, float to) {
    // Events at time t run in the frame whose span [from, to) holds t, once per loop for a looping state.
    for (size_t i = 0; i < state.events.size(); ++i) {
        const Event& e = state.events[i];
        if (state.loop && state.length > 0.0f) {
            // Starts at the event's last occurrence at or before `from` and steps by whole loops.
            // With length 2, event time 0.5 and span [4.4, 4.6), the floor gives 1, so t begins at
            // 2.5, which is too early; 4.5 runs the callback and 6.5 ends the loop.
            for (float t = e.time + state.length * std::floor((from - e.time) / state.length); t < to; t += state.length)
                if (t >= from) e.callback();
        } else if (e.time >= from && e.time < to) {
            e.callback();
        }
    }
}

void Animator::Update() {
    Start();
    State* state = StateNamed(current_);
    if (!state) return;
    // The span starts at the time before the step, so the first Update after entering a state
    // covers [0, dt) and runs an event placed at time 0.
    const float from = time_;
    time_ += Time::DeltaTime();
    const std::string during = current_;
    RunEvents(*state, from, time_);
    // The transitions are skipped for this frame, so the state chosen by the callback lasts at
    // least until the next Update.
    if (current_ != during) return;  // an event changed the state itself
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const AnimatorTransition& t = transitions_[i];
        if (!Holds(t)) continue;
        // Triggers are used up before Enter, so one that a hook sets again survives for a later
        // frame. Only the triggers named by this transition are cleared; others stay set until
        // taken or reset.
        for (const AnimatorCondition& c : t.conditions) {
            auto it = parameters_.find(c.parameter);
            if (it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0.0f;
        }
        // Copied because a hook may add transitions, which can move the vector's elements and
        // leave `t` dangling.
        const std::string to = t.to;
        Enter(to);
        // One transition per Update: the new state's own transitions are not tested until the next
        // frame.
        return;
    }
}

}  // namespace engine
