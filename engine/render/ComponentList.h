#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The live (enabled, on an active object) components of one kind, kept by the components themselves
// from OnEnable/OnDisable, so the renderer and ray casts walk a short list each frame instead of
// searching the world. The world disables every component before removing it, so no entry dangles.
// Order is the order of enabling, kept on removal.
template <class T>
class ComponentList {
public:
    void Add(T* item) { items_.push_back(item); }
    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine
