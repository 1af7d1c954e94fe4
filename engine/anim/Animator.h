#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Animator;

// A small state machine that drives what an object does by named states, the way an animation
// controller does, without animating anything itself:
//
//   parameters   float, int, bool and trigger values, by name, declared with AddParameter
//   states       named, with a length in seconds (looping or not); the first state added is the default
//   transitions  from a state (or from any state) to another when all conditions hold and the exit
//                time (a fraction of the state's length) has passed; a trigger is used up by the
//                transition that takes it
//   hooks        behaviours of a state (OnStateEnter / OnStateExit) and timed events inside a state
//
// Each Update advances the current state's time by the scaled frame time, runs the events passed,
// then takes at most one transition: the first that holds, in the order they were added. Setting a
// parameter that was not declared, or with the wrong type, logs an error and changes nothing.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string           parameter;
    float                 threshold = 0.0f;  // Greater, Less, Equals, NotEqual
};

struct AnimatorTransition {
    std::string from;  // empty: from any state other than `to`
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // leaves only once time / length >= exitTime
};

// Hooks on one state, owned by the animator. name is the behaviour's own name (the state's name
// unless set otherwise before it is added).
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    std::string name;
    virtual void OnAttached() {}  // after it joined its state; `name` is set
    virtual void OnStateEnter(Animator& /*animator*/, const std::string& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const std::string& /*state*/) {}
};

class Animator : public Component {
public:
    void  AddParameter(const std::string& name, AnimatorParameterType type);
    bool  HasParameter(const std::string& name, AnimatorParameterType type) const;
    void  SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void  SetInteger(const std::string& name, int value);
    int   GetInteger(const std::string& name) const;
    void  SetBool(const std::string& name, bool value);
    bool  GetBool(const std::string& name) const;
    void  SetTrigger(const std::string& name);
    void  ResetTrigger(const std::string& name);
    bool  IsTriggerSet(const std::string& name) const;

    void AddState(const std::string& name, float length = 1.0f, bool loop = false);
    void AddTransition(AnimatorTransition transition);
    void AddEvent(const std::string& state, float time, std::function<void()> callback);  // seconds in
    template <class T> T* AddBehaviour(const std::string& state);

    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    void  Play(const std::string& state);  // leaves the current state and enters that one now

    void Start() override;
    void Update() override;

private:
    struct Parameter {
        AnimatorParameterType type;
        float value = 0.0f;  // ints and bools too: exact for the values an animator holds
    };
    struct Event {
        float time;
        std::function<void()> callback;
    };
    struct State {
        float length = 1.0f;
        bool  loop   = false;
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
        std::vector<Event> events;
    };

    Parameter* Find(const std::string& name, AnimatorParameterType type, const char* operation);
    const Parameter* Find(const std::string& name, AnimatorParameterType type) const;
    StateMachineBehaviour* Attach(const std::string& state, std::unique_ptr<StateMachineBehaviour> behaviour);
    State* StateNamed(const std::string& name);
    bool Holds(const AnimatorTransition& t) const;
    void Enter(const std::string& state);
    void RunEvents(const State& state, float from, float to);

    std::map<std::string, Parameter> parameters_;
    std::map<std::string, State>     states_;
    std::string                      defaultState_;
    std::vector<AnimatorTransition>  transitions_;
    std::string current_;
    float       time_ = 0.0f;
};

template <class T>
T* Animator::AddBehaviour(const std::string& state) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "state hooks derive from StateMachineBehaviour");
    return static_cast<T*>(Attach(state, std::make_unique<T>()));
}

}  // namespace engine
