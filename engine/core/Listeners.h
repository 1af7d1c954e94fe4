#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <vector>

namespace engine {

// Listeners of one happening, each known by an owner so that it can take its own listener off again
// (a component adds in OnEnable and removes in OnDisable). Called in the order added. Invoke calls a
// copy of the list: a listener may add or remove listeners, which takes effect from the next Invoke.
// (engine::Event is the other kind: listeners known by a layer's name, for hooks between layers.)
template <class... Args>
class Listeners {
public:
    using Callback = std::function<void(Args...)>;

    void   Add(const void* owner, Callback callback) { entries_.push_back({owner, std::move(callback)}); }
    void   Remove(const void* owner);  // drops the last entry added by that owner
    void   Invoke(Args... args) const;
    void   Clear() { entries_.clear(); }
    bool   empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        const void* owner;
        Callback    callback;
    };
    std::vector<Entry> entries_;
};

template <class... Args>
void Listeners<Args...>::Remove(const void* owner) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->owner == owner) {
            entries_.erase(std::next(it).base());
            return;
        }
}

template <class... Args>
void Listeners<Args...>::Invoke(Args... args) const {
    if (entries_.empty()) return;
    const std::vector<Entry> copy = entries_;
    for (const Entry& entry : copy)
        if (entry.callback) entry.callback(args...);
}

}  // namespace engine
