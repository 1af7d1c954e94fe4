/*
 * Decides whether a URL's scheme and host may be used for a request. Refusal lowercases both parts
 * itself and consults IsLoopbackHost only for plain http.
 */
#include "engine/net/UrlRules.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cctype>
#include <cstring>

namespace engine {

std::string UrlRules::Lowercase(std::string text) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char above 0x7f can be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Compares case-sensitively, so callers pass a lowercase host.
bool UrlRules::IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr address{};
        const std::string inner = host.substr(1, host.size() - 2);
        return inet_pton(AF_INET6, inner.c_str(), &address) == 1 &&
               std::memcmp(&address, &in6addr_loopback, sizeof address) == 0;
    }
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

const char* UrlRules::Refusal(const std::string& scheme, const std::string& host) {
    const std::string s = Lowercase(scheme);
    if (s != "http" && s != "https") return kBadScheme;
    if (s == "http" && !IsLoopbackHost(Lowercase(host))) return kInsecureHttp;
    return nullptr;
}

}  // namespace engine
