/*
 * Runs coroutines on behalf of components. Start runs a routine up to its first wait and puts its
 * handle in a list kept by the current context; from then on that list owns the coroutine frame.
 * At a co_await, await_suspend stores the wait in the promise, and ResumeAll later asks IsDue
 * whether that wait is over. A frame is destroyed when its routine ends, when its owner no longer
 * runs, or by StopAll or Clear.
 */
#include "engine/routine/Routine.h"
#include "engine/context/Context.h"

#include "engine/log/Log.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Time.h"

#include <cstdio>
#include <exception>
#include <vector>

namespace engine {

namespace {

struct Entry {
    Ref<Component>  owner;
    Routine::Handle handle;
};

std::vector<Entry>& Entries() {
    struct Slot {
        std::vector<Entry> entries;
    };
    return Context::Current().Get<Slot>().entries;
}

// The frame test comes first, so even WaitSeconds(0) begun in frame 10 is not due before frame 11,
// and a condition is not called in the frame its wait began. An empty condition counts as met.
bool IsDue(const RoutineWait& w) {
    if (Time::FrameCount() <= w.frame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:   return true;
        case RoutineWait::Kind::GameSeconds: return Time::TimeSinceStart() >= w.until;
        case RoutineWait::Kind::RealSeconds: return Time::UnscaledTimeSinceStart() >= w.until;
        case RoutineWait::Kind::Condition:   return !w.condition || w.condition();
    }
    return true;
}

bool OwnerRuns(const Ref<Component>& owner) {
    Component* c = owner.Get();
    return c && !c->IsDestroyed() && c->GetObject()->activeInHierarchy();
}

}  // namespace

// Rethrows to get at the message. Since this returns normally, the coroutine goes on to its final
// suspend point, so done() is true and the code that resumed it destroys the frame.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine", std::string("stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine", "stopped by an exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void RoutineAwait::await_suspend(Routine::Handle h) {
    wait.frame = Time::FrameCount();
    // Turns the duration into a clock reading: a wait of 2 s begun at 5.0 ends at 7.0.
    if (wait.kind == RoutineWait::Kind::GameSeconds) wait.until += Time::TimeSinceStart();
    if (wait.kind == RoutineWait::Kind::RealSeconds) wait.until += Time::UnscaledTimeSinceStart();
    h.promise().wait = std::move(wait);
}

RoutineAwait NextFrame() { return RoutineAwait{{RoutineWait::Kind::NextFrame, 0.0, 0, {}}}; }
RoutineAwait WaitSeconds(float s) { return RoutineAwait{{RoutineWait::Kind::GameSeconds, s, 0, {}}}; }
RoutineAwait WaitRealSeconds(float s) { return RoutineAwait{{RoutineWait::Kind::RealSeconds, s, 0, {}}}; }
RoutineAwait WaitUntil(std::function<bool()> condition) {
    return RoutineAwait{{RoutineWait::Kind::Condition, 0.0, 0, std::move(condition)}};
}

void Routines::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    ENGINE_ASSERT("routine", h);  // only a moved-from routine is empty
    if (!h) return;
    if (!owner || !OwnerRuns(Ref<Component>(owner))) {
        h.destroy();
        return;
    }
    h.resume();  // runs up to its first wait, like a plain call
    if (h.done()) {
        h.destroy();
        return;
    }
    Entries().push_back({Ref<Component>(owner), h});
}

void Routines::ResumeAll() {
    auto& entries = Entries();
    // Routines started while resuming join the list and wait at least a frame.
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle h = entries[i].handle;
        if (!h) continue;
        // An inactive owner ends the routine for good; it does not pause it.
        if (!OwnerRuns(entries[i].owner)) {
            h.destroy();
            entries[i].handle = {};
            continue;
        }
        if (!IsDue(h.promise().wait)) continue;
        // The resumed code may start routines and make the vector reallocate, so entries are
        // reached by index here, not through a kept reference.
        h.resume();
        if (h.done()) {
            h.destroy();
            entries[i].handle = {};
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].handle) entries[kept++] = entries[i];
    entries.resize(kept);
}

void Routines::StopAll(Component* owner) {
    const Ref<Component> ref(owner);
    for (Entry& e : Entries())
        if (e.handle && e.owner == ref) {
            e.handle.destroy();
            // Emptied rather than erased, so indexes held by a ResumeAll pass stay right; its last
            // step closes the gaps.
            e.handle = {};
        }
}

void Routines::Clear() {
    auto& entries = Entries();
    std::vector<Entry> all;
    // The shared list is already empty when destructors of the routines' locals run.
    all.swap(entries);
    for (Entry& e : all)
        if (e.handle) e.handle.destroy();
}

size_t Routines::Count() {
    size_t n = 0;
    for (const Entry& e : Entries())
        if (e.handle) n++;
    return n;
}

}  // namespace engine
