#pragma once

#include "engine/resources/Resources.h"
#include "varpod/VPM.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The game's committed asset folder, found from this file so that tests run from anywhere.
inline std::string SourceAssetsFolder() {
    return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets").lexically_normal().string();
}

// Fresh resources that hold only the committed assets, and a manager that has not been made yet.
inline void UseShippedVarpods() {
    engine::Resources::Reset();
    engine::Resources::AddRoot(SourceAssetsFolder());
    VPM::dirty = false;
}

inline int CountOf(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + needle.size())) ++n;
    return n;
}
