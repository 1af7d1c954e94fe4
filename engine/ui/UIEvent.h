#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace engine::ui {

// Listeners of one UI event, each known by an owner so that it can take its own listener off
// again (a component adds in OnEnable and removes in OnDisable). Invoke calls a copy of the list:
// a listener may add or remove listeners, which takes effect from the next Invoke.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    void   Add(const void* owner, Callback callback) { entries_.push_back({owner, std::move(callback)}); }
    void   Remove(const void* owner);  // drops the last entry added by that owner
    void   Invoke(Args... args) const;
    void   Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        const void* owner;
        Callback    callback;
    };
    std::vector<Entry> entries_;
};

template <class... Args>
void Event<Args...>::Remove(const void* owner) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->owner == owner) {
            entries_.erase(std::next(it).base());
            return;
        }
}

template <class... Args>
void Event<Args...>::Invoke(Args... args) const {
    if (entries_.empty()) return;
    const std::vector<Entry> copy = entries_;
    for (const Entry& entry : copy) entry.callback(args...);
}

}  // namespace engine::ui
