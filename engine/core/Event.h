#pragma once

#include <functional>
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

}  // namespace engine
