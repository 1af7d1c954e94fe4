/*
 * Runs the game through the shell and decodes the image it wrote into a Picture, reporting a
 * failed run and an unreadable image separately.
 */
#include "support/Screenshot.h"

#include "support/TempDir.h"

#include <stb/stb_image.h>

#include <cstdlib>

namespace testing_support {

bool RunForScreenshot(const std::string& arguments, const TempDir& dir, Picture& picture, std::string& error) {
    const std::string shot = dir / "shot.png";
    const char* bin = std::getenv("SKARVERS_BIN");
    const std::string command = std::string(bin ? bin : "./skarvers") + " " + arguments + " --data-dir " + dir.path() +
                                " --screenshot " + shot + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        error = "failed: " + command;
        return false;
    }
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so a 2 by 3 picture yields 24 bytes
    // below.
    unsigned char* pixels = stbi_load(shot.c_str(), &picture.width, &picture.height, &channels, 4);
    if (!pixels) {
        error = "no readable screenshot from: " + command;
        return false;
    }
    picture.rgba.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace testing_support
