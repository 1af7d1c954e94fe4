// A command line: the input split at NUL bytes into arguments.
#include "app/Options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words(1, "skarvers");
    // Gives the first byte a word to be appended to. Input "a", NUL, "b" makes three arguments,
    // program name included; empty input still passes one empty argument.
    words.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') words.emplace_back();
        else words.back() += static_cast<char>(data[i]);
    }
    // Filled only once words is complete, since its growth could move the strings.
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    app::Options options;
    std::string  error;
    app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
    return 0;
}
