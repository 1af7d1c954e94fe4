#pragma once

#include "engine/resources/Asset.h"
#include "varpod/Varpod.h"

#include <memory>
#include <string>
#include <vector>

// A named group of Varpods kept together for the people who build screens (the Varpods of one
// screen, say); the game itself never reads one.
class VarpodSet : public engine::Asset {
public:
    std::vector<std::shared_ptr<Varpod>> Varpods;
    std::string                          Comments;
};
