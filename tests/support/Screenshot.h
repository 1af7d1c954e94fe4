#pragma once

#include <string>
#include <vector>

namespace testing_support {

class TempDir;

// A frame the game wrote with --screenshot: RGBA rows from the top.
struct Picture {
    int                        width  = 0;
    int                        height = 0;
    std::vector<unsigned char> rgba;

    // Calls fn(r, g, b) for every pixel of the patch given in fractions of the picture.
    template <class Fn>
    void ForEachPixel(double fx0, double fy0, double fx1, double fy1, Fn fn) const {
        for (int y = static_cast<int>(fy0 * height); y < static_cast<int>(fy1 * height); ++y)
            for (int x = static_cast<int>(fx0 * width); x < static_cast<int>(fx1 * width); ++x) {
                const unsigned char* px = &rgba[4 * (static_cast<size_t>(y) * width + x)];
                fn(int{px[0]}, int{px[1]}, int{px[2]});
            }
    }
};

// Runs the game ($SKARVERS_BIN, else ./skarvers) with `arguments`, its data folder and screenshot in
// `dir`, and loads the screenshot. False with `error` saying why (the command, or an unreadable file).
bool RunForScreenshot(const std::string& arguments, const TempDir& dir, Picture& picture, std::string& error);

}  // namespace testing_support
