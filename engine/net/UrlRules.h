#pragma once

#include <string>

namespace engine {

// Where a web request may go, the same for every backend: http or https only, and plain http only to
// a loopback host. The texts are the refusals a request reports as its error.
struct UrlRules {
    static constexpr const char* kInsecureHttp = "insecure http refused: only https is allowed for remote hosts";
    static constexpr const char* kBadScheme    = "unsupported scheme: only http and https are allowed";
    static constexpr const char* kBadUrl       = "malformed url";

    // "localhost", 127.0.0.0/8 and [::1]; an IPv6 host comes in brackets, as URLs write it.
    static bool        IsLoopbackHost(const std::string& host);
    // The refusal for a scheme and host already taken apart (either case), or null when it may go out.
    static const char* Refusal(const std::string& scheme, const std::string& host);
    static std::string Lowercase(std::string text);
};

}  // namespace engine
