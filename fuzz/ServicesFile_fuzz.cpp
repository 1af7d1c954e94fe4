// services.cfg as found in the data folder.
#include "app/ServiceSettings.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process id keeps fuzzers running side by side off each other's file; each run reuses the
    // path.
    static const std::string path = "/tmp/skarvers-fuzz-services-" + std::to_string(getpid()) + ".cfg";
    // Opening with "wb" empties the file, so no tail of a longer earlier input remains.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    ServiceSettings          settings;
    std::vector<std::string> problems;
    settings.ReadFile(path, problems);
    return 0;
}
