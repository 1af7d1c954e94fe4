#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The addresses of the online services and the product's identity, read from the settings file in
// the data folder and then from the command line (which wins). Every address is optional: an unset
// one leaves its service offline. Names are the command-line options without "--":
//   score-service = https://scores.example/api/      (base address; '/' is added when missing)
//   telemetry-service = https://events.example        (events go to <address>/logevent)
//   motd-base = https://news.example/motd/            (folder of the message files)
//   package-id = org.example.game
//   link-url = website=https://www.example/games      (KIND=URL, KIND one of LinkKinds())
//   dev = true                                         (a development run: nothing is posted)
// '#' starts a comment line. Addresses must be https, or http to a loopback host.
class ServiceSettings {
public:
    static constexpr const char* s_FileName     = "services.cfg";
    static constexpr size_t      s_MaxFileBytes = 64 * 1024;

    std::string scoreService;
    std::string telemetryService;
    std::string motdBase;
    std::string packageIdentifier;
    std::vector<std::pair<std::string, std::string>> links;  // kind, address
    bool dev = false;

    static const std::vector<std::string>& LinkKinds();  // facebook, twitter, website, ...

    // One setting by name; false with a one-line reason when the name or the value is not acceptable.
    bool Set(const std::string& name, const std::string& value, std::string& error);
    // Reads the file; a missing file sets nothing and is not an error. A file that is not a regular one,
    // cannot be read or is over s_MaxFileBytes is not read, and said so in `problems`. A bad line is
    // skipped and reported there ("services.cfg:3: ..."); the other lines still apply.
    void ReadFile(const std::string& path, std::vector<std::string>& problems);

    void Apply() const;  // hands the values to the clients
    static void ApplyOffline();  // every service off, the default identity (tests)
};
