/*
 * Keeps colour keys sorted by time, so evaluation can find the two around t by binary search.
 */
#include "engine/render/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

Gradient::Gradient(std::vector<Key> keys, Mode m) : mode(m) { SetKeys(std::move(keys)); }

void Gradient::SetKeys(std::vector<Key> keys) {
    // Stable, so keys sharing a time keep their given order and form a hard step.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

glm::vec4 Gradient::Evaluate(float t) const {
    if (keys_.empty()) return glm::vec4(1.0f);
    if (std::isnan(t) || t <= keys_.front().time) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    // The end checks leave t strictly between two keys, so both this key and its predecessor
    // exist.
    auto after = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *after;
    const Key& a = *(after - 1);
    if (mode == Mode::Fixed) return t == a.time ? a.color : b.color;
    const float span = b.time - a.time;
    return span > 0.0f ? a.color + (b.color - a.color) * ((t - a.time) / span) : b.color;
}

}  // namespace engine
