// The store's file as found on disk: opened (checked, salvaged when damaged), read and closed.
#include "engine/context/Context.h"
#include "engine/prefs/Prefs.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool inContext = (engine::Context::SetCurrent(new engine::Context), true);  // kept to the end
    (void)inContext;
    static const std::string dir = "/tmp/skarvers-fuzz-store-" + std::to_string(getpid());
    std::error_code          error;
    std::filesystem::remove_all(dir, error);
    std::filesystem::create_directories(dir, error);
    if (FILE* f = std::fopen((dir + "/" + engine::Prefs::fileName).c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    engine::Prefs::SetKeepsLarger([](const std::string& key) { return key.rfind("CounterSet_AllTime_", 0) == 0; });
    engine::Prefs::Open(dir);
    (void)engine::Prefs::GetInt("CounterSet_AllTime_shots_fired");
    engine::Prefs::SetInt("after", 1);
    engine::Prefs::Close();
    return 0;
}
