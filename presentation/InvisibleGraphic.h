#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

// A retained-UI element that draws nothing yet catches every pointer over its rectangle, so an
// invisible area can take touches and clicks. The retained UI canvas it belongs to is still to come;
// until then this carries the element's two answers: an empty mesh, and a hit wherever it is asked.
class InvisibleGraphic : public engine::Component {
public:
    static constexpr int MeshVertexCount = 0;

    int  VertexCount() const { return MeshVertexCount; }
    bool IsRaycastLocationValid(glm::vec2 /*screenPoint*/) const { return true; }
};
