#pragma once

#include "engine/context/Context.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A happening that a lower layer raises and higher layers listen to (the Observer pattern): the layer
// that raises it never learns who answers. Listeners are named by the layer that joins, so joining again
// under the same name replaces the earlier listener and a registration run twice never answers twice.
//
//   event.Listen(name, fn)   joins, or replaces the listener of that name
//   event.Raise(args...)     calls every listener now, in the order they first joined
//   event.Forget(name)       leaves
//   event.Clear()            no listeners (for tests)
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void Listen(const std::string& name, Listener fn) {
        for (Entry& e : listeners_)
            if (e.name == name) {
                e.fn = std::move(fn);
                return;
            }
        listeners_.push_back({name, std::move(fn)});
    }
    void Forget(const std::string& name) {
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].name == name) {
                listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void Raise(Args... args) const {
        for (const Entry& e : listeners_)
            if (e.fn) e.fn(args...);
    }
    void Clear() { listeners_.clear(); }
    bool HasListeners() const { return !listeners_.empty(); }

private:
    struct Entry {
        std::string name;
        Listener    fn;
    };
    std::vector<Entry> listeners_;
};

namespace detail {
// The listeners of every ContextEvent in one context, each Event found by the address of its hook.
class ContextEvents {
public:
    template <class E>
    E& Of(const void* hook) {
        for (Entry& e : entries_)
            if (e.hook == hook) return static_cast<Holder<E>&>(*e.held).event;
        entries_.push_back({hook, std::make_unique<Holder<E>>()});
        return static_cast<Holder<E>&>(*entries_.back().held).event;
    }

private:
    struct Held {
        virtual ~Held() = default;
    };
    template <class E>
    struct Holder final : Held {
        E event;
    };
    struct Entry {
        const void*           hook;
        std::unique_ptr<Held> held;
    };
    std::vector<Entry> entries_;
};
}  // namespace detail

// An Event that is a static hook between layers (`GameEvents::DeathFlash`, `SETTINGS::ModeChanged`):
// the object holds nothing; its listeners are the current context's, so each run (and each test)
// joins its own and two runs never hear each other. The same calls as Event's.
template <class... Args>
class ContextEvent {
public:
    using Listener = typename Event<Args...>::Listener;

    void Listen(const std::string& name, Listener fn) const { Of().Listen(name, std::move(fn)); }
    void Forget(const std::string& name) const { Of().Forget(name); }
    void Raise(Args... args) const { Of().Raise(args...); }
    void Clear() const { Of().Clear(); }
    bool HasListeners() const { return Of().HasListeners(); }

private:
    Event<Args...>& Of() const {
        return Context::Current().Get<detail::ContextEvents>().Of<Event<Args...>>(this);
    }
};

}  // namespace engine
