#pragma once

#include <glm/vec4.hpp>

#include <vector>

namespace engine {

// A colour that varies along t: keys of a colour at a time, evaluated by blending the two keys around
// t (Blend) or taking the key at or after t (Fixed). Before the first key and after the last, the
// end keys hold; no keys give white. Keys may be given in any order.
class Gradient {
public:
    enum class Mode { Blend, Fixed };
    struct Key {
        glm::vec4 color{1.0f};
        float     time = 0.0f;  // as a rule 0..1
    };

    Gradient() = default;
    Gradient(std::vector<Key> keys, Mode mode = Mode::Blend);

    const std::vector<Key>& keys() const { return keys_; }
    void SetKeys(std::vector<Key> keys);  // sorted by time here
    Mode mode = Mode::Blend;

    glm::vec4 Evaluate(float t) const;

private:
    std::vector<Key> keys_;
};

}  // namespace engine
