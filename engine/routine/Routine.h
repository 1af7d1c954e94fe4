#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"

#include <functional>

namespace engine {

class Component;

// What a suspended routine waits for. Every wait lasts at least until the next frame.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Condition };
    Kind   kind  = Kind::NextFrame;
    double until = 0.0;              // clock value for the seconds waits
    long   frame = 0;                // frame in which the wait began
    std::function<bool()> condition;
};

// A resumable routine: a coroutine that returns Routine and suspends with
//   co_await NextFrame();  co_await WaitSeconds(s);  co_await WaitRealSeconds(s);  co_await WaitUntil(fn);
// Started by Component::StartRoutine and resumed by the engine once per frame, after Update.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() { Handle h = handle_; handle_ = {}; return h; }

private:
    Handle handle_{};
};

// Awaitables. They record the wait in the routine's promise; the scheduler decides when to resume.
struct RoutineAwait {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
RoutineAwait NextFrame();
RoutineAwait WaitSeconds(float gameSeconds);  // scaled game time: does not pass while the time scale is 0
RoutineAwait WaitRealSeconds(float seconds);
RoutineAwait WaitUntil(std::function<bool()> condition);

// The engine's routine scheduler.
class Routines {
public:
    static void Start(Component* owner, Routine routine);
    static void ResumeAll();   // once per frame, after Update
    static void StopAll(Component* owner);
    static void Clear();       // destroys every routine (shutdown, tests)
    static size_t Count();
};

// Found through argument-dependent lookup by Component::StartRoutine.
inline void AdoptRoutine(Component* owner, Routine routine) { Routines::Start(owner, std::move(routine)); }

}  // namespace engine
