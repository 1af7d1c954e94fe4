// The store's files as found on disk: opened (checked, rebuilt from its rows and its last-good copy when
// damaged), read, written to and closed. The input is the store's length (4 bytes, little-endian), the
// store, then the last-good copy; with no copy when the length runs past the end, the whole input is
// the store.
#include "engine/context/Context.h"
#include "engine/prefs/Prefs.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void Write(const std::string& path, const uint8_t* data, size_t size) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool inContext = (engine::Context::SetCurrent(new engine::Context), true);  // kept to the end
    (void)inContext;
    static const std::string dir = "/tmp/skarvers-fuzz-store-" + std::to_string(getpid());
    std::error_code          error;
    std::filesystem::remove_all(dir, error);
    std::filesystem::create_directories(dir, error);
    const std::string store = dir + "/" + engine::Prefs::fileName;
    const size_t storeSize = size >= 4 ? (data[0] | data[1] << 8 | data[2] << 16 | size_t{data[3]} << 24) : size;
    if (size >= 4 && storeSize <= size - 4) {
        Write(store, data + 4, storeSize);
        Write(store + ".last-good", data + 4 + storeSize, size - 4 - storeSize);
    } else {
        Write(store, data, size);
    }
    engine::Prefs::SetKeepsLarger([](const std::string& key) { return key.rfind("CounterSet_AllTime_", 0) == 0; });
    engine::Prefs::Open(dir);
    (void)engine::Prefs::GetInt("CounterSet_AllTime_shots_fired");
    engine::Prefs::SetInt("after", 1);
    engine::Prefs::SaveLastGood();
    engine::Prefs::Close();
    return 0;
}
