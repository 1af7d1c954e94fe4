#pragma once

#include <string>

namespace engine {

constexpr const char* systemMachineIdPath = "/etc/machine-id";
constexpr const char* deviceIdFileName    = "device-id";  // inside the data dir

// A device identifier of 32 lowercase hex digits, stable across runs and processes.
// With a valid machine id it is a hash of that id and the application name, so the
// machine id itself never leaves the device and two applications get different ids.
// Without one, a random id is made once and kept in dataDir/device-id (the folders are
// created); with no data dir either, a fresh random id is returned.
std::string DeviceId(const std::string& machineIdPath, const std::string& dataDir,
                     const std::string& applicationName);

bool IsDeviceId(const std::string& text);  // 32 hex digits

}  // namespace engine
