#pragma once

#include "engine/resources/Asset.h"
#include "varpod/Varpod.h"

#include <memory>
#include <string>
#include <vector>

struct VarpodMapping {
    std::string             Fullname;
    std::shared_ptr<::Varpod> Varpod;
};

// The definitions of every Varpod the game knows, in order. It is a text asset, one definition a line:
//
//   # comment
//   <full name>  <save | ->  <initial value: the rest of the line, possibly empty or with spaces>
//
// "save" marks a persisted Varpod. Parse makes fresh Varpods each time, so a new registry never shares
// listeners with an old one.
class VarpodCollection : public engine::Asset {
public:
    std::vector<VarpodMapping> Mappings;

    static std::shared_ptr<VarpodCollection> Parse(const std::string& text);

    static constexpr const char* s_SavedFlag    = "save";
    static constexpr const char* s_NotSavedFlag = "-";
};
